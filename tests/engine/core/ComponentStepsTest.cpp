#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Runtime.h"

namespace {

using Engine::Component;
using Engine::Runtime;

std::vector<std::string> g_seen;

// The ways a type can come to override a step: each must still be stepped.
class Quiet final : public Component {};

class PublicOverride final : public Component {
public:
    void OnFrame() override { g_seen.push_back("public frame"); }
};

class ProtectedOverride : public Component {
protected:
    void OnLateFrame() override { g_seen.push_back("protected late"); }
};

class PrivateOverride final : public Component {
    void OnPhysicsStep() override { g_seen.push_back("private physics"); }
    void OnFrame() override { g_seen.push_back("private frame"); }
};

// Inherits ProtectedOverride's late step without declaring one of its own.
class InheritsOverride final : public ProtectedOverride {};

class PrivateBase : public Component {
    void OnFrame() override { g_seen.push_back("private base frame"); }
};
class InheritsPrivateOverride final : public PrivateBase {};

template <int N>
class TemplateOverride final : public Component {
protected:
    void OnFrame() override { g_seen.push_back("template frame " + std::to_string(N)); }
};

// Explicitly calls the empty step it overrides, which must not make it look like it has none.
class CallsBase final : public Component {
protected:
    void OnFrame() override {
        Component::OnFrame();
        g_seen.push_back("calls base frame");
    }
};

class Early final : public Component {
protected:
    void OnFrame() override { g_seen.push_back("early frame"); }
};

TEST(ComponentStepsTest, OverridesAreFoundHoweverTheyAreDeclared) {
    static_assert(Component::StepsOf<Quiet>() == 0);
    static_assert(Component::StepsOf<PublicOverride>() == Component::kFrameStep);
    static_assert(Component::StepsOf<ProtectedOverride>() == Component::kLateFrameStep);
    static_assert(Component::StepsOf<InheritsOverride>() == Component::kLateFrameStep);
    static_assert(Component::StepsOf<TemplateOverride<1>>() == Component::kFrameStep);
    static_assert(Component::StepsOf<CallsBase>() == Component::kFrameStep);
    // A private override is out of reach, which counts as overridden; the other steps still read
    // as the empty ones.
    static_assert(Component::StepsOf<PrivateOverride>() == (Component::kFrameStep | Component::kPhysicsStep));
    static_assert(Component::StepsOf<InheritsPrivateOverride>() == Component::kFrameStep);
    SUCCEED();
}

// Only the components that override a step are walked for it, yet each step still runs in execution
// order, then the order components were added, with the quiet ones left out changing nothing.
TEST(ComponentStepsTest, EveryOverriddenStepRunsInOrderAmongQuietComponents) {
    Engine::ExecutionOrder::Set<Early>(-10);
    g_seen.clear();
    Runtime rt;
    auto& go = rt.CreateGameObject("a");
    go.AddComponent<Quiet>();
    go.AddComponent<PublicOverride>();
    go.AddComponent<Quiet>();
    go.AddComponent<InheritsOverride>();
    go.AddComponent<PrivateOverride>();
    go.AddComponent<InheritsPrivateOverride>();
    go.AddComponent<TemplateOverride<2>>();
    go.AddComponent<CallsBase>();
    rt.CreateGameObject("b").AddComponent<Early>();
    rt.GetTime().fixedDeltaTime = 0.02f;
    rt.Step(0.02f);
    const std::vector<std::string> frame = {
        "private physics",    "early frame",      "public frame",     "private frame",
        "private base frame", "template frame 2", "calls base frame", "protected late",
    };
    EXPECT_EQ(g_seen, frame);

    // Added between frames, before the others by execution order: merged in front of them.
    g_seen.clear();
    auto& late = rt.CreateGameObject("c").AddComponent<Early>();
    rt.Step(0.02f);
    std::vector<std::string> withLate = frame;
    withLate.insert(withLate.begin() + 2, "early frame");
    EXPECT_EQ(g_seen, withLate);

    // Disabled, deactivated and destroyed ones drop out; the rest keep their order.
    g_seen.clear();
    late.SetEnabled(false);
    go.GetComponent<PublicOverride>()->SetEnabled(false);
    rt.Destroy(*go.GetComponent<PrivateOverride>());
    rt.Step(0.02f);  // destroyed at the end of this frame, so it still steps in it
    g_seen.clear();
    rt.Step(0.02f);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"early frame", "private base frame", "template frame 2",
                                                "calls base frame", "protected late"}));
    g_seen.clear();
    go.SetActive(false);
    rt.Step(0.02f);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"early frame"}));
    Engine::ExecutionOrder::Set<Early>(0);
}

}  // namespace

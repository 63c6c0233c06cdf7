/*
 * Loads object trees from JSON files or from builder functions, instantiates them in a runtime and
 * compares the result with what was authored. The fixture registers two component types, points
 * the asset store at a content folder and writes the shared Burst file; tests then load a template
 * by path and pass it to Instantiate. Components count their callbacks, which lets the tests tell
 * when creation happened as well as what was built. Further tests cover failed loads, placement
 * under a parent, unloading of unheld templates and data assets that refer to templates by path.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace Engine {
namespace {

// Records its callbacks so that a test can tell whether creation and enabling ran, how often, and
// with which field values.
class Spinner : public Component {
public:
    float speed = 0;
    std::string label;
    int createdCalls = 0;
    int enabledCalls = 0;
    // Starts at -1, a speed no test authors, so a creation callback that did not run cannot be
    // mistaken for one that saw speed 0.
    float speedWhenCreated = -1;

    // Registration without a reader lambda relies on this method to fill the fields. Both reads
    // have defaults, so a component entry with just a type is valid.
    void Read(JsonReader& r) {
        speed = r.Get<float>("speed", 0.0f);
        label = r.Get("label", "");
    }

protected:
    void OnCreated() override {
        ++createdCalls;
        // Copies the speed as it stands at creation. A later write to speed leaves this copy
        // alone, which is how the tests prove that fields are filled before the callback.
        speedWhenCreated = speed;
    }
    void OnEnabled() override { ++enabledCalls; }
};

// Has no Read method, so its reader is supplied as a lambda at registration.
class Marker : public Component {
public:
    int id = 0;
};

// The three children cover different cases: Left is a plain child with a component, Hidden is
// inactive and has a child of its own, and the last has no name and a disabled component.
// ExpectAuthoredBurst repeats these values, so the two must change together.
constexpr const char* kBurst = R"({
    "type": "Template",
    "name": "Burst", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [ {"type": "AT_Spinner", "speed": 4.5, "label": "root"} ],
    "children": [
        {"name": "Left", "position": [-1, 0, 0], "components": [ {"type": "AT_Marker", "id": 7} ]},
        {"name": "Hidden", "active": false, "components": [ {"type": "AT_Spinner", "speed": 1} ],
         "children": [ {"name": "Deep"} ]},
        {"components": [ {"type": "AT_Spinner", "enabled": false} ]}
    ]
})";

// Compares per axis with a tolerance of 0.0001, since positions and angles that pass through
// rotations pick up rounding errors.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Registration and the content root go through static Assets calls, so the constructor sets them
// up again before each test. m_runtime is declared after m_content and is therefore destroyed
// first, while the folder object still exists.
class TemplateAssetTest : public ::testing::Test {
protected:
    TemplateAssetTest() {
        Assets::RegisterComponent<Spinner>("AT_Spinner");
        // The id has no default here, which makes a missing id a load error; the LambdaReaderField
        // case depends on that.
        Assets::RegisterComponent<Marker>("AT_Marker",
                                          [](Marker& m, JsonReader& r) { m.id = r.Get<int>("id"); });
        Assets::SetContentRoot(m_content.Root());
        m_content.Write("Prefabs/Effects/Burst.json", kBurst);
    }

    Testing::ContentFolder m_content;
    Runtime m_runtime;
};

// Checks one instance of kBurst against what the file says.
void ExpectAuthoredBurst(GameObject& root) {
    EXPECT_EQ(root.Name(), "Burst");
    Transform& t = root.GetTransform();
    // Holds for instances made without a parent, so this helper does not suit the placement tests.
    EXPECT_EQ(t.Parent(), nullptr);
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(t.LocalScale(), {2, 2, 2}));

    auto* spinner = root.GetComponent<Spinner>();
    // ASSERT returns from this helper alone; the calling test carries on after a failure here.
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 4.5f);
    EXPECT_EQ(spinner->label, "root");
    // Created, with its fields already read, before Instantiate returned.
    EXPECT_EQ(spinner->createdCalls, 1);
    EXPECT_FLOAT_EQ(spinner->speedWhenCreated, 4.5f);

    // Must stop the helper on a wrong count, because the code below dereferences children 0 to 2.
    ASSERT_EQ(root.ChildCount(), 3);
    GameObject& left = *root.ChildObject(0);
    EXPECT_EQ(left.Name(), "Left");
    EXPECT_TRUE(Near(left.GetTransform().LocalPosition(), {-1, 0, 0}));
    ASSERT_NE(left.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(left.GetComponent<Marker>()->id, 7);

    GameObject& hidden = *root.ChildObject(1);
    EXPECT_EQ(hidden.Name(), "Hidden");
    EXPECT_FALSE(hidden.ActiveSelf());
    ASSERT_NE(hidden.GetComponent<Spinner>(), nullptr);
    // The component exists with its object, but its creation callback waits until the object is
    // active in the hierarchy.
    EXPECT_EQ(hidden.GetComponent<Spinner>()->createdCalls, 0);
    ASSERT_EQ(hidden.ChildCount(), 1);
    EXPECT_EQ(hidden.ChildObject(0)->Name(), "Deep");
    // Deep is active by its own flag, yet inactive in the hierarchy because Hidden above it is
    // switched off.
    EXPECT_TRUE(hidden.ChildObject(0)->ActiveSelf());
    EXPECT_FALSE(hidden.ChildObject(0)->ActiveInHierarchy());

    GameObject& unnamed = *root.ChildObject(2);
    // The file gives this child no name, so it gets the default one.
    EXPECT_EQ(unnamed.Name(), "GameObject");
    auto* off = unnamed.GetComponent<Spinner>();
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->Enabled());
    // Disabling a component holds back the enabled callback but not the created one, unlike an
    // inactive object, which holds back creation too.
    EXPECT_EQ(off->createdCalls, 1);
    EXPECT_EQ(off->enabledCalls, 0);
}

TEST_F(TemplateAssetTest, DataTemplateInstancesAreIndependentTreesAsAuthored) {
    LogCapture log;
    auto tmpl = Assets::LoadTemplate("Prefabs/Effects/Burst");
    // On failure, prints the last log entry, which is where a failed load leaves its reason.
    ASSERT_NE(tmpl, nullptr) << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_EQ(tmpl->Path(), "Prefabs/Effects/Burst");
    // The spelling with .json reaches the same template object, not a second copy: the shared
    // pointers compare equal.
    EXPECT_EQ(Assets::LoadTemplate("Prefabs/Effects/Burst.json"), tmpl);

    GameObject& a = m_runtime.Instantiate(*tmpl);
    {
        SCOPED_TRACE("first instance");
        ExpectAuthoredBurst(a);
    }
    GameObject& b = m_runtime.Instantiate(*tmpl);
    {
        SCOPED_TRACE("second instance");
        ExpectAuthoredBurst(b);
    }
    EXPECT_NE(&a, &b);
    EXPECT_NE(a.GetComponent<Spinner>(), b.GetComponent<Spinner>());
    EXPECT_NE(a.ChildObject(0), b.ChildObject(0));

    // Changing or destroying one leaves the other as authored.
    a.GetComponent<Spinner>()->speed = 99;
    a.GetTransform().SetLocalPosition({5, 5, 5});
    // Activating Hidden in the first instance would also show up in the second if they shared
    // objects: there Hidden must still be inactive with zero creation calls.
    a.ChildObject(1)->SetActive(true);
    m_runtime.Destroy(a);
    // Runs a frame after Destroy, so the second instance is checked once the removal has had a
    // frame to take effect.
    m_runtime.Step(1 / 60.f);
    SCOPED_TRACE("second instance after the first was changed and destroyed");
    ExpectAuthoredBurst(b);
    EXPECT_TRUE(log.Entries().empty());
}

// worldSpace is passed straight to Instantiate and also picks the set of expectations.
struct PlacementCase {
    const char* name;
    bool worldSpace;
};

class TemplatePlacementTest : public TemplateAssetTest,
                              public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TemplatePlacementTest, AuthoredPlacementUnderAMovedParent) {
    GameObject& parent = m_runtime.CreateGameObject("Parent");
    // The parent is both moved and turned, so local and world values differ and a mix-up of the
    // two cannot pass unnoticed.
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    auto tmpl = Assets::LoadTemplate("Prefabs/Effects/Burst");
    ASSERT_NE(tmpl, nullptr);

    GameObject& root = m_runtime.Instantiate(*tmpl, &parent.GetTransform(), GetParam().worldSpace);
    Transform& t = root.GetTransform();
    EXPECT_EQ(t.Parent(), &parent.GetTransform());
    const glm::vec3 authored(1, 2, 3);
    // In world space the authored values are the final ones, and the local position has to make up
    // for the parent: its offset is (1, 2, 3) - (10, 0, 0) = (-9, 2, 3) before the parent's turn
    // is undone. In local space the turns add up instead, 90 + 90 = 180 degrees about y.
    if (GetParam().worldSpace) {
        EXPECT_TRUE(Near(t.Position(), authored));
        EXPECT_TRUE(Near(t.EulerAngles(), {0, 90, 0}));
        EXPECT_FALSE(Near(t.LocalPosition(), authored));
    } else {
        EXPECT_TRUE(Near(t.LocalPosition(), authored));
        EXPECT_TRUE(Near(t.Position(), parent.GetTransform().TransformPoint(authored)));
        EXPECT_TRUE(Near(t.EulerAngles(), {0, 180, 0}));
    }
    // Children keep their authored local placement either way.
    EXPECT_TRUE(Near(root.ChildObject(0)->GetTransform().LocalPosition(), {-1, 0, 0}));
    // Placing the root under a parent must not run the creation callback a second time.
    EXPECT_EQ(root.GetComponent<Spinner>()->createdCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplatePlacementTest,
                         ::testing::Values(PlacementCase{"Local", false}, PlacementCase{"WorldSpace", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Instances take on the inactive state of the parent they are placed under, so creation is put off
// until SetActive(true). The speed seen then must still be the authored 4.5.
TEST_F(TemplateAssetTest, UnderAnInactiveParentNothingIsCreatedUntilActivated) {
    GameObject& parent = m_runtime.CreateGameObject("Parent");
    parent.SetActive(false);
    GameObject& root =
        m_runtime.Instantiate(*Assets::LoadTemplate("Prefabs/Effects/Burst"), &parent.GetTransform());
    auto* spinner = root.GetComponent<Spinner>();
    EXPECT_EQ(spinner->createdCalls, 0);
    parent.SetActive(true);
    EXPECT_EQ(spinner->createdCalls, 1);
    EXPECT_FLOAT_EQ(spinner->speedWhenCreated, 4.5f);
}

// Just the type is required. The name falls back to the last part of the path without its ending,
// and the scale to 1 rather than 0.
TEST_F(TemplateAssetTest, MinimalTemplateIsNamedAfterItsFile) {
    m_content.Write("Prefabs/Confetti.json", R"({"type": "Template"})");
    auto tmpl = Assets::LoadTemplate("Prefabs/Confetti");
    ASSERT_NE(tmpl, nullptr);
    GameObject& root = m_runtime.Instantiate(*tmpl);
    EXPECT_EQ(root.Name(), "Confetti");
    EXPECT_TRUE(Near(root.GetTransform().LocalScale(), {1, 1, 1}));
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(root.Components().size(), 1u);  // the Transform
}

TEST_F(TemplateAssetTest, CodeBuiltTemplateByPathWinsOverAFile) {
    // The builder makes the tree in the runtime it is handed and returns the root, which
    // Instantiate then places. Ray is parented to the star and is not returned separately.
    Assets::RegisterTemplate("Prefabs/Code/Star", [](Runtime& runtime) -> GameObject& {
        GameObject& star = runtime.CreateGameObject("Star");
        star.GetTransform().SetLocalPosition({0, 4, 0});
        // The speed is set after AddComponent returns, yet the test expects the creation callback
        // to see 3. Creation therefore has to wait until the builder is done.
        star.AddComponent<Spinner>().speed = 3;
        runtime.CreateGameObject("Ray", &star.GetTransform());
        return star;
    });
    // Sits at the same path with a different name, so the name of the instance shows which of the
    // two was used.
    m_content.Write("Prefabs/Code/Star.json", R"({"type": "Template", "name": "FromFile"})");

    // The leading slash is normalized away, as the Path() check below confirms.
    auto tmpl = Assets::LoadTemplate("/Prefabs/Code/Star");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->Path(), "Prefabs/Code/Star");
    EXPECT_TRUE(Assets::Store().Exists("Prefabs/Code/Star"));

    GameObject& parent = m_runtime.CreateGameObject("Parent");
    parent.GetTransform().SetPosition({0, 0, 5});
    GameObject& star = m_runtime.Instantiate(*tmpl, &parent.GetTransform(), true);
    EXPECT_EQ(star.Name(), "Star");
    // World placement keeps the position set by the builder. Placed locally under the parent at z
    // = 5, the star would end up at (0, 4, 5).
    EXPECT_TRUE(Near(star.GetTransform().Position(), {0, 4, 0}));
    EXPECT_EQ(star.GetComponent<Spinner>()->createdCalls, 1);
    EXPECT_FLOAT_EQ(star.GetComponent<Spinner>()->speedWhenCreated, 3.0f);
    ASSERT_EQ(star.ChildCount(), 1);
    EXPECT_EQ(star.ChildObject(0)->Name(), "Ray");
}

// A file that is absent counts as a warning, while a file that exists but cannot be read as a
// template logs an error.
TEST_F(TemplateAssetTest, MissingTemplateWarnsWithThePath) {
    LogCapture log;
    EXPECT_EQ(Assets::LoadTemplate("Prefabs/Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset not found: Prefabs/Nope"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct TemplateErrorCase {
    const char* name;
    const char* text;
    const char* message;
};

// Inherits the fixture for its registered components: the cases need AT_Spinner and AT_Marker to
// be known so that loading gets as far as the faulty field.
class TemplateErrorTest : public TemplateAssetTest,
                          public ::testing::WithParamInterface<TemplateErrorCase> {};

TEST_P(TemplateErrorTest, LoadFailsNamingFileAndField) {
    const TemplateErrorCase& c = GetParam();
    m_content.Write("Prefabs/bad.json", c.text);
    LogCapture log;
    EXPECT_EQ(Assets::LoadTemplate("Prefabs/bad"), nullptr);
    // The text sought may be part of the entry: the BadJson case stops after "invalid JSON: " and
    // so does not depend on the parser's own wording.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
        << "wanted: " << c.message
        << "\n got: " << (log.Entries().empty() ? "nothing" : log.Entries().back().text);
}

// Locations lead from the root of the file to the field. In ComponentField the faulty speed sits
// in the first component of the second child, which gives children[1].components[0].speed.
// Misspelt keys are errors as well, so "postion" is reported instead of leaving the child at a
// default position.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        TemplateErrorCase{"NotATemplate", R"({"type": "AT_Level"})",
                          "content/Prefabs/bad.json: type: expected \"Template\", got \"AT_Level\""},
        TemplateErrorCase{"BadJson", R"({"type": "Template",)", "content/Prefabs/bad.json: invalid JSON: "},
        TemplateErrorCase{"UnknownComponent", R"({"type": "Template", "components": [{"type": "Nope"}]})",
                          "content/Prefabs/bad.json: components[0].type: unknown component type \"Nope\""},
        TemplateErrorCase{
            "ComponentField",
            R"({"type": "Template", "children": [{}, {"components": [{"type": "AT_Spinner", "speed": "fast"}]}]})",
            "content/Prefabs/bad.json: children[1].components[0].speed: expected a number, got \"fast\""},
        TemplateErrorCase{"LambdaReaderField",
                          R"({"type": "Template", "components": [{"type": "AT_Marker"}]})",
                          "content/Prefabs/bad.json: components[0].id: expected an integer, got nothing"},
        TemplateErrorCase{
            "ComponentEnabled",
            R"({"type": "Template", "components": [{"type": "AT_Marker", "id": 1, "enabled": 0}]})",
            "content/Prefabs/bad.json: components[0].enabled: expected true or false, got 0"},
        TemplateErrorCase{"MisspeltNodeKey", R"({"type": "Template", "children": [{"postion": [1, 2, 3]}]})",
                          "content/Prefabs/bad.json: children[0].postion: unknown field"},
        TemplateErrorCase{"ShortPosition", R"({"type": "Template", "position": [1, 2]})",
                          "content/Prefabs/bad.json: position: expected an array of 3 numbers, got [1,2]"},
        TemplateErrorCase{"Active", R"({"type": "Template", "active": "no"})",
                          "content/Prefabs/bad.json: active: expected true or false, got \"no\""},
        TemplateErrorCase{"ChildNotObject", R"({"type": "Template", "children": ["Left"]})",
                          "content/Prefabs/bad.json: children[0]: expected an object, got \"Left\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateAssetTest, LowMemoryDropsOnlyTemplatesNobodyHolds) {
    m_content.Write("Prefabs/Other.json", R"({"type": "Template"})");
    auto held = Assets::LoadTemplate("Prefabs/Effects/Burst");
    // The returned shared pointer is gone at the end of this statement. That the weak pointer has
    // not expired shows the store itself still holds the template.
    std::weak_ptr<const Template> dropped = Assets::LoadTemplate("Prefabs/Other");
    EXPECT_FALSE(dropped.expired());
    Assets::UnloadUnused();
    EXPECT_TRUE(dropped.expired());
    // Gets the very object held above, so unloading did not replace a template that is in use.
    EXPECT_EQ(Assets::LoadTemplate("Prefabs/Effects/Burst"), held);
    // A dropped template reloads from its file.
    EXPECT_NE(Assets::LoadTemplate("Prefabs/Other"), nullptr);
}

TEST_F(TemplateAssetTest, DataAssetsReferToTemplatesByPath) {
    // A data asset with a template field. Read resolves the path while the asset loads, so a bad
    // reference fails the load of the asset and not a later Instantiate.
    struct EffectList : DataAssetOf<EffectList> {
        std::shared_ptr<const Template> burst;
        void Read(JsonReader& r) override { burst = Assets::TemplateReference(r.Field("burst")); }
    };
    Assets::RegisterType<EffectList>("AT_EffectList");
    m_content.Write("effects.json", R"({"type": "AT_EffectList", "burst": "Prefabs/Effects/Burst"})");
    m_content.Write("broken effects.json", R"({"type": "AT_EffectList", "burst": "Prefabs/Gone"})");

    auto* list = Assets::Load<EffectList>("effects");
    ASSERT_NE(list, nullptr);
    // The reference and a direct load share one template object.
    EXPECT_EQ(list->burst, Assets::LoadTemplate("Prefabs/Effects/Burst"));

    LogCapture log;
    // The asset's own JSON is valid; the unresolvable path alone makes the load return null, and
    // the error names the asset file and the field.
    EXPECT_EQ(Assets::Load<EffectList>("broken effects"), nullptr);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "content/broken effects.json: burst: expected the path of a loadable template, \"Prefabs/Gone\""));
}

}  // namespace
}  // namespace Engine

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/routines/Routines.h"
#include "engine/time/Time.h"
#include "support/LifeProbe.h"

namespace RoutineTestSupport {

using Trace = std::vector<std::string>;

// "what@frame": where in the frame loop something happened.
inline void Note(Trace* trace, const std::string& what) {
    trace->push_back(what + "@" + std::to_string(Engine::Time::FrameCount()));
}

// Owner of routines that can also run code in its own frame steps.
class Host : public Engine::Component {
public:
    std::function<void()> onFrame;
    std::function<void()> onLateFrame;

protected:
    void OnFrame() override {
        if (onFrame) onFrame();
    }
    void OnLateFrame() override {
        if (onLateFrame) onLateFrame();
    }
};

using Probe = TestSupport::LifeProbe;

// The state routines point at comes first, so that the runtime (and with it every routine still
// waiting) is gone before it.
struct World {
    Trace trace;
    int alive = 0;
    Engine::Runtime rt;
    Engine::GameObject& object = rt.CreateGameObject("hero");
    Host& host = object.AddComponent<Host>();

    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) rt.Step(dt);
    }
};

}  // namespace RoutineTestSupport

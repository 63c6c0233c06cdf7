#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Event.h"

namespace Engine {
class Transform;
}

// Sits beside the LevelController on the root of a bonus level: the pop-it lies on a turntable
// (the rotate object) that turns it over whenever a side has been cleared. The turntable starts
// at a local y angle of 180 degrees.
class LevelBonusController final : public Engine::Component {
public:
    static constexpr int kDefaultNumberRotate = 4;
    static constexpr float kStartAngle = 180.0f;

    // The bonus level is over (raised once).
    static inline Engine::Event<> OnEndBonusLevel;
    // A turn has started.
    static inline Engine::Event<> OnStartUpdatePopIt;
    // A turn has finished; the bubbles are restored.
    static inline Engine::Event<> OnUpdatePopIt;
    // The stress value changed.
    static inline Engine::Event<float> OnValueStress;

    void SetRotateObject(Engine::Transform& rotateObject) { m_rotateObject = rotateObject; }
    Engine::Transform* RotateObject() const { return m_rotateObject.Get(); }
    // Turns still planned for the level.
    int NumberRotate() const { return m_numberRotate; }

    // Bubbles left on the visible side.
    int BonusLeftPopCount() const { return m_numberPopIt; }
    int PopItCount() const { return m_numberPopIt; }

private:
    Engine::Handle<Engine::Transform> m_rotateObject;
    int m_numberRotate = kDefaultNumberRotate;
    int m_numberPopIt = 0;
};

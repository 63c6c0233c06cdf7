#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace Engine {
class Transform;
}

namespace Quillmont::Core::Effects {

// One playable effect instance: the root component of an effect template. The pool (Effects)
// hands it out, calls Play, and takes it back when EndEffect fires.
//
// Contract:
// - Play marks it playing, moves it under the given parent (local placement kept), sets its local
//   position and rotation and activates it.
// - Stop fires EndEffect once per call and then clears the playing flag; a subclass stops its own
//   content first. Whoever listens (the pool) may deactivate and re-parent the object from there.
// - Fade lets the effect end on its own: the player's fade routine runs, and ends with Stop. On an
//   object not active in the hierarchy there is nothing to fade and Stop runs at once.
// - DestroyEffect fires when the object is destroyed (end of that frame), so a pool forgets it.
class EffectPlayer : public Engine::Component {
public:
    Engine::Event<EffectPlayer&> EndEffect;
    Engine::Event<EffectPlayer&> DestroyEffect;

    // What IsPlaying reports for this kind of player.
    virtual bool IsPlaying() const { return m_isPlaying; }
    virtual bool IsLooping() const { return m_isLooping; }

    // A rotation with all four components 0 stands for no rotation (the identity).
    virtual void Play(Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation);
    virtual void Stop();
    virtual void Fade();

    static glm::quat OrIdentity(const glm::quat& rotation);

protected:
    void SetIsPlaying(bool playing) { m_isPlaying = playing; }
    void SetIsLooping(bool looping) { m_isLooping = looping; }

    // The routine Fade runs; the base one waits a frame and ends without stopping anything.
    virtual Engine::Routine FadeRoutine();
    // Ends a fade that is still running.
    void EndFade();
    bool IsFading() const { return m_fadeRoutine.IsRunning(); }

    void OnDestroyed() override;

private:
    static Engine::Routine WaitOneFrame();

    Engine::RoutineHandle m_fadeRoutine;
    bool m_isPlaying = false;
    bool m_isLooping = false;
};

}  // namespace Quillmont::Core::Effects

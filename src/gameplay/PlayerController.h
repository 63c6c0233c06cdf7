#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/events/Subscription.h"
#include "engine/events/WorldEvent.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tweens/SequenceRef.h"
#include "engine/ui/RaycastResult.h"
#include "gameplay/PopItSweep.h"

namespace Engine {
class Camera;
class Canvas;
class Transform;
}  // namespace Engine

class ContainerPopIt;
class ContainerZone;
class PopItItem;

// The one tracked finger as the game's two gestures: dragging a loose piece onto its zone, and
// popping bubbles by touching or sliding over them. Works in world space with rays from the main
// camera; a touch that begins on the in-level panel's UI is ignored until it ends.
//
// Its own world position only sets the screen depth a held piece is dragged at; the game scene
// puts it on the plane of the pieces.
class PlayerController : public Engine::Component {
public:
    // A piece has landed in its zone; the flag is true for the piece that completes the puzzle.
    static inline Engine::WorldEvent<ContainerPopIt&, bool> OnCompleteMerge;

    // How far a held piece rides towards the camera, and the landing and fly-back timings.
    static constexpr float kDragLift = 1.2f;
    static constexpr float kLandMoveTime = 0.15f;
    static constexpr float kLandRotateTime = 0.1f;
    static constexpr float kReturnTime = 0.25f;
    static constexpr float kReturnRestScale = 0.75f;
    // A slide is tested for bubbles at least this often along its path (PopItSweep's spacing).
    static constexpr float kSlideSampleSpacing = PopItSweep::kSlideSampleSpacing;
    // Bubbles one frame's slide is expected to cross at most; more only grow the buffer once.
    static constexpr std::size_t kSweptReserve = 64;

    // Handler of the game root's touch lock: true locks every gesture out.
    void OnSuccessTouch(bool isSuccess);
    // Handlers of the in-level panel: the canvas whose UI takes touches before the table, and
    // forgetting it when the panel hides.
    void OnInitGraphicRaycaster(Engine::Canvas& graphicRaycaster);
    void OnHidePanel();
    // Ends the gesture in progress; the next touch starts afresh.
    void OnEndBonusLevel();

    // Read-only views for the level's tools and tests.
    ContainerPopIt* HeldPiece() const;
    bool IsLockTouch() const { return m_isLockTouch; }
    bool IsEndCollectablePuzzle() const { return m_isEndCollectablePuzzle; }
    bool IsTouch() const { return m_isTouch; }
    bool IsSelect() const { return m_isSelect; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Whether popping is open while pieces are still loose: when either puzzle stage of the game
    // parameters is off, the level starts solved.
    virtual bool IsPuzzleDisabled() const;
    // Counts the landed piece on the level; true once every piece is placed.
    virtual bool IsAllUseZones(ContainerPopIt& piece);
    // The ad layer's merge-complete interstitial.
    virtual void LaunchInterstitialMergeComplete();

private:
    void TouchBegan(glm::vec2 point);
    void TouchHeld(glm::vec2 point);
    void TouchEnded(bool canceled);
    // Pops every bubble the finger passed over since the last frame; the nearest hit decides.
    void PopAlong(glm::vec2 from, glm::vec2 to);
    void Land(ContainerPopIt& piece, ContainerZone& zone);
    void OnLanded(Engine::Handle<ContainerPopIt> piece, Engine::Handle<ContainerZone> zone);
    void ReturnTargetObject();
    // The soft "boop" of a piece let go away from its place (not of one the window took away).
    static void PlayWrongDrop();
    bool RaycastToUI(glm::vec2 point);
    bool RaycastFromCamera(glm::vec2 point);
    bool RaycastForward(const glm::vec3& origin);
    Engine::Camera* MainCamera();

    Engine::Handle<Engine::Camera> m_camera;
    Engine::RaycastHit m_hit;
    Engine::Handle<Engine::Transform> m_targetObj;
    glm::vec3 m_offset{0.0f};
    Engine::Handle<Engine::Canvas> m_graphicRaysterUI;
    bool m_isEndCollectablePuzzle = false;
    bool m_isTouch = true;
    bool m_isSelect = false;
    bool m_isLockTouch = false;
    Engine::Handle<ContainerPopIt> m_cpiTarget;
    Engine::SequenceRef m_sequence;
    bool startFromRaycast = false;

    // Where the finger was on the previous held frame, so a slide pops what it passed over.
    glm::vec2 m_lastPoint{0.0f};
    std::vector<Engine::RaycastResult> m_uiHits;
    // The bubbles one frame's slide passes over, kept so that sweeping allocates nothing.
    std::vector<PopItItem*> m_swept;
    Engine::Subscription m_successTouch;
    Engine::Subscription m_onInitRaycaster;
    Engine::Subscription m_onHidePanel;
};

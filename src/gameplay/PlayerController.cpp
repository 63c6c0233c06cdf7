/*
 * Turns the tracked finger into piece dragging and bubble popping, driven once a frame from
 * OnFrame. A press looks for UI, then for a loose piece under the finger; held frames pop bubbles
 * along the slide and move the piece; the release either lands it or flies it home. m_targetObj is
 * the piece in hand, and both ways out clear it. Landing finishes later, in a tween callback that
 * updates the puzzle state and announces the merge. Both raycast helpers overwrite the shared
 * m_hit, so it must be read before the next ray is cast.
 */
#include "gameplay/PlayerController.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycaster.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/JellyAnimation.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PopItItem.h"
#include "gameplay/PopItSweep.h"
#include "gameplay/TouchLock.h"
#include "gameplay/ZoneItem.h"
#include "platform/AudioManager.h"
#include "platform/BriskoAdsManager.h"
#include "platform/VibroManager.h"
#include "screens/GamePanel.h"
#include "sdk/Brisko.h"

namespace {

// Away from the camera: a held piece rides kDragLift towards negative z, so a ray this way runs
// from the piece back to the table.
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

}  // namespace

void PlayerController::OnCreated() {
    m_camera = Engine::Handle<Engine::Camera>(Engine::Camera::Main());
    // Room for more bubbles than one frame's slide can cross, so sweeping never allocates.
    m_swept.reserve(kSweptReserve);
    m_successTouch =
        TouchLock::OnSuccessTouch.Subscribe([this](bool isSuccess) { OnSuccessTouch(isSuccess); });
    // The in-level panel hands over its canvas, so touches on its UI never reach the table.
    m_onInitRaycaster = GamePanel::OnInitGraphicRaycatser.Subscribe(
        [this](Engine::Canvas& canvas) { OnInitGraphicRaycaster(canvas); });
    m_onHidePanel = GamePanel::OnHidePanel.Subscribe([this] { OnHidePanel(); });
}

// The three callbacks capture a raw this, so none may outlive the controller.
void PlayerController::OnDestroyed() {
    m_successTouch.Reset();
    m_onInitRaycaster.Reset();
    m_onHidePanel.Reset();
}

void PlayerController::OnSuccessTouch(bool isSuccess) {
    m_isLockTouch = isSuccess;
    // A lock that comes down mid-drag swallows the release: send the piece home rather than leave
    // it hanging over the table with its zone lit.
    if (isSuccess && m_targetObj) {
        ReturnTargetObject();
        // The state TouchEnded would have cleared; OnFrame returns early under the lock, so it
        // will not run for this release.
        m_isSelect = false;
        startFromRaycast = false;
    }
}

void PlayerController::OnInitGraphicRaycaster(Engine::Canvas& graphicRaycaster) {
    m_graphicRaysterUI = Engine::Handle<Engine::Canvas>(&graphicRaycaster);
}

void PlayerController::OnHidePanel() {
    m_graphicRaysterUI = {};
}

// Only TouchHeld is gated by m_isTouch: popping and dragging stop until the next press sets it
// again, while a release still goes through TouchEnded.
void PlayerController::OnEndBonusLevel() {
    m_isTouch = false;
}

ContainerPopIt* PlayerController::HeldPiece() const {
    Engine::Transform* target = m_targetObj.Get();
    return target ? target->GetGameObject().GetComponentInParent<ContainerPopIt>() : nullptr;
}

// True as soon as either stage is off; only with both on must the puzzle be finished before
// bubbles pop.
bool PlayerController::IsPuzzleDisabled() const {
    const BriskoGameConfig& config = Brisko::gameConfig();
    return !config.IsEnablePuzzleBonus() || !config.IsEnablePuzzleBase();
}

// Called once per landing, from OnLanded, because asking also counts the piece. Without a level or
// a manager the answer is false and the puzzle stays open.
bool PlayerController::IsAllUseZones(ContainerPopIt& piece) {
    // The manager of the piece's own level counts it.
    const LevelController* level = piece.GetComponentInParent<LevelController>();
    LevelManager* manager = level ? level->GetLevelManager() : nullptr;
    return manager && manager->IsAllUseZones();
}

Engine::Camera* PlayerController::MainCamera() {
    // The scene may bring its camera up after this controller.
    if (!m_camera) m_camera = Engine::Handle<Engine::Camera>(Engine::Camera::Main());
    return m_camera.Get();
}

void PlayerController::OnFrame() {
    const Engine::Input& input = Engine::Input::Get();
    const glm::vec2 point = input.PointerPosition();
    // Followed while locked too: a finger still down when the lock lifts slides on from where it
    // is, not from where the last gesture before the lock ended.
    if (m_isLockTouch) {
        m_lastPoint = point;
        return;
    }
    // Press, hold, release in this order, so a tap whose press and release fall in one frame is
    // opened before it is closed.
    if (input.PointerDown()) TouchBegan(point);
    if (input.PointerHeld() && m_isTouch && !startFromRaycast) TouchHeld(point);
    if (input.PointerUp()) TouchEnded(input.PointerCanceled());
}

void PlayerController::TouchBegan(glm::vec2 point) {
    m_lastPoint = point;
    startFromRaycast = RaycastToUI(point);
    if (!startFromRaycast && RaycastFromCamera(point)) {
        Engine::GameObject& hitObject = *m_hit.gameObject;
        ContainerPopIt* piece = hitObject.GetComponentInParent<ContainerPopIt>();
        if (piece && !piece->IsUse()) {
            // m_sequence holds only the latest fly-back. When another piece is grabbed it is left
            // running, so the earlier piece still gets home.
            if (piece == m_cpiTarget.Get()) m_sequence.Kill(false);
            // The finger alone moves a held piece: its grow-in, or a fly-back from a grab before
            // the last one, stops where it is.
            Engine::Tweens::KillAll(Engine::Handle<Engine::Object>(&piece->GetTransform()));
            Engine::Transform* parent = hitObject.GetTransform().Parent();
            m_targetObj = Engine::Handle<Engine::Transform>(parent);
            // Keeps the grabbed point under the finger instead of snapping the pivot to it. With
            // the parent at (2, 1, 0) and the hit at (2.3, 1.2, -0.1) the offset is (-0.3, -0.2,
            // 0.1); a finger later at world (4, 3) puts the piece at (3.7, 2.8).
            m_offset = parent ? parent->Position() - m_hit.point : glm::vec3(0.0f);
            m_cpiTarget = Engine::Handle<ContainerPopIt>(piece);
            JellyAnimation::TweenJellyTakeAnimation(piece->GetTransform());
            piece->ShowZoneCollider();
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundLift();
        }
    }
    // Set even when the press hit nothing, so a slide begun on the bare table can still pop
    // bubbles it reaches. A press on the UI is held back by startFromRaycast instead.
    m_isTouch = true;
}

void PlayerController::TouchHeld(glm::vec2 point) {
    // Must run before m_lastPoint moves on, since the two points are the ends of this frame's
    // stretch of the slide.
    if (m_isEndCollectablePuzzle || IsPuzzleDisabled()) PopAlong(m_lastPoint, point);
    m_lastPoint = point;

    Engine::Transform* target = m_targetObj.Get();
    Engine::Camera* camera = MainCamera();
    if (!target || !camera) return;
    // ScreenToWorldPoint needs a distance from the camera; this object's own depth makes the
    // finger's world point lie level with the pieces.
    const float depth = camera->WorldToScreenPoint(GetTransform().Position()).z;
    const glm::vec3 world = camera->ScreenToWorldPoint({point.x, point.y, depth});
    // Only x and y follow the finger. The z stays the same for the whole drag: an offset z of 0.1
    // gives 0.1 - 1.2 = -1.1.
    const glm::vec3 position{world.x + m_offset.x, world.y + m_offset.y, m_offset.z - kDragLift};
    target->SetPosition(position);

    ContainerPopIt* piece = target->GetGameObject().GetComponentInParent<ContainerPopIt>();
    if (!piece) return;
    // m_isSelect makes Select run once per entry rather than every frame. A ray that hits
    // something other than a zone cell changes nothing, so the highlight stays as it was.
    if (!RaycastForward(position)) {
        m_isSelect = false;
        piece->DeSelect();
    } else if (m_hit.gameObject->GetComponent<ZoneItem>() && !m_isSelect) {
        piece->Select();
        m_isSelect = true;
    }
}

// A drop lands only when the ray from the piece meets a cell that has a zone above it. A miss or
// another object plays the wrong-drop sound and sends the piece home; a cancelled pointer does so
// silently.
void PlayerController::TouchEnded(bool canceled) {
    if (Engine::Transform* target = m_targetObj.Get()) {
        // A pointer the window took away (focus lost) is no drop: the piece goes home.
        if (canceled || !RaycastForward(target->Position())) {
            if (!canceled) PlayWrongDrop();
            ReturnTargetObject();
        } else if (ContainerPopIt* piece = target->GetGameObject().GetComponentInParent<ContainerPopIt>();
                   piece && !piece->IsUse()) {
            // Only the held piece's own zone cells take rays while it is held.
            ContainerZone* zone = m_hit.gameObject->GetComponent<ZoneItem>()
                                      ? m_hit.gameObject->GetComponentInParent<ContainerZone>()
                                      : nullptr;
            if (zone) {
                Land(*piece, *zone);
            } else {
                PlayWrongDrop();
                ReturnTargetObject();
            }
        }
    }
    m_isSelect = false;
    startFromRaycast = false;
}

void PlayerController::PopAlong(glm::vec2 from, glm::vec2 to) {
    // The whole path since the last frame, not just where the finger is now: a quick slide crosses
    // several bubbles between two frames. Rays go at a fixed spacing on the plane of the pieces,
    // where this object sits.
    Engine::Camera* camera = MainCamera();
    if (!camera) return;
    PopItSweep::PopAlong(*camera, from, to, PopItSweep::SlideSpacing(*camera, GetTransform().Position()),
                         m_swept);
}

void PlayerController::Land(ContainerPopIt& piece, ContainerZone& zone) {
    // Marked before the flight starts: the IsUse checks in TouchBegan and ReturnTargetObject then
    // leave the piece alone while it is still moving.
    piece.SetUsePopIt();
    zone.HideCollider();
    piece.EnableMeshCollider(false);

    Engine::Transform& transform = piece.GetTransform();
    // The callback fires after kLandMoveTime, when the level may already be gone, so it holds
    // handles and checks them rather than keeping references.
    Engine::Handle<PlayerController> self(this);
    Engine::Handle<ContainerPopIt> landed(&piece);
    Engine::Handle<ContainerZone> cz(&zone);
    Engine::TweenRef move = Engine::Tweens::Position(transform, piece.FinishPosition(), kLandMoveTime)
                                .SetEase(Engine::Ease::Linear)
                                .OnComplete([self, landed, cz] {
                                    if (PlayerController* controller = self.Get())
                                        controller->OnLanded(landed, cz);
                                });
    // The turn takes 0.1 s against 0.15 s for the move, so the piece is already straight when the
    // move completes and calls OnLanded.
    Engine::Tweens::CreateSequence().Append(move).Join(
        Engine::Tweens::LocalRotation(transform, glm::vec3(0.0f), kLandRotateTime, Engine::RotateMode::Fast));
    m_targetObj = {};
}

void PlayerController::OnLanded(Engine::Handle<ContainerPopIt> landed, Engine::Handle<ContainerZone> cz) {
    ContainerPopIt* piece = landed.Get();
    if (!piece) return;
    VibroManager::Impact(ImpactFeedback::Medium);
    Engine::Transform& transform = piece->GetTransform();
    // Sets the exact pose, so the result does not depend on where the tween stopped or what scale
    // the piece had when it was dropped.
    transform.SetPosition(piece->FinishPosition());
    transform.SetLocalScale(glm::vec3(1.0f));
    if (ContainerZone* zone = cz.Get()) zone->HideItem();

    m_isEndCollectablePuzzle = IsAllUseZones(*piece);
    if (m_isEndCollectablePuzzle) {
        // A finger already down again must not start popping the finished toy; it takes a fresh
        // press.
        m_isTouch = false;
        VibroManager::Impact(ImpactFeedback::Heavy);
        LaunchInterstitialMergeComplete();
    }
    // Invoked last, so listeners find the piece in place and IsEndCollectablePuzzle already up to
    // date.
    OnCompleteMerge.Invoke(*piece, m_isEndCollectablePuzzle);
}

void PlayerController::LaunchInterstitialMergeComplete() {
    BriskoAdsManager::LaunchInterstitialMergeComplete();
}

void PlayerController::PlayWrongDrop() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundWrongDrop();
}

void PlayerController::ReturnTargetObject() {
    Engine::Transform* target = m_targetObj.Get();
    ContainerPopIt* piece = target ? target->GetGameObject().GetComponentInParent<ContainerPopIt>() : nullptr;
    // A used piece is landing or has landed, and must not be pulled back out of its zone.
    if (!piece || piece->IsUse()) return;
    piece->DeSelect();
    piece->HideZoneCollider();
    // Stopped before the fly-back below starts its own scale tween on the same transform.
    JellyAnimation::Kill();

    Engine::Transform& transform = piece->GetTransform();
    Engine::Handle<ContainerPopIt> returning(piece);
    Engine::TweenRef move =
        Engine::Tweens::Position(transform, piece->StartPosition(), kReturnTime)
            .SetEase(Engine::Ease::InCubic)
            .OnComplete([returning] {
                ContainerPopIt* p = returning.Get();
                if (!p) return;
                const glm::vec3 rest(kReturnRestScale);
                JellyAnimation::TweenJellyHomeAnimation(
                    p->GetTransform(), JellyAnimation::RestoreScale(p->GetTransform(), rest), rest);
                p->EnableMeshCollider(true);
            });
    // Kept so that TouchBegan can stop the flight if this piece is caught again. Its three tweens
    // share kReturnTime, so position, rotation and scale arrive together.
    m_sequence = Engine::Tweens::CreateSequence();
    m_sequence.Append(move)
        .Join(Engine::Tweens::LocalRotation(transform, piece->StartRotation(), kReturnTime,
                                            Engine::RotateMode::Fast))
        .Join(Engine::Tweens::LocalScale(transform, piece->StartScale(), kReturnTime));
    m_targetObj = {};
}

// Only hits beneath the in-level panel's canvas count; other UI does not block the table. With no
// panel known, every press goes to the table.
bool PlayerController::RaycastToUI(glm::vec2 point) {
    Engine::Canvas* canvas = m_graphicRaysterUI.Get();
    if (!canvas) return false;
    Engine::UiRaycaster::Get().RaycastAll(point, m_uiHits);
    const Engine::Transform& panel = canvas->GetTransform();
    return std::any_of(m_uiHits.begin(), m_uiHits.end(), [&](const Engine::RaycastResult& hit) {
        const Engine::GameObject* object = hit.Object();
        return object && object->GetTransform().IsChildOf(panel);
    });
}

bool PlayerController::RaycastFromCamera(glm::vec2 point) {
    Engine::Camera* camera = MainCamera();
    // Cleared first, so a miss or an absent camera cannot leave the previous ray's object behind.
    m_hit = {};
    return camera && Engine::Physics::Raycast(camera->ScreenPointToRay(point), m_hit) && m_hit.gameObject;
}

bool PlayerController::RaycastForward(const glm::vec3& origin) {
    m_hit = {};
    return Engine::Physics::Raycast(origin, kForward, m_hit) && m_hit.gameObject;
}

/*
 * Starts, tracks and kills the tweens that carry UI transforms, graphics and canvas groups from a
 * start value to an end value. Descriptions come from code or through Read, which keeps the rect
 * paths as text until OnCreated can look them up, ahead of any play on awake. Play hands each
 * description to Apply, which kills the running tween of that kind on the target, sets the start
 * value, starts the new tween and records it in m_tweensMap. A completed tween comes back through
 * OnTweenCompleted, which drops its record and works out m_isPlaying again.
 */
#include "ui/UiTweener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/UiTweens.h"

namespace Quillmont::Core::Ui {

namespace {

// Initialising this constant runs the registration during static initialisation, so nothing has to
// call it. The names are the keys Read looks up; keep the two in step.
[[maybe_unused]] const bool kTemplateTypeRegistered = [] {
    Engine::UiComponentTypes::Add<UiTweener>("UiTweener", {"animType", "playOnAwake", "tweens"});
    return true;
}();

}  // namespace

// Defined here because the class definition sees UiAnimTweenObj only as a forward declaration,
// while creating and destroying the vector of them needs the complete type.
UiTweener::UiTweener() = default;
UiTweener::~UiTweener() = default;

void UiTweener::SetAnimTweenObjs(std::vector<UiAnimTweenObj> objs) {
    // During play, call Stop before swapping the list: Stop finds running tweens through the
    // targets of the current descriptions.
    m_animTweenObjs = std::move(objs);
}

void UiTweener::AddAnimTweenObj(const UiAnimTweenObj& obj) {
    m_animTweenObjs.push_back(obj);
}

void UiTweener::OnCreated() {
    // Has to come before Play, since Apply skips a description whose rect is not set yet.
    ResolveTemplatePaths();
    if (m_playOnAwake) Play();
}

void UiTweener::ResolveTemplatePaths() {
    if (m_rectPaths.empty()) return;
    // Path i belongs to description i. Both sizes are checked because descriptions can also be
    // added or replaced from code after Read.
    for (std::size_t i = 0; i < m_animTweenObjs.size() && i < m_rectPaths.size(); ++i) {
        const std::string field = "tweens[" + std::to_string(i) + "].rect";
        if (auto* rect =
                Engine::UiComponentTypes::FindAt<Engine::RectTransform>(*this, m_rectPaths[i], field.c_str()))
            m_animTweenObjs[i].SetRect(*rect);
    }
    m_rectPaths.clear();
}

void UiTweener::Read(Engine::JsonReader& reader) {
    if (auto type = reader.Optional("animType")) {
        m_animType = type->Enum<Ui::AnimType>({{"None", Ui::AnimType::None},
                                               {"Normal", Ui::AnimType::Normal},
                                               {"Pressed", Ui::AnimType::Pressed},
                                               {"Disable", Ui::AnimType::Disable},
                                               {"Show", Ui::AnimType::Show},
                                               {"Hide", Ui::AnimType::Hide},
                                               {"AdsAvailable", Ui::AnimType::AdsAvailable},
                                               {"AdsNotAvailable", Ui::AnimType::AdsNotAvailable}});
    }
    m_playOnAwake = reader.Get("playOnAwake", m_playOnAwake);
    // Without the key the present descriptions stay. With it both lists are emptied together and
    // refilled in pairs, which keeps their indices matched.
    if (auto tweens = reader.Optional("tweens")) {
        m_animTweenObjs.clear();
        m_rectPaths.clear();
        for (Engine::JsonReader t : tweens->Array()) {
            Engine::UiComponentTypes::CheckKeys(
                t, {"type", "rect", "start", "end", "startColor", "endColor", "startAlpha", "endAlpha",
                    "changeInteractable", "time", "loop", "loopType", "curve"});
            UiAnimTweenObj obj;
            obj.SetTweenAnimType(t.Field("type").Enum<TweenAnimType>(
                {{"Rotate", TweenAnimType::Rotate},
                 {"Scale", TweenAnimType::Scale},
                 {"MoveToAnchoredPosition", TweenAnimType::MoveToAnchoredPosition},
                 {"Color", TweenAnimType::Color},
                 {"CanvasGroup", TweenAnimType::CanvasGroup}}));
            // Each fallback is the fresh object's own value, so the defaults are defined in
            // UiAnimTweenObj alone.
            obj.SetStartValue(t.Get("start", obj.StartValue()))
                .SetEndValue(t.Get("end", obj.EndValue()))
                .SetStartColor(t.Get("startColor", obj.StartColor()))
                .SetEndColor(t.Get("endColor", obj.EndColor()))
                .SetStartAlpha(t.Get("startAlpha", obj.StartAlpha()))
                .SetEndAlpha(t.Get("endAlpha", obj.EndAlpha()))
                .SetChangeInteractable(t.Get("changeInteractable", obj.ChangeInteractable()))
                .SetNeedLoop(t.Get("loop", obj.NeedLoop()));
            const float time = t.Get("time", obj.Time());
            // Written as a negated comparison so that NaN is rejected too; `time < 0` would let it
            // through.
            if (!(time >= 0.0f)) t.Field("time").Fail("a time of 0 or more seconds");
            obj.SetTime(time);
            if (auto loop = t.Optional("loopType")) {
                obj.SetLoopTweenType(
                    loop->Enum<Engine::LoopType>({{"Restart", Engine::LoopType::Restart},
                                                  {"Yoyo", Engine::LoopType::Yoyo},
                                                  {"Incremental", Engine::LoopType::Incremental}}));
            }
            if (auto curve = t.Optional("curve")) obj.SetAnimCurveType(Engine::AnimationCurve::Read(*curve));
            m_rectPaths.push_back(t.Get<std::string>("rect", ""));
            m_animTweenObjs.push_back(std::move(obj));
        }
    }
}

// The descriptions start together, not in turn. When two share a target and a kind, the later one
// kills the earlier. An exception from Apply leaves m_isPlaying as it was, with the tweens of the
// preceding descriptions already running.
void UiTweener::Play() {
    for (const UiAnimTweenObj& obj : m_animTweenObjs) Apply(obj);
    m_isPlaying = true;
}

void UiTweener::Stop() {
    // A null kind matches every kind, so a target named by several descriptions is cleared at its
    // first turn and the later turns find nothing.
    for (const UiAnimTweenObj& obj : m_animTweenObjs) KillOn(obj.Rect(), nullptr);
    m_isPlaying = false;
}

void UiTweener::Restart() {
    Stop();
    Play();
}

float UiTweener::GetLongestTime() const {
    float longest = 0.0f;
    // Loops are not multiplied in: descriptions of 0.2 and 0.5 seconds give 0.5, whether or not
    // they repeat.
    for (const UiAnimTweenObj& obj : m_animTweenObjs) longest = std::max(longest, obj.Time());
    return longest;
}

bool UiTweener::HaveAnyLoopTween() const {
    return std::any_of(m_animTweenObjs.begin(), m_animTweenObjs.end(),
                       [](const UiAnimTweenObj& obj) { return obj.NeedLoop(); });
}

void UiTweener::KillOn(const Engine::Handle<Engine::RectTransform>& rect, const TweenAnimType* onlyType) {
    // Collected first: killing runs the tweens' kill callbacks, which must not see a half-edited list.
    std::vector<Engine::TweenRef> doomed;
    std::erase_if(m_tweensMap, [&](const TweenEntry& entry) {
        // An entry is kept when its target differs, or when one kind was asked for and it is of
        // another. With Scale and Color running on one rect, asking for Scale removes that entry
        // and leaves Color running.
        if (!(entry.rect == rect) || (onlyType && entry.type != *onlyType)) return false;
        doomed.push_back(entry.tween);
        return true;
    });
    for (const Engine::TweenRef& tween : doomed) tween.Kill(false);
}

void UiTweener::Apply(const UiAnimTweenObj& obj) {
    const TweenAnimType type = obj.TweenAnimType();
    // Done before the start value is set, as the old tween would otherwise go on writing the same
    // property. Tweens of other kinds on the target continue, so a move and a fade can overlap.
    KillOn(obj.Rect(), &type);
    // A description whose target is gone has nothing to move.
    Engine::RectTransform* rect = obj.Rect().Get();
    if (!rect) return;

    Engine::TweenRef tween;
    // Stays empty except for a fade that must give input back, which makes that step of the
    // completion callback do nothing for the other kinds.
    Engine::Handle<Engine::CanvasGroup> restoreInput;
    switch (type) {
        case TweenAnimType::Rotate: {
            Engine::Transform& transform = rect->GetTransform();
            transform.SetLocalEulerAngles(obj.StartValue());
            // The Euler angles as plain numbers from the description's own start, so a turn past
            // 360 degrees spins all the way instead of taking the short way round.
            Engine::Handle<Engine::Transform> target(transform);
            const glm::vec3 start = obj.StartValue();
            tween = Engine::Tweens::To([start] { return start; },
                                       [target](glm::vec3 v) {
                                           // The target is looked up again at each update, because
                                           // the transform may be destroyed while the tween runs.
                                           if (auto* t = target.Get()) t->SetLocalEulerAngles(v);
                                       },
                                       obj.EndValue(), obj.Time(), target);
            break;
        }
        case TweenAnimType::Scale: {
            Engine::Transform& transform = rect->GetTransform();
            transform.SetLocalScale(obj.StartValue());
            tween = Engine::Tweens::LocalScale(transform, obj.EndValue(), obj.Time());
            break;
        }
        case TweenAnimType::MoveToAnchoredPosition:
            rect->SetAnchoredPosition(glm::vec2(obj.StartValue()));
            tween = Engine::Tweens::AnchoredPosition(*rect, glm::vec2(obj.EndValue()), obj.Time());
            break;
        case TweenAnimType::Color: {
            auto* graphic = rect->GetComponent<Engine::Graphic>();
            // Leaves before a tween exists; the shared setup below the switch must not be reached
            // with an empty reference.
            if (!graphic) return;
            graphic->SetColor(obj.StartColor());
            tween = Engine::Tweens::Color(*graphic, obj.EndColor(), obj.Time());
            break;
        }
        case TweenAnimType::CanvasGroup: {
            auto* group = rect->GetComponent<Engine::CanvasGroup>();
            if (!group) return;
            group->SetAlpha(obj.StartAlpha());
            // Input is blocked if either end of the fade is below 1. From 0 to 1 it is off during
            // the fade and restored at the end; from 1 to 0 it goes off at once and stays off;
            // from 1 to 1 it is not blocked at all.
            if (obj.ChangeInteractable() && (obj.StartAlpha() < 1.0f || obj.EndAlpha() < 1.0f)) {
                group->SetInteractable(false);
                group->SetBlocksRaycasts(false);
            }
            // A fade that ends (nearly) opaque gives the input back when it completes.
            if (obj.ChangeInteractable() && std::abs(obj.EndAlpha() - 1.0f) < 0.1f)
                restoreInput = Engine::Handle<Engine::CanvasGroup>(group);
            tween = Engine::Tweens::Fade(*group, obj.EndAlpha(), obj.Time());
            break;
        }
        // Catches a stored number outside the enum. It is reached only with a live target, since a
        // missing one has already returned above.
        default:
            throw std::out_of_range("UiTweener: unknown tween kind " +
                                    std::to_string(static_cast<int>(type)));
    }

    tween.SetEase(obj.AnimCurveType());
    // A count of -1 repeats without end, so such a tween leaves the map by being killed, not by
    // completing.
    tween.SetLoops(obj.NeedLoop() ? -1 : 1, obj.LoopTweenType());
    Engine::Handle<UiTweener> self(*this);
    // Only compared, never followed: the tween's identity in the map.
    const Engine::Tween* key = tween.Get();
    // The two handles are checked separately: the group gets its input back even if this tweener
    // has been destroyed in the meantime.
    tween.OnComplete([self, key, restoreInput] {
        if (auto* group = restoreInput.Get()) {
            group->SetInteractable(true);
            group->SetBlocksRaycasts(true);
        }
        if (auto* tweener = self.Get()) tweener->OnTweenCompleted(key);
    });
    m_tweensMap.push_back({tween, type, obj.Rect()});
}

void UiTweener::OnTweenCompleted(const Engine::Tween* tween) {
    // The completed tween has to go first, so that it cannot count as playing in the check that
    // follows. With tweens of 0.2 and 0.5 seconds, the first completion still finds the second one
    // playing and the flag stays true; the second leaves an empty map, which gives false.
    std::erase_if(m_tweensMap, [tween](const TweenEntry& entry) { return entry.tween.Get() == tween; });
    m_isPlaying = std::any_of(m_tweensMap.begin(), m_tweensMap.end(),
                              [](const TweenEntry& entry) { return entry.tween.IsPlaying(); });
}

}  // namespace Quillmont::Core::Ui

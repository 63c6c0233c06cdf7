#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tweens/TweenRef.h"
#include "ui/AnimType.h"

namespace Engine {
class RectTransform;
}

namespace Engine {
class JsonReader;
}

namespace Quillmont::Core::Ui {

class UiAnimTweenObj;

// A group of tween descriptions for one animation kind, played together. Each description sets its
// start value at once and tweens to its end value; the tweener counts as playing from Play until
// its last finite tween completes or until Stop, so an endless loop keeps it playing.
class UiTweener final : public Engine::Component {
public:
    // Stored in layouts by value.
    enum class TweenAnimType {
        Rotate = 0,
        Scale = 1,
        MoveToAnchoredPosition = 2,
        Color = 3,
        CanvasGroup = 4,
    };

    UiTweener();
    ~UiTweener() override;

    // Layout values; set them before the component is created (play on awake reads them then).
    Ui::AnimType AnimType() const { return m_animType; }
    void SetAnimType(Ui::AnimType type) { m_animType = type; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool on) { m_playOnAwake = on; }
    const std::vector<UiAnimTweenObj>& AnimTweenObjs() const { return m_animTweenObjs; }
    void SetAnimTweenObjs(std::vector<UiAnimTweenObj> objs);
    void AddAnimTweenObj(const UiAnimTweenObj& obj);

    // Applies every description in order. A description of an unknown kind throws
    // std::out_of_range; one whose target lacks the graphic or group it needs is skipped.
    void Play();
    // Kills (without completing) the running tweens on every description's target.
    void Stop();
    void Restart();

    // The longest duration of one loop among the descriptions; 0 without any.
    // Reads animType, playOnAwake and tweens (each: type, rect (a path from this object; itself when
    // left out), start, end, startColor, endColor, startAlpha, endAlpha, changeInteractable, time,
    // loop, loopType, curve (keys from 0 to 1)) from a data template.
    void Read(Engine::JsonReader& reader);

    float GetLongestTime() const;
    bool HaveAnyLoopTween() const;
    bool IsPlaying() const { return m_isPlaying; }

protected:
    void OnCreated() override;

private:
    // A tween this tweener started and has not yet seen complete or killed, with the target it
    // was started for.
    struct TweenEntry {
        Engine::TweenRef tween;
        TweenAnimType type;
        Engine::Handle<Engine::RectTransform> rect;
    };

    void Apply(const UiAnimTweenObj& obj);
    void KillOn(const Engine::Handle<Engine::RectTransform>& rect, const TweenAnimType* onlyType);
    void OnTweenCompleted(const Engine::Tween* tween);
    // Finds the rectangles a data template named, once the tree exists.
    void ResolveTemplatePaths();

    Ui::AnimType m_animType = Ui::AnimType::None;
    bool m_playOnAwake = false;
    std::vector<UiAnimTweenObj> m_animTweenObjs;
    std::vector<TweenEntry> m_tweensMap;
    bool m_isPlaying = false;
    // Per description, the rect path a data template gave ("" for this object); empty otherwise.
    std::vector<std::string> m_rectPaths;
};

}  // namespace Quillmont::Core::Ui

// The descriptions need the nested kind above; including both ways round works either way.
#include "ui/UiAnimTweenObj.h"

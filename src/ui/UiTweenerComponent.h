#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "ui/UiBaseAnimUtil.h"
#include "ui/UiTweener.h"

namespace Engine {
class JsonReader;
}

namespace Quillmont::Core::Ui {

// The tween-based animation player: plays its tweeners by index, by animation kind, at random or
// one after another, and reports each request's start at once and its end once what it played has
// finished. The end is found by wall-clock waits (not slowed or paused with game time): a looping
// tweener counts as finished after one loop of its longest description, any other once it has
// stopped playing, checked at once and then every 100 ms. An index outside the list throws
// std::out_of_range before anything is reported; a tweener that has been destroyed counts as
// finished. If the player itself is destroyed, its pending ends are never reported.
class UiTweenerComponent final : public UiBaseAnimUtil {
public:
    using UiBaseAnimUtil::Play;
    using UiBaseAnimUtil::PlayByIndex;
    using UiBaseAnimUtil::PlayByType;
    using UiBaseAnimUtil::PlayRandom;

    static constexpr int kPollMilliseconds = 100;

    const std::vector<Engine::Handle<UiTweener>>& Tweeners() const { return m_tweeners; }
    void SetTweeners(std::vector<Engine::Handle<UiTweener>> tweeners) { m_tweeners = std::move(tweeners); }
    void AddTweener(UiTweener& tweener) { m_tweeners.emplace_back(tweener); }
    // The tweener PlayByIndex last started; it is not started again by PlayByIndex.
    UiTweener* LastPlayedTween() const { return m_lastPlayedTween.Get(); }

    // Every tweener; ends when none plays.
    void Play(PlayStateCallback playState) override;
    // Stops the other tweeners that are playing and starts this one unless it plays already or is
    // the one last started here; ends when it has finished.
    void PlayByIndex(int index, PlayStateCallback playState) override;
    // Every tweener of the kind; ends when no tweener of the player plays.
    void PlayByType(AnimType type, PlayStateCallback playState) override;
    // One tweener drawn from all but the last (the only one when there is one).
    void PlayRandom(PlayStateCallback playState) override;
    // One tweener drawn from index1 inclusive to index2 exclusive (index1 when they are equal).
    void PlayRandomRange(int index1, int index2, PlayStateCallback playState) override;
    // Stops every tweener, then starts them one after another, each after the longest description
    // of the one before, in game time; ends when the last one's time is up.
    void PlayQueue(PlayStateCallback playState) override;
    void Stop() override;
    void StopByIndex(int index) override;
    void Restart() override;

    // Reads tweeners (paths from this object to objects carrying a UiTweener, "" for itself) from a
    // data template; without it, the tweeners on its own object, in order.
    void Read(Engine::JsonReader& reader);

protected:
    void OnCreated() override;

private:
    // Throws std::out_of_range for an index outside the list.
    const Engine::Handle<UiTweener>& At(int index) const;
    void PlayOne(int index, PlayStateCallback playState);
    void WaitFor(const Engine::Handle<UiTweener>& tweener, PlayStateCallback playState);
    void WaitForAll(PlayStateCallback playState);

    std::vector<Engine::Handle<UiTweener>> m_tweeners;
    Engine::Handle<UiTweener> m_lastPlayedTween;
    std::vector<std::string> m_tweenerPaths;  // from a data template, found once the tree exists
    bool m_fromTemplate = false;
};

}  // namespace Quillmont::Core::Ui

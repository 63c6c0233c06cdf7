#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "sdk/ADResult.h"

namespace Engine {
class GameObject;
class RectTransform;
class Runtime;
class Text;
}  // namespace Engine

// The local ad layer's full-screen advert, drawn over the game: a card that springs in over a dim
// backdrop, a countdown, a close button at any time and, for a rewarded advert, a skip button once
// the countdown is over. A rewarded advert closed before the end of its countdown reports Closed;
// closed or skipped after it, Success. An interstitial closes itself when its time is up (Success).
// The countdown runs on wall-clock time, so a paused game clock does not stop it. The result is
// reported exactly once, at the tap that ends the advert; the overlay then fades out and goes.
class OrvAdOverlay final : public Engine::Component {
public:
    enum class Kind { Rewarded, Interstitial };
    using ResultCallback = std::function<void(ADResult)>;

    static OrvAdOverlay& Open(Engine::Runtime& runtime, Kind kind, const std::string& place, double seconds,
                              ResultCallback onResult);

    // The close button: Success once the countdown is over, Closed before.
    void Close();
    // The skip button, there only after the countdown of a rewarded advert.
    void Skip();

    Kind GetKind() const { return m_kind; }
    const std::string& Place() const { return m_place; }
    double Remaining() const;
    bool CanSkip() const;
    bool IsFinished() const { return m_finished; }

    // The buttons, for a scripted finger.
    Engine::GameObject* CloseButton() const { return m_close.Get(); }
    Engine::GameObject* SkipButton() const { return m_skip.Get(); }

protected:
    void OnFrame() override;

private:
    void Build();
    void Finish(ADResult result);
    void ShowCountdown();

    Kind m_kind = Kind::Rewarded;
    std::string m_place;
    double m_seconds = 0;
    double m_startedAt = 0;
    ResultCallback m_onResult;
    bool m_finished = false;
    bool m_skipShown = false;
    int m_shownSeconds = -1;
    Engine::Handle<Engine::GameObject> m_close;
    Engine::Handle<Engine::GameObject> m_skip;
    Engine::Handle<Engine::GameObject> m_countdown;
    Engine::Handle<Engine::Text> m_countdownLabel;
    Engine::Handle<Engine::Text> m_message;
    Engine::Handle<Engine::RectTransform> m_card;
    Engine::Handle<Engine::RectTransform> m_progress;
};

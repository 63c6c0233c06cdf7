/*
 * Draws a test advert over the game, counts down its length and reports how it ended. Open stores
 * the settings and calls Build; OnFrame then refreshes the countdown and the bar from the
 * runtime's real time. An interstitial ends by itself when its time is up, while a rewarded advert
 * offers a skip button and waits for the player. The close button is there from the start. All
 * these endings go through Finish, which hands the result to the callback once, fades the overlay
 * and destroys it.
 */
#include "sdk/OrvAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "sdk/SquashButton.h"
#include "sdk/StandInUi.h"

namespace {

using Engine::SpriteId;
using UI = StandInUi;

constexpr float kCardInSeconds = 0.45f;
constexpr float kOutSeconds = 0.22f;
constexpr glm::vec4 kGrey{0.6f, 0.55f, 0.68f, 1.0f};
constexpr glm::vec4 kTrack{0.9f, 0.87f, 0.97f, 1.0f};
constexpr glm::vec4 kCountdownPill{1.0f, 1.0f, 1.0f, 0.9f};

// Copies the bytes as they are, so the text must already be UTF-8.
std::u8string Utf8(const std::string& text) {
    return std::u8string(text.begin(), text.end());
}

}  // namespace

OrvAdOverlay& OrvAdOverlay::Open(Engine::Runtime& runtime, Kind kind, const std::string& place,
                                 double seconds, ResultCallback onResult) {
    Engine::RectTransform& root = UI::OverlayCanvas(runtime, "Orv Advert");
    auto& overlay = root.GetGameObject().AddComponent<OrvAdOverlay>();
    overlay.m_kind = kind;
    overlay.m_place = place;
    overlay.m_seconds = std::max(0.0, seconds);
    overlay.m_startedAt = runtime.RealtimeSinceStartup();
    overlay.m_onResult = std::move(onResult);
    // Comes after the fields are set: Build shows the place and ends with ShowCountdown, which
    // needs the kind, the length and the start time.
    overlay.Build();
    return overlay;
}

void OrvAdOverlay::Build() {
    auto& root = *GetGameObject().GetComponent<Engine::RectTransform>();
    const bool rewarded = m_kind == Kind::Rewarded;
    GetGameObject().AddComponent<Engine::CanvasGroup>();

    // The backdrop takes every touch, so nothing of the game is pressed through the advert.
    auto& backdrop = UI::Stretched("Backdrop", root);
    auto& dim = backdrop.GetGameObject().AddComponent<Engine::Image>();
    dim.SetColor({UI::kDim.r, UI::kDim.g, UI::kDim.b, 0.0f});
    Engine::Tweens::Fade(dim, UI::kDim.a, 0.25f).SetUnscaled();

    auto& card = UI::Box("Card", root, {860, 1120}, {0, -20});
    UI::Picture(card, SpriteId::Panel, 192, UI::kPaper);
    card.GetTransform().SetLocalScale(glm::vec3(0.6f));
    Engine::Tweens::LocalScale(card.GetTransform(), 1.0f, kCardInSeconds)
        .SetEase(Engine::Ease::OutBack, 1.6f)
        .SetUnscaled();
    m_card = card;

    auto& ribbon = UI::Box("Ribbon", card, {560, 140}, {0, -10}, {0.5f, 1});
    UI::Picture(ribbon, SpriteId::Button, 140, rewarded ? UI::kViolet : UI::kRose);
    UI::Label(UI::Box("Title", ribbon, {540, 120}, {0, 8}), rewarded ? u8"激励视频" : u8"插屏广告", 64,
              UI::kWhite, true)
        .SetShadow({0.3f, 0.15f, 0.3f, 0.3f}, {0, -4});

    // The advert itself: a crystal bobbing over a soft glow.
    auto& glow = UI::Box("Glow", card, {560, 560}, {0, 230});
    UI::Picture(glow, SpriteId::Glow, 256,
                rewarded ? glm::vec4(0.7f, 0.9f, 1.0f, 0.8f) : glm::vec4(1.0f, 0.86f, 0.45f, 0.75f));
    auto& gem = UI::Box("Gem", card, {300, 300}, {0, 240});
    UI::Picture(gem, rewarded ? SpriteId::GemCyan : SpriteId::GemGold, 300, UI::kWhite);
    // Swings between the laid-out height and 26 units above it for as long as the gem exists.
    Engine::Tweens::LocalPositionY(gem.GetTransform(), gem.GetTransform().LocalPosition().y + 26.0f, 0.7f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetUnscaled();

    UI::Label(UI::Box("Headline", card, {780, 100}, {0, -10}), u8"本地测试广告", 64, UI::kPlum, true);
    auto& message = UI::Label(UI::Box("Message", card, {780, 80}, {0, -100}),
                              rewarded ? u8"看完广告即可领取奖励" : u8"广告结束后自动关闭", 44, kGrey, false);
    m_message = message;

    // How much of the advert has played.
    auto& track = UI::Box("Progress", card, {640, 48}, {0, -220});
    UI::Picture(track, SpriteId::ProgressTrack, 48, kTrack);
    auto& fill = UI::Stretched("Fill", track);
    // Zero width at first; ShowCountdown moves the right anchor to the part played.
    fill.SetAnchors({0, 0}, {0, 1});
    UI::Picture(fill, SpriteId::ProgressFill, 48, UI::kMint);
    m_progress = fill;

    UI::Label(UI::Box("Place", card, {780, 60}, {0, -460}), Utf8("广告位 " + m_place), 34, kGrey, false);

    // Top corners: the countdown (then the skip button) on the left, the close button on the right.
    auto& countdown = UI::Box("Countdown", root, {360, 100}, {230, -230}, {0, 1});
    UI::Picture(countdown, SpriteId::Pill, 100, kCountdownPill);
    m_countdownLabel = UI::Label(UI::Stretched("Label", countdown), u8"", 42, UI::kPlum, true);
    m_countdown = countdown.GetGameObject();

    Engine::Handle<OrvAdOverlay> self(this);
    // Only a rewarded advert gets a skip button. It shares the countdown's corner, so it stays
    // inactive until the countdown is hidden.
    if (rewarded) {
        auto& skip = UI::Box("Skip", root, {260, 110}, {190, -230}, {0, 1});
        UI::PillButton(skip, u8"跳过", UI::kMint, 48).AddListener([self] {
            if (self) self->Skip();
        });
        skip.GetGameObject().SetActive(false);
        m_skip = skip.GetGameObject();
    }
    auto& close = UI::Box("Close", root, {112, 112}, {-110, -230}, {1, 1});
    UI::CloseButton(close, {0.72f, 0.66f, 0.8f, 1.0f}).AddListener([self] {
        if (self) self->Close();
    });
    m_close = close.GetGameObject();
    // Comes last because it writes through the handles set above; the label then has its number
    // before the first OnFrame.
    ShowCountdown();
}

// Worked out from the start time rather than summed frame by frame, so slow or missed frames do
// not make the advert longer.
double OrvAdOverlay::Remaining() const {
    const double elapsed = GetRuntime().RealtimeSinceStartup() - m_startedAt;
    return std::max(0.0, m_seconds - elapsed);
}

bool OrvAdOverlay::CanSkip() const {
    return m_kind == Kind::Rewarded && Remaining() <= 0.0;
}

void OrvAdOverlay::OnFrame() {
    // The overlay lives on through its closing fade; the countdown stays as it was when the advert
    // ended.
    if (m_finished) return;
    ShowCountdown();
    if (m_kind == Kind::Interstitial && Remaining() <= 0.0) Finish(ADResult::Success);
}

void OrvAdOverlay::ShowCountdown() {
    const double remaining = Remaining();
    if (Engine::RectTransform* fill = m_progress.Get()) {
        // With 15 s in all and 3 s left, played is 0.8. A zero length counts as fully played,
        // which avoids the division. The bar stays hidden up to 0.08, about 51 of the track's 640
        // units and just over its height of 48.
        const float played = m_seconds > 0 ? static_cast<float>(1.0 - remaining / m_seconds) : 1.0f;
        fill->SetAnchors({0, 0}, {played, 1});
        // A sliced pill narrower than its round ends would show them folded.
        fill->GetGameObject().SetActive(played > 0.08f);
    }
    // Rounded up, so 4.2 s left reads 5, and 0 appears only when Remaining() is 0, the same moment
    // CanSkip turns true.
    const int seconds = static_cast<int>(std::ceil(remaining));
    // The bar above moves on each call; the text and the steps below are reached only when the
    // whole second changes.
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    if (Engine::Text* label = m_countdownLabel.Get()) {
        const std::string text = m_kind == Kind::Rewarded ? std::to_string(seconds) + " 秒后可领取奖励"
                                                          : std::to_string(seconds) + " 秒后关闭";
        label->SetText(text);
    }
    // An interstitial stops here. For a rewarded advert, m_skipShown lets the swap of countdown
    // and skip button happen once.
    if (m_kind != Kind::Rewarded || seconds > 0 || m_skipShown) return;
    // The reward is earned: the countdown gives way to the skip button, which springs in.
    m_skipShown = true;
    if (Engine::GameObject* countdown = m_countdown.Get()) countdown->SetActive(false);
    if (Engine::GameObject* skip = m_skip.Get()) {
        skip->SetActive(true);
        skip->GetTransform().SetLocalScale(glm::vec3(0.3f));
        Engine::Tweens::LocalScale(skip->GetTransform(), 1.0f, 0.4f)
            .SetEase(Engine::Ease::OutBack, 2.0f)
            .SetUnscaled();
    }
    if (Engine::Text* message = m_message.Get()) message->SetText(u8"奖励已获得，可以关闭啦");
}

void OrvAdOverlay::Close() {
    // The time decides, not the button: closing a rewarded advert that has run out gives the same
    // Success as Skip, and closing either kind early gives Closed.
    Finish(Remaining() <= 0.0 ? ADResult::Success : ADResult::Closed);
}

void OrvAdOverlay::Skip() {
    // The button is inactive until the time is up; this test holds for calls that do not come from
    // it.
    if (!CanSkip()) return;
    Finish(ADResult::Success);
}

void OrvAdOverlay::Finish(ADResult result) {
    if (m_finished) return;
    // Set before the callback runs, so a Close or Skip made from inside it returns without a
    // second report.
    m_finished = true;
    Engine::Log::Info(std::string("Orv: advert \"") + m_place + "\" ended: " + ToString(result));
    // Before the fade, so the reward lands while the advert is still leaving.
    ResultCallback onResult = std::move(m_onResult);
    if (onResult) onResult(result);
    Engine::GameObject& object = GetGameObject();
    if (auto* group = object.GetComponent<Engine::CanvasGroup>()) {
        // The game can take touches again while the advert is still fading.
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        Engine::Handle<Engine::GameObject> self(object);
        Engine::Tweens::Fade(*group, 0.0f, kOutSeconds).SetUnscaled().OnComplete([self] {
            if (Engine::GameObject* o = self.Get()) o->GetRuntime().Destroy(*o);
        });
    } else {
        GetRuntime().Destroy(object);
    }
    if (Engine::RectTransform* card = m_card.Get())
        Engine::Tweens::LocalScale(card->GetTransform(), 0.85f, kOutSeconds)
            .SetEase(Engine::Ease::InQuad)
            .SetUnscaled();
}

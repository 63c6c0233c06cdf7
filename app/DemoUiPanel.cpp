/*
 * Keeps the gem total and its label, and takes a panel through claim, hide and return. Claim adds
 * to the total at once and lets a tween count the label up; when the tween ends, Dismiss hides the
 * panel and starts a timer that shows it again by name. Show clears the dismissing flag, so the
 * next claim is accepted.
 */
#include "DemoUiPanel.h"

#include <cmath>
#include <string>

#include "effects/UIGradient.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/ButtonController.h"
#include "ui/UiManager.h"

namespace {

using Quillmont::Core::Ui::UiManager;

constexpr float kCountSeconds = 0.6f;
constexpr int kShowAgainMilliseconds = 1200;
constexpr float kKnobTravel = 44.0f;

UiManager* Manager() {
    return Engine::Runtime::Current().Module<Engine::ServiceContainer>().TryResolve<UiManager>();
}

// Thousands grouped with commas, as counters read in the shop.
std::string Grouped(int value) {
    std::string digits = std::to_string(value);
    // Works from the right so the earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567. Stopping at i > 0 keeps a comma off the front of 123.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

// Takes the name by value, since the coroutine goes on after its caller returns, and looks the
// manager up after the wait in case it has gone by then.
Engine::Task<void> ShowAgain(std::string panel) {
    co_await Engine::Tasks::Delay(kShowAgainMilliseconds);
    if (UiManager* ui = Manager()) ui->ShowUiPanel(panel, false);
}

}  // namespace

void DemoUiPanel::SetGemCounter(Engine::Text& label, int gems) {
    m_gemLabel = Engine::Handle<Engine::Text>(label);
    m_gems = gems;
    ShowGems(static_cast<float>(gems));
}

void DemoUiPanel::ShowGems(float value) {
    if (Engine::Text* label = m_gemLabel.Get()) label->SetText(Grouped(static_cast<int>(std::lround(value))));
}

void DemoUiPanel::AddGem() {
    ++m_gems;
    ShowGems(static_cast<float>(m_gems));
}

void DemoUiPanel::Claim(int amount) {
    if (m_dismissing) return;
    Engine::Log::Info("Demo UI: claimed " + std::to_string(amount) + " gems");
    const float from = static_cast<float>(m_gems);
    // With 1,200 gems and a claim of 50, the total is 1,250 at once while the label takes 0.6
    // seconds to get there.
    m_gems += amount;
    Engine::Handle<DemoUiPanel> self(*this);
    // Numbers count up rather than jump.
    Engine::Tweens::To([from] { return from; },
                       [self](float v) {
                           if (DemoUiPanel* panel = self.Get()) panel->ShowGems(v);
                       },
                       static_cast<float>(m_gems), kCountSeconds, self)
        .OnComplete([self] {
            if (DemoUiPanel* panel = self.Get()) panel->Dismiss();
        });
}

void DemoUiPanel::Dismiss() {
    if (m_dismissing) return;
    UiManager* ui = Manager();
    if (!ui) return;
    // Set only once a manager is found; otherwise the flag would stay up with nothing scheduled to
    // show the panel again and clear it.
    m_dismissing = true;
    ui->HidePanel(Scene());
    ShowAgain(Scene()).Forget();
}

void DemoUiPanel::MoveKnob(Engine::RectTransform& knob, bool on) {
    Engine::Tweens::AnchoredPositionX(knob, on ? kKnobTravel : -kKnobTravel, 0.22f)
        .SetEase(Engine::Ease::OutBack);
}

void DemoUiPanel::SetAdvertButton(Quillmont::Core::Ui::ButtonController& button) {
    m_advert = Engine::Handle<Quillmont::Core::Ui::ButtonController>(button);
}

// The colours are kept here and applied in Show, so a gradient added while the panel is open waits
// for the next Show.
void DemoUiPanel::AddGradient(UIGradient& gradient, const glm::vec4& top, const glm::vec4& bottom) {
    m_gradients.push_back({Engine::Handle<UIGradient>(gradient), top, bottom});
}

void DemoUiPanel::Show() {
    m_dismissing = false;
    UiPanelBase::Show();
    // A one-entry cycle takes its colours as soon as it runs, even past the gradient's first frame.
    for (const PanelGradient& g : m_gradients) {
        if (UIGradient* gradient = g.gradient.Get())
            gradient->SetColors({UIGradient::Entry{g.top, g.bottom, 0}}, 1.0f);
    }
    // Only an active button can poll.
    if (auto* advert = m_advert.Get()) advert->StartAdsPoll();
}

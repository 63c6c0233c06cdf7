/*
 * Simulates advert loading per placement and hands ready adverts to an overlay or a rectangle.
 * Each placement has a slot that goes from loading to loaded to showing, and Ended puts it back to
 * loading. No timer drives the loads: Advance works out what is due when IsReady asks, and the
 * frame hook asks for each rectangle still waiting. Full-screen and rectangle adverts share the
 * slots and one random generator, so the order of questions affects the draws. Statistics and the
 * links to outside pages stand apart from this cycle.
 */
#include "sdk/OrvSdk.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "sdk/OrvAdRectangle.h"

namespace {

constexpr const char* kStatisticsFile = "ad_statistics.jsonl";
constexpr const char* kBanner = "banner";

}  // namespace

OrvSdk::OrvSdk(Engine::Runtime& runtime) : m_runtime(runtime), m_startedAt(runtime.RealtimeSinceStartup()) {
    // The hook captures this, so the destructor has to remove it before the module goes.
    m_hookId = m_runtime.AddPhaseHook(Engine::FramePhase::Frame, [this] { UpdateRectangles(); });
}

OrvSdk::~OrvSdk() {
    m_runtime.RemovePhaseHook(m_hookId);
}

OrvSdk& OrvSdk::Current() {
    return Engine::Runtime::Current().Module<OrvSdk>();
}

const OrvSettings& OrvSdk::Settings() {
    // The first call also seeds the generator. Advance fetches the settings before it draws, so no
    // draw comes from an unseeded generator.
    if (!m_settings) {
        OrvSettings loaded = OrvSettings::Load();
        if (m_override) m_override->ApplyTo(loaded);
        m_random.seed(loaded.seed);
        m_settings = std::move(loaded);
    }
    return *m_settings;
}

void OrvSdk::SetSettings(OrvSettings settings) {
    if (m_override) m_override->ApplyTo(settings);
    m_random.seed(settings.seed);
    m_settings = std::move(settings);
}

void OrvSdk::SetOverride(const OrvOverride& override) {
    m_override = override;
    // Settings already in use are patched in place without reseeding, so the sequence of draws
    // carries on. If none are loaded yet, Settings() applies the override after loading.
    if (m_settings) override.ApplyTo(*m_settings);
}

double OrvSdk::Now() const {
    return m_runtime.RealtimeSinceStartup();
}

OrvSdk::Slot& OrvSdk::SlotOf(const std::string& place) {
    auto it = m_slots.find(place);
    // A placement first asked about late counts as loading since the layer started. With a delay
    // of 5 seconds, a first question 12 seconds in finds loads due at 5 and at 10.
    if (it == m_slots.end()) it = m_slots.emplace(place, Slot{m_startedAt, false, false}).first;
    return it->second;
}

void OrvSdk::Advance(const std::string& place, Slot& slot) {
    if (slot.loaded || slot.showing) return;
    const OrvSettings::Placement& p = Settings().For(place);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    const double now = Now();
    // Without a delay the catch-up loop below could not move the start time forward, and a fill
    // rate of 0 would keep it running for ever. So each call makes a single draw instead.
    if (p.loadDelaySeconds <= 0.0) {
        // Nothing to wait for: one load per question.
        slot.loaded = draw(m_random) < p.fillRate;
        slot.loadStartedAt = now;
        return;
    }
    // Catches up on loads that ended since the last question. A miss moves the start by exactly
    // one delay, not to the present, so the result does not depend on how often anyone asks. With
    // a delay of 10 and a start at 0, a question at 25 draws for 10 and 20; if both miss, the
    // start is 20 and the next load is due at 30.
    while (!slot.loaded && now >= slot.loadStartedAt + p.loadDelaySeconds) {
        slot.loaded = draw(m_random) < p.fillRate;
        if (!slot.loaded) slot.loadStartedAt += p.loadDelaySeconds;
    }
}

bool OrvSdk::IsReady(const std::string& place) {
    Slot& slot = SlotOf(place);
    Advance(place, slot);
    return slot.loaded && !slot.showing;
}

void OrvSdk::Show(const std::string& place, Kind kind, ResultCallback onResult) {
    // Holds onResult by reference, so it may be used only on the early exits, before onResult is
    // moved into the overlay's callback.
    auto report = [&onResult](ADResult result) {
        if (onResult) onResult(result);
    };
    if (Showing()) {
        Engine::Log::Warning("Orv: advert \"" + place + "\" asked for while \"" + Showing()->Place() +
                             "\" is on screen");
        report(ADResult::NotReady);
        return;
    }
    if (!IsReady(place)) {
        report(ADResult::NotReady);
        return;
    }
    Slot& slot = SlotOf(place);
    // The loaded advert is used up before the failure draw, so one that fails to play has to load
    // again from now.
    slot.loaded = false;
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    if (draw(m_random) < Settings().failRate) {
        slot.loadStartedAt = Now();
        Engine::Log::Info("Orv: advert \"" + place + "\" failed to play");
        report(ADResult::Failed);
        return;
    }
    slot.showing = true;
    const double seconds =
        kind == Kind::Rewarded ? Settings().rewardedSeconds : Settings().interstitialSeconds;
    // Ended runs before the caller's callback, so the slot and m_showing are already released if
    // that callback asks for another advert.
    m_showing = OrvAdOverlay::Open(m_runtime, kind, place, seconds,
                                   [this, place, onResult = std::move(onResult)](ADResult result) {
                                       Ended(place);
                                       if (onResult) onResult(result);
                                   });
}

void OrvSdk::Ended(const std::string& place) {
    Slot& slot = SlotOf(place);
    slot.showing = false;
    slot.loaded = false;
    slot.loadStartedAt = Now();
    // A banner or native advert that closes leaves a full-screen advert on screen.
    if (const OrvAdOverlay* showing = m_showing.Get(); !showing || showing->Place() == place)
        m_showing = nullptr;
}

void OrvSdk::ShowBanner() {
    // Indexing creates a request without a rectangle, which means the strip; a request that
    // already exists is left as it is. UpdateRectangles opens it once the placement is ready.
    m_rects[kBanner];
}

void OrvSdk::HideBanner() {
    CloseRect(kBanner);
}

void OrvSdk::OpenInRect(const std::string& place, const Engine::Screen::Rect& rect) {
    // If the placement's advert is on screen, this ends it and starts a new load, so the new
    // rectangle waits for that load.
    CloseRect(place);
    m_rects[place].rect = rect;
}

void OrvSdk::CloseRect(const std::string& place) {
    const auto it = m_rects.find(place);
    if (it == m_rects.end()) return;
    // Only an advert on screen ends its placement. Dropping a request that is still waiting leaves
    // the load and its progress alone.
    if (OrvAdRectangle* shown = it->second.shown.Get()) {
        m_runtime.Destroy(shown->GetGameObject());
        Ended(place);
    }
    m_rects.erase(it);
}

OrvAdRectangle* OrvSdk::Rectangle(const std::string& place) const {
    const auto it = m_rects.find(place);
    return it == m_rects.end() ? nullptr : it->second.shown.Get();
}

void OrvSdk::UpdateRectangles() {
    for (auto& [place, request] : m_rects) {
        if (request.shown || !IsReady(place)) continue;
        // While the slot is showing, IsReady stays false for Show too, and Advance starts no load
        // until CloseRect calls Ended.
        SlotOf(place).showing = true;
        request.shown = OrvAdRectangle::Open(m_runtime, place, request.rect);
    }
}

JsonLinesLog& OrvSdk::Statistics() {
    if (!m_statistics) {
        m_statistics = std::make_unique<JsonLinesLog>(
            m_runtime.Module<Engine::Store>().DataFolder() / kStatisticsFile, m_timeSource);
    }
    return *m_statistics;
}

std::filesystem::path OrvSdk::StatisticsFile() {
    return Statistics().File();
}

void OrvSdk::SetTimeSource(JsonLinesLog::TimeSource now) {
    // Stored as well as passed on, because the log is created on first use and takes the stored
    // source then.
    m_timeSource = now;
    if (m_statistics) m_statistics->SetTimeSource(std::move(now));
}

void OrvSdk::LevelStart(const std::string& level) {
    Statistics().Append({{"event", "level_start"}, {"level", level}});
}

void OrvSdk::LevelFinish(const std::string& level, const std::string& extra) {
    Statistics().Append({{"event", "level_finish"}, {"level", level}, {"extra", extra}});
}

void OrvSdk::LevelFail(const std::string& level, const std::string& extra) {
    Statistics().Append({{"event", "level_fail"}, {"level", level}, {"extra", extra}});
}

void OrvSdk::CustomEvent(const std::string& eventId, const std::optional<std::string>& label) {
    nlohmann::ordered_json line{{"event", "custom"}, {"id", eventId}};
    // No label leaves the key out of the line, whereas an empty label is written as an empty
    // string.
    if (label) line["label"] = *label;
    Statistics().Append(line);
}

void OrvSdk::OpenUrl(const std::string& what, const std::string& url) {
    if (url.empty()) {
        Engine::Log::Warning("Orv: no " + what + " address in " + OrvSettings::kPath + ".json");
        return;
    }
    m_runtime.Module<Engine::Application>().OpenURL(url);
}

void OrvSdk::OpenPrivacy() {
    OpenUrl("privacy policy (privacyUrl)", Settings().privacyUrl);
}

void OrvSdk::OpenUserAgreement() {
    OpenUrl("user agreement (userAgreementUrl)", Settings().userAgreementUrl);
}

void OrvSdk::ShowMoreGamesCenter() {
    OpenUrl("more-games centre (moreGamesUrl)", Settings().moreGamesUrl);
}

void OrvSdk::OpenExit() {
    m_runtime.Module<Engine::Application>().Quit();
}

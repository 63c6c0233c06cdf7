#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "sdk/ADResult.h"
#include "sdk/JsonLinesLog.h"
#include "sdk/OrvAdOverlay.h"
#include "sdk/OrvSettings.h"

class OrvAdRectangle;

// The local stand-in of the advertising aggregator layer, one per runtime; the game reaches it
// only through SDKManager.
//
// Every placement loads on its own from the moment the layer starts: a load takes the placement's
// load delay (wall-clock time) and then fills with the placement's fill rate, drawn from the
// layer's own generator (seeded from the settings, so a run, and a test with a manual clock, is
// repeatable); an unfilled load starts again. A shown advert starts its placement's next load
// when it ends. Show() reports exactly one result: NotReady at once when nothing is loaded (or
// another advert is on screen), Failed at once for an advert that fails to play (the fail rate),
// else the result of the overlay the player closes.
//
// Statistics go to "ad_statistics.jsonl" in the data folder, one JSON object a line.
class OrvSdk final : public Engine::RuntimeModule {
public:
    using ResultCallback = OrvAdOverlay::ResultCallback;
    using Kind = OrvAdOverlay::Kind;

    explicit OrvSdk(Engine::Runtime& runtime);
    ~OrvSdk() override;
    OrvSdk(const OrvSdk&) = delete;
    OrvSdk& operator=(const OrvSdk&) = delete;

    static OrvSdk& Current();

    // ---- settings: the shipped file on first use; an override (--ads) lies over whichever applies ----
    const OrvSettings& Settings();
    // Replaces the settings (and reseeds); loads already under way keep their start.
    void SetSettings(OrvSettings settings);
    void SetOverride(const OrvOverride& override);

    // ---- adverts by placement ----
    bool IsReady(const std::string& place);
    void Show(const std::string& place, Kind kind, ResultCallback onResult);
    // The advert on screen, or none.
    OrvAdOverlay* Showing() const { return m_showing.Get(); }

    // The banner strip, and adverts inside screen rectangles (pixels, origin bottom left); each
    // appears once its placement is loaded.
    void ShowBanner();
    void HideBanner();
    void OpenInRect(const std::string& place, const Engine::Screen::Rect& rect);
    void CloseRect(const std::string& place);
    // The rectangle of `place` on screen (the banner's is "banner"), or none.
    OrvAdRectangle* Rectangle(const std::string& place) const;

    // ---- statistics ----
    void LevelStart(const std::string& level);
    void LevelFinish(const std::string& level, const std::string& extra);
    void LevelFail(const std::string& level, const std::string& extra);
    // `label` none: the event has no label.
    void CustomEvent(const std::string& eventId, const std::optional<std::string>& label);
    std::filesystem::path StatisticsFile();
    void SetTimeSource(JsonLinesLog::TimeSource now);

    // ---- core and store layer ----
    const std::string& Channel() { return Settings().channel; }
    void OpenPrivacy();
    void OpenUserAgreement();
    void ShowMoreGamesCenter();
    bool IsSupportExit() { return Settings().storeExitDialog; }
    // The store's own exit dialog; the stand-in quits at once.
    void OpenExit();

private:
    struct Slot {
        double loadStartedAt = 0;
        bool loaded = false;
        bool showing = false;
    };
    struct RectRequest {
        std::optional<Engine::Screen::Rect> rect;
        Engine::Handle<OrvAdRectangle> shown;
    };

    double Now() const;
    Slot& SlotOf(const std::string& place);
    // Runs the loads that are due by now.
    void Advance(const std::string& place, Slot& slot);
    void Ended(const std::string& place);
    void UpdateRectangles();
    void OpenUrl(const std::string& what, const std::string& url);
    JsonLinesLog& Statistics();

    Engine::Runtime& m_runtime;
    int m_hookId = 0;
    double m_startedAt = 0;
    std::optional<OrvSettings> m_settings;
    std::optional<OrvOverride> m_override;
    std::mt19937 m_random;
    std::map<std::string, Slot> m_slots;
    std::map<std::string, RectRequest> m_rects;
    Engine::Handle<OrvAdOverlay> m_showing;
    std::unique_ptr<JsonLinesLog> m_statistics;
    JsonLinesLog::TimeSource m_timeSource;
};

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// How the local ad layer behaves, from content/sdk/orv_settings.json. A file that is missing or
// damaged is named in an error and the layer falls back to Defaults(): every advert ready at once.
struct OrvSettings {
    struct Placement {
        // 0 … 1: the chance that one load brings an advert.
        double fillRate = 1.0;
        // Seconds from the start of a load to its outcome (wall-clock time).
        double loadDelaySeconds = 0.0;
    };

    static constexpr const char* kPath = "sdk/orv_settings";

    Placement defaults;
    std::map<std::string, Placement> placements;
    // 0 … 1: the chance that a ready advert fails to play.
    double failRate = 0.0;
    // Until a rewarded advert may be skipped, and how long an interstitial stays.
    double rewardedSeconds = 5.0;
    double interstitialSeconds = 3.0;
    std::uint32_t seed = 1;
    // The distribution channel this build reports.
    std::string channel = "local";
    std::string privacyUrl;
    std::string userAgreementUrl;
    std::string moreGamesUrl;
    // Whether the store channel brings its own exit dialog.
    bool storeExitDialog = false;

    const Placement& For(const std::string& place) const;

    static OrvSettings Defaults() { return {}; }
    // The shipped file; Defaults() with an error naming the file and the fault when it is unusable.
    static OrvSettings Load(const std::string& path = kPath);
};

// `--ads fill=F,delay=S` or `--ads none`: replaces the fill rate and load delay of every placement.
struct OrvOverride {
    std::optional<double> fillRate;
    std::optional<double> loadDelaySeconds;

    // Parses the text after --ads; nullopt with `error` naming what is wrong.
    static std::optional<OrvOverride> Parse(const std::string& text, std::string& error);
    void ApplyTo(OrvSettings& settings) const;
};

/*
 * Reads the ad layer's settings from a JSON asset and the command-line override from text, and
 * checks both against the same ranges. Load resolves the path, loads the document and passes it to
 * Read, which fills a settings object starting from the built-in defaults. The file's own
 * top-level fill rate and delay then serve as defaults for its placements. An override is parsed
 * separately and written over finished settings by ApplyTo, so it must be applied again whenever
 * the settings are replaced.
 */
#include "sdk/OrvSettings.h"

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* kFallBack = "; every advert is ready at once instead";

double Fraction(const Engine::JsonReader& reader, std::string_view name, double fallback) {
    const auto field = reader.Optional(name);
    if (!field) return fallback;
    const double value = field->Double();
    if (value < 0.0 || value > 1.0) field->Fail("a number from 0 to 1");
    return value;
}

double Seconds(const Engine::JsonReader& reader, std::string_view name, double fallback) {
    const auto field = reader.Optional(name);
    if (!field) return fallback;
    const double value = field->Double();
    // Written as a negated range so that a NaN, for which both comparisons are false, is caught as
    // well.
    if (!(value >= 0.0 && value <= 3600.0)) field->Fail("seconds from 0 to 3600");
    return value;
}

// A key nobody reads is most likely a misspelt one: say so rather than ignore it.
void OnlyKnownKeys(const Engine::JsonReader& reader, const std::set<std::string>& known) {
    for (const std::string& key : reader.Keys()) {
        if (!known.count(key)) reader.Field(key).Error("unknown setting \"" + key + "\"");
    }
}

OrvSettings::Placement ReadPlacement(const Engine::JsonReader& reader,
                                     const OrvSettings::Placement& fallback) {
    OnlyKnownKeys(reader, {"fillRate", "loadDelaySeconds"});
    return {Fraction(reader, "fillRate", fallback.fillRate),
            Seconds(reader, "loadDelaySeconds", fallback.loadDelaySeconds)};
}

OrvSettings Read(const Engine::JsonReader& root) {
    OnlyKnownKeys(root, {"fillRate", "loadDelaySeconds", "placements", "failRate", "rewardedSeconds",
                         "interstitialSeconds", "seed", "channel", "privacyUrl", "userAgreementUrl",
                         "moreGamesUrl", "storeExitDialog"});
    OrvSettings s;
    // Must come before the placements, which inherit from it. With a top-level fillRate of 0.5, a
    // placement that gives only a loadDelaySeconds of 10 ends up with 0.5 and 10.
    s.defaults = {Fraction(root, "fillRate", s.defaults.fillRate),
                  Seconds(root, "loadDelaySeconds", s.defaults.loadDelaySeconds)};
    if (const auto placements = root.Optional("placements")) {
        for (const std::string& place : placements->Keys()) {
            s.placements[place] = ReadPlacement(placements->Field(place), s.defaults);
        }
    }
    s.failRate = Fraction(root, "failRate", s.failRate);
    s.rewardedSeconds = Seconds(root, "rewardedSeconds", s.rewardedSeconds);
    s.interstitialSeconds = Seconds(root, "interstitialSeconds", s.interstitialSeconds);
    if (const auto seed = root.Optional("seed")) {
        const int value = seed->Int();
        // Tested before the cast, which would turn -1 into 4294967295.
        if (value < 0) seed->Fail("a whole number of 0 or more");
        s.seed = static_cast<std::uint32_t>(value);
    }
    s.channel = root.Get("channel", s.channel.c_str());
    s.privacyUrl = root.Get("privacyUrl", "");
    s.userAgreementUrl = root.Get("userAgreementUrl", "");
    s.moreGamesUrl = root.Get("moreGamesUrl", "");
    s.storeExitDialog = root.Get<bool>("storeExitDialog", false);
    return s;
}

}  // namespace

const OrvSettings::Placement& OrvSettings::For(const std::string& place) const {
    const auto it = placements.find(place);
    // The reference points into this object, so it must not be kept after the settings are
    // replaced.
    return it == placements.end() ? defaults : it->second;
}

OrvSettings OrvSettings::Load(const std::string& path) {
    const auto normalized = Engine::NormalizeAssetPath(path);
    if (!normalized) {
        Engine::Log::Error("Ad settings path \"" + path + "\" is not an asset path" + kFallBack);
        return Defaults();
    }
    Engine::AssetStore& store = Engine::Assets::Store();
    const std::string file = store.DisplayName(*normalized);
    // Checked apart from the parsing below, so that a missing file and a malformed one give
    // different messages.
    if (!store.Exists(*normalized)) {
        Engine::Log::Error("Ad settings " + file + " not found" + kFallBack);
        return Defaults();
    }
    const auto document = store.LoadJson(*normalized);
    if (!document) {
        Engine::Log::Error("Ad settings " + file + " is not valid JSON" + kFallBack);
        return Defaults();
    }
    // Read fills a local object, so an AssetError part way through discards all values read so
    // far, and the caller gets plain defaults rather than a mixture.
    try {
        const Engine::JsonReader root(*document, file);
        root.Keys();
        return Read(root);
    } catch (const Engine::AssetError& e) {
        Engine::Log::Error(std::string("Ad settings ") + e.what() + kFallBack);
        return Defaults();
    }
}

std::optional<OrvOverride> OrvOverride::Parse(const std::string& text, std::string& error) {
    OrvOverride result;
    // Sets only the fill rate: no load brings an advert, and the delays stay as the settings have
    // them.
    if (text == "none") {
        result.fillRate = 0.0;
        return result;
    }
    const std::string usage = "--ads takes fill=F,delay=S (F from 0 to 1, S seconds) or none";
    // The loop below would find no items in an empty text and return an override that changes
    // nothing, so it is refused here.
    if (text.empty()) {
        error = usage;
        return std::nullopt;
    }
    std::stringstream items(text);
    std::string item;
    // Takes the items one by one: "fill=0.5,delay=2" sets both fields. If a key is repeated the
    // last one wins, and one bad item rejects the whole text.
    while (std::getline(items, item, ',')) {
        const auto eq = item.find('=');
        // Without an equals sign the whole item becomes the key and the value stays empty, so it
        // fails the number test and is reported.
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old value
        // would spoil the test. The check on end refuses trailing characters: "0.5x" stops at the
        // x.
        errno = 0;
        const double number = value.empty() ? 0.0 : std::strtod(value.c_str(), &end);
        const bool isNumber = !value.empty() && errno == 0 && end && *end == '\0';
        if (key == "fill" && isNumber && number >= 0.0 && number <= 1.0) {
            result.fillRate = number;
        } else if (key == "delay" && isNumber && number >= 0.0 && number <= 3600.0) {
            result.loadDelaySeconds = number;
        } else {
            error = usage + ", got '" + item + "'";
            return std::nullopt;
        }
    }
    return result;
}

void OrvOverride::ApplyTo(OrvSettings& settings) const {
    auto apply = [this](OrvSettings::Placement& p) {
        if (fillRate) p.fillRate = *fillRate;
        if (loadDelaySeconds) p.loadDelaySeconds = *loadDelaySeconds;
    };
    // Listed placements need the change as well as the defaults, because For prefers a placement's
    // own entry. A field the override leaves unset keeps its value.
    apply(settings.defaults);
    for (auto& [place, p] : settings.placements) apply(p);
}

// The ad layer's settings: the settings file (content/sdk/orv_settings.json) and the text after
// the --ads option, each read as the game reads it, then asked for a placement.
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/OrvSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::Setup();
    static const Engine::Testing::ContentFolder content;
    const std::string_view text = FuzzSupport::Text(data, size);
    content.Write("sdk/orv_settings.json", text);

    Engine::Runtime rt;
    Engine::Assets::SetContentRoot(content.Root());
    OrvSettings settings = OrvSettings::Load(OrvSettings::kPath);
    std::string error;
    if (const auto override = OrvOverride::Parse(std::string(text), error)) override->ApplyTo(settings);
    const OrvSettings::Placement& placement = settings.For("reward_video");
    // Whatever the file said, what the layer runs on stays in range.
    if (!(placement.fillRate >= 0 && placement.fillRate <= 1) || !(placement.loadDelaySeconds >= 0) ||
        !(settings.failRate >= 0 && settings.failRate <= 1))
        __builtin_trap();
    return 0;
}

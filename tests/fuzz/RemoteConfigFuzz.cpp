// The publisher's remote configuration file, read by the SDK stand-in when it has started, as the
// game reads it: the "game_settings" object into the game's parameters.
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/Brisko.h"
#include "sdk/BriskoSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::Setup();
    static const Engine::Testing::ContentFolder content;
    content.Write("sdk/remote_config.json", FuzzSupport::Text(data, size));

    Engine::Runtime rt;
    Engine::Assets::SetContentRoot(content.Root());
    BriskoSdk::Current().SetStartupFrames(1);
    Brisko::init(BriskoConfig{});
    for (int frame = 0; frame < 3 && !Brisko::isInitialized(); ++frame) rt.Step(1 / 60.0f);
    if (!Brisko::isInitialized()) __builtin_trap();  // a bad file must not hold up the start
    const BriskoGameConfig& config = Brisko::gameConfig();
    (void)config.firstItemPrice;
    (void)config.TypeVersion();
    return 0;
}

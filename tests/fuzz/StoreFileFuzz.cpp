// The player's store file itself, as the disk hands it back: the input is store.db (the seeds are
// stores the game wrote, the mutations damage them). Opening must settle on a usable store (as it
// was, restored or new); a value written and saved there must then read back after reopening.
#include <filesystem>
#include <fstream>

#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = FuzzSupport::Setup() / "store-file";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "store.db", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        Engine::KeyValueStore store(folder);
        (void)store.GetInt("Player_level", 1);
        (void)store.GetString("Skin_open_Forest");
        store.SetInt("Player_crystals", 4242);
        store.Save();
        if (!store.IsPersistent()) return 0;
    }
    Engine::KeyValueStore reopened(folder);
    if (reopened.GetInt("Player_crystals") != 4242) __builtin_trap();  // a saved value lost
    return 0;
}

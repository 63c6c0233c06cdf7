#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/events/Subscription.h"
#include "engine/store/KeyValueStore.h"

namespace Engine {

// The runtime's persistent key-value store, opened on first use in the data folder
// (POPFOLD_DATA_DIR, else the folder set with SetFolder, else the user's data folder), and
// flushed when the application pauses or quits.
class Store final : public RuntimeModule {
public:
    explicit Store(Runtime& runtime);
    ~Store() override;

    static Store& Get() { return Runtime::Current().Module<Store>(); }

    // Where the store lives unless POPFOLD_DATA_DIR says otherwise; only before first use.
    void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    static std::filesystem::path UserDataFolder();
    // The folder the store lives in (POPFOLD_DATA_DIR when set), for other files of the player's.
    std::filesystem::path DataFolder() const;

    KeyValueStore& Values();

    int GetInt(const std::string& key, int def = 0) { return Values().GetInt(key, def); }
    float GetFloat(const std::string& key, float def = 0) { return Values().GetFloat(key, def); }
    std::string GetString(const std::string& key, std::string def = "") {
        return Values().GetString(key, std::move(def));
    }
    void SetInt(const std::string& key, int value) { Values().SetInt(key, value); }
    void SetFloat(const std::string& key, float value) { Values().SetFloat(key, value); }
    void SetString(const std::string& key, const std::string& value) { Values().SetString(key, value); }
    bool HasKey(const std::string& key) { return Values().HasKey(key); }
    void DeleteKey(const std::string& key) { Values().DeleteKey(key); }
    void Save() { Values().Save(); }
    // See KeyValueStore::SetLogCommits: every write and deletion from now on (what opening itself
    // repairs is logged as warnings, not as commits).
    void SetLogCommits(bool on);
    // The store's changes on disk so far (0 before first use); see KeyValueStore::DiskRevision.
    std::uint64_t DiskRevision() const { return m_store ? m_store->DiskRevision() : 0; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<KeyValueStore> m_store;
    bool m_logCommits = false;
    Subscription m_onPause;
    Subscription m_onQuit;
};

}  // namespace Engine

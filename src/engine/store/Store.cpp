/*
 * Creates the KeyValueStore on the first Values() call and saves it on pause, on quitting and on
 * destruction; until that call there is nothing to save.
 */
#include "engine/store/Store.h"

#include <cstdlib>

#include "engine/app/Application.h"

namespace Engine {

Store::Store(Runtime& runtime) : m_folder(UserDataFolder()) {
    Application& app = runtime.Module<Application>();
    m_onPause = app.OnPause.Subscribe([this](bool paused) {
        if (paused && m_store) m_store->Save();
    });
    m_onQuit = app.OnQuitting.Subscribe([this] {
        if (m_store) m_store->Save();
    });
}

Store::~Store() {
    if (m_store) m_store->Save();
}

std::filesystem::path Store::UserDataFolder() {
    // An empty variable counts as unset: XDG_DATA_HOME="" with HOME=/home/a gives
    // /home/a/.local/share/popfold.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "popfold";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "popfold";
    }
    return std::filesystem::temp_directory_path() / "popfold";
}

std::filesystem::path Store::DataFolder() const {
    return KeyValueStore::DefaultFolder(m_folder);
}

KeyValueStore& Store::Values() {
    if (!m_store) {
        m_store = std::make_unique<KeyValueStore>(DataFolder());
        // SetLogCommits() may have run before the store existed; without this its setting would
        // never reach the new store.
        m_store->SetLogCommits(m_logCommits);
    }
    return *m_store;
}

void Store::SetLogCommits(bool on) {
    m_logCommits = on;
    if (m_store) m_store->SetLogCommits(on);
}

}  // namespace Engine

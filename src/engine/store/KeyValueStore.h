#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/store/SqliteHandles.h"

namespace Engine {

// The player's persistent values (progress, coins, settings): ints, floats and strings by
// case-sensitive key. Reads are served from memory; every write is committed to SQLite (WAL) as it
// is made, so a crash or kill never loses a completed write. Save() additionally forces the data to
// disk and refreshes a backup copy that a damaged store file is restored from on the next open.
// Main thread only.
class KeyValueStore {
public:
    // Opens (creating if needed) folder/"store.db". Never fails: a damaged file is moved aside and
    // replaced by the backup or an empty store; if nothing on disk is usable the values live in
    // memory for this session. Problems are reported through Log::Error.
    explicit KeyValueStore(std::filesystem::path folder);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // POPFOLD_DATA_DIR when set and non-empty (tests, side-by-side installs), else settingFolder.
    static std::filesystem::path DefaultFolder(const std::filesystem::path& settingFolder);

    // A missing key, or one holding another type, reads as the given default.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, std::string def = "") const;

    // Setting a key that holds another type replaces it.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Makes every write so far durable (WAL checkpoint) and refreshes store.db.bak.
    void Save();

    const std::filesystem::path& FilePath() const { return m_path; }
    // False when the store fell back to memory only; its values are then lost at exit.
    bool IsPersistent() const { return m_persistent; }

private:
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::unordered_map<std::string, Value>;
    struct OpenResult;

    void Open();
    OpenResult TryOpen(const std::filesystem::path& file);
    static int LoadValues(sqlite3* db, ValueMap& values, int& skipped, std::string& error);
    bool RestoreBackup(const std::filesystem::path& backup);
    std::filesystem::path MoveAside();
    void UseMemoryOnly();
    void Put(const std::string& key, Value value);
    bool RefreshBackup(std::string& error);

    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    bool m_persistent = false;
    ValueMap m_values;
    // Declared before the statements so it is closed after they are finalized.
    SqliteDb m_db;
    SqliteStatement m_upsert;
    SqliteStatement m_delete;
    SqliteStatement m_deleteAll;
};

}  // namespace Engine

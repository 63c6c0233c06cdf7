#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_backup;

namespace Engine {

// Owning handles for the SQLite C API, so a failed open or an early return never leaks a connection.
// The deleters live in the .cpp to keep <sqlite3.h> out of the engine's public headers.
struct SqliteCloser {
    void operator()(sqlite3* db) const;
};

struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

struct SqliteBackupFinisher {
    void operator()(sqlite3_backup* backup) const;
};

using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;
using SqliteBackup = std::unique_ptr<sqlite3_backup, SqliteBackupFinisher>;

}  // namespace Engine

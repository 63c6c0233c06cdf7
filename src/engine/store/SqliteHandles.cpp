#include "engine/store/SqliteHandles.h"

#include <sqlite3.h>

namespace Engine {

// close_v2 rather than close: if a statement somehow outlives its connection, the connection
// lingers until that statement is finalized instead of failing with SQLITE_BUSY.
void SqliteCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void SqliteBackupFinisher::operator()(sqlite3_backup* backup) const {
    sqlite3_backup_finish(backup);
}

}  // namespace Engine

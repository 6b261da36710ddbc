#pragma once

// The course database's schema, in one place: its tables, the rules every
// row keeps (the same limits the program holds its values to), and the
// steps from each earlier version to this one.
#include "sqlite/sqlite.h"

namespace corvanta::store {

inline constexpr int kSchemaVersion = 3;

// Brings a database of version `from` (0: new) to kSchemaVersion, inside
// the caller's transaction.
void UpgradeSchema(sqlite::Database& db, int from);

// How the store sets up each connection: WAL, so that a reader never waits
// for a writer and a save that has returned survives a power cut
// (synchronous FULL), and a wait for another program's save rather than a
// failure.
void SetUpConnection(sqlite::Database& db);

}  // namespace corvanta::store

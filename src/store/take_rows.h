#pragma once

// The takes' rows: each take's record (sound/takes/take.h), read, added and
// removed. A row whose file name the program could not have given is read
// with its name (the list shows it as missing) and never opened.
#include <cstdint>
#include <vector>

#include "sqlite/sqlite.h"
#include "takes/take.h"

namespace corvanta::store {

// Every take of the course, oldest first.
std::vector<takes::Take> ReadTakes(sqlite::Database& db);
// Its id; throws when the row is refused (a section with 50 takes).
std::int64_t InsertTake(sqlite::Database& db, const takes::Take& take);
void DeleteTake(sqlite::Database& db, std::int64_t id);

}  // namespace corvanta::store

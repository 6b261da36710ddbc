#pragma once

// The search's index file: its tables and the one version of them. It is a
// cache of the course's pages: whatever is not this version's (damaged, of
// another version, or folded by other tables than the platform's now) is
// made anew, never upgraded.
#include <memory>
#include <string>

#include "sqlite/sqlite.h"

namespace corvanta::search {

inline constexpr int kIndexVersion = 2;

// The index at `path`, made when missing and made anew when it is not
// this version's; "" for one in memory. Throws Error when it can be
// neither read nor made.
std::unique_ptr<sqlite::Database> OpenIndex(const std::string& path);

// Removes the index's file at `path` and SQLite's logs beside it.
void RemoveIndex(const std::string& path);

}  // namespace corvanta::search

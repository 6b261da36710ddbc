#pragma once

#include <string>

namespace corvanta::store {

// Moves `file` out of the way under the first free name for a copy set
// aside beside it (".bad", then ".2.bad", ...), with its write-ahead log
// ("-wal") beside the copy, so that SQLite can open the copy as it was:
// that name, or "" when it could not be moved (`why`). Nothing is ever
// replaced: the earlier copies stay.
std::string SetAside(const std::string& file, std::string& why);

}  // namespace corvanta::store

#pragma once

// Moving in: what earlier versions of the program kept of a course in
// files of their own beside the database (store/old_files.h) is taken into
// a new database in the transaction that makes it; the files are then
// renamed "….imported", never deleted. A file that cannot be read is set
// aside as ".bad", one that a later version wrote is left as it is, and
// the rest is taken in all the same.
#include <functional>
#include <string>
#include <vector>

#include "sqlite/sqlite.h"

namespace corvanta::store {

// Whether any such file of the course is in `folder`.
bool HasOldFiles(const std::string& folder, const std::string& courseRealPath);

// Takes them in, inside the caller's transaction: the files taken in, to be
// marked once it is committed.
std::vector<std::string> ImportOldFiles(sqlite::Database& db, const std::string& folder,
                                        const std::string& courseRealPath,
                                        const std::function<void(const std::string&)>& warn);
void MarkImported(const std::vector<std::string>& files,
                  const std::function<void(const std::string&)>& warn);

}  // namespace corvanta::store

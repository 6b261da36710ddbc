#pragma once

// The takes' folder, beside the course's database ("course-<hash>.sqlite"
// has "course-<hash>-takes"), and each take's file in it.
#include <string>

#include "takes/take.h"

namespace corvanta::takes {

std::string TakesFolderFor(const std::string& databaseFile);

// The take's file; "" for a name the program could not have given (a
// database written by hand), which is never opened.
std::string TakePath(const std::string& folder, const Take& take);

enum class FileState { kThere, kMissing, kDamaged };
// Whether the take's file is there as it was recorded: a WAV file of the
// size its record tells.
FileState StateOf(const std::string& folder, const Take& take);

// Removes the take's file; a file already gone is no failure. "" when
// done, or the reason.
std::string RemoveTakeFile(const std::string& folder, const Take& take);

}  // namespace corvanta::takes

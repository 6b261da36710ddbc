/*
 * Moves a course's old progress file and practice log into its database. ImportOldFiles runs
 * inside the caller's transaction and handles the two files one after the other, so damage in one
 * does not keep the other out. It returns the paths whose contents it has written, and
 * MarkImported renames those once the transaction is committed. Trouble with a file itself goes to
 * warn and does not stop the import.
 */
#include "store/import.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "store/old_files.h"
#include "store/set_aside.h"
#include "store/tables.h"

namespace corvanta::store {
namespace {

// Whatever has the name counts, a folder too, so HasOldFiles can say yes to something that cannot
// then be read.
bool Exists(const std::string& path) {
  return platform::KindOf(path) != platform::EntryKind::kMissing;
}

std::string In(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// The reading's damage told, and the file set aside: what cannot be read
// is the student's still, beside the database.
void SetAsideDamaged(const std::string& file, const std::string& what, const std::string& damage,
                     const std::function<void(const std::string&)>& warn) {
  std::string why;
  // SetAside gives the new path, or an empty string with the reason in why; the message below
  // turns on which it was.
  const std::string aside = SetAside(file, why);
  warn("The " + what + " " + file + " is damaged (" + damage + ")" +
       (!aside.empty() ? ": it is set aside as " + aside
                       : " and cannot be set aside (" + why + ")") +
       ", and is not taken in");
}

}  // namespace

bool HasOldFiles(const std::string& folder, const std::string& courseRealPath) {
  return Exists(In(folder, OldProgressFileName(courseRealPath))) ||
         Exists(In(folder, OldLogFileName(courseRealPath)));
}

std::vector<std::string> ImportOldFiles(sqlite::Database& db, const std::string& folder,
                                        const std::string& courseRealPath,
                                        const std::function<void(const std::string&)>& warn) {
  std::vector<std::string> imported;
  const std::string progressFile = In(folder, OldProgressFileName(courseRealPath));
  if (Exists(progressFile)) {
    const ProgressReading reading = ReadProgressFile(progressFile, courseRealPath);
    // Asked before the missing progress below: a newer file has no progress either, and would
    // otherwise be renamed as damaged.
    if (reading.newer) {
      warn("The progress file " + progressFile +
           " was written by a newer version of Corvanta Courseware: it is left as it is");
    } else if (!reading.progress) {
      SetAsideDamaged(progressFile, "progress file", reading.damage, warn);
    } else {
      // (A key no lesson can have is no lesson's.)
      for (const auto& [key, lesson] : reading.progress->lessons) {
        if (IsLessonKey(key)) WriteLessonChange(db, key, LessonProgress{}, AsKept(lesson));
      }
      if (IsLessonKey(reading.progress->lastPlayed)) {
        WriteLastPlayed(db, reading.progress->lastPlayed);
      }
      imported.push_back(progressFile);
    }
  }
  const std::string logFile = In(folder, OldLogFileName(courseRealPath));
  if (Exists(logFile)) {
    const LogReading reading = ReadLogFile(logFile, courseRealPath);
    if (reading.newer) {
      warn("The practice log " + logFile +
           " was written by a newer version of Corvanta Courseware: it is left as it is");
    } else if (!reading.log) {
      SetAsideDamaged(logFile, "practice log", reading.damage, warn);
    } else {
      AddToLog(db, *reading.log);
      imported.push_back(logFile);
    }
  }
  // A newer or damaged file is not in this list, so MarkImported leaves it alone.
  return imported;
}

void MarkImported(const std::vector<std::string>& files,
                  const std::function<void(const std::string&)>& warn) {
  for (const std::string& file : files) {
    // The rows are committed by now, so a failed rename is only told, and the loop goes on with
    // the next file.
    const std::string failed = platform::RenameFile(file, file + ".imported");
    if (!failed.empty()) warn("What " + file + " kept is taken in, but " + failed);
  }
}

}  // namespace corvanta::store

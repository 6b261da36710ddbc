#include "store/set_aside.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/paths.h"

namespace corvanta::store {
namespace {

// Copies set aside beside the file, at most: one past that is not made.
constexpr int kMostSetAside = 1000;

bool Missing(const std::string& path) {
  return platform::KindOf(path) == platform::EntryKind::kMissing;
}

}  // namespace

std::string SetAside(const std::string& file, std::string& why) {
  std::string aside;
  for (int n = 1;; ++n) {
    if (n > kMostSetAside) {
      why = "there are " + std::to_string(kMostSetAside) + " copies set aside already";
      return {};
    }
    aside = n == 1 ? file + ".bad" : file + "." + std::to_string(n) + ".bad";
    if (Missing(aside) && Missing(aside + "-wal")) break;
  }
  why = platform::RenameFile(file, aside);
  if (!why.empty()) return {};
  if (!Missing(file + "-wal")) platform::RenameFile(file + "-wal", aside + "-wal");
  // The shared memory index is rebuilt from the log by whoever opens it.
  platform::RemoveFile(file + "-shm");
  return aside;
}

}  // namespace corvanta::store

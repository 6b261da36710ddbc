#include "platform/paths.h"

namespace corvanta::platform {

bool PathExists(std::string_view path) { return RealFileSystem().Exists(path); }

std::string ExpandPath(std::string_view path) { return RealFileSystem().Expand(path); }

}  // namespace corvanta::platform

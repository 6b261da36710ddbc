#pragma once

#include <string>
#include <string_view>

namespace corvanta {

// A file: URL for an absolute native path. Everything but unreserved
// characters and the separators is percent-encoded (blanks, '#', '%', '?',
// and every byte of a non-ASCII character), so the page view loads exactly
// the file the path names.
std::string FileUrlFromPath(std::string_view absolutePath);

}  // namespace corvanta

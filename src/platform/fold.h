#pragma once

// Text as search compares it: case-blind and accent-blind, so that "etude"
// finds "Étude". The platform's own Unicode tables do it (GLib on Linux, the
// Windows API on Windows): decomposed, without its combining marks, in
// small letters (GLib folds a little further: "ß" as "ss").
#include <string>
#include <string_view>

namespace corvanta::platform {

// `utf8` folded; text that is not UTF-8 folds to what GLib or Windows make
// of it (never more than a few times longer).
std::string Fold(std::string_view utf8);

// The platform's part of it, a file for each: a run of text beyond ASCII
// folded by the tables.
std::string FoldBeyondAscii(std::string_view utf8);

}  // namespace corvanta::platform

#pragma once

#include <string>
#include <string_view>

namespace corvanta {

// A file: URL for an absolute path in any of the forms a platform produces:
// "/home/..." (POSIX), "C:\..." (a Windows drive) and "\\server\share\..."
// (a Windows network share), with or without the "\\?\" prefix of long
// Windows paths. Everything but unreserved characters and the separators is
// percent-encoded (blanks, '#', '%', '?', and every byte of a non-ASCII
// character), so the page view loads exactly the file the path names.
// Gives "" for a path that is not absolute.
std::string FileUrlFromPath(std::string_view absolutePath);

// The path a file: URL names, as FileUrlFromPath would have written it:
// "/home/..." for a POSIX path, "C:\..." for a drive, "\\server\..." for a
// host; its query and fragment are no part of it. "" for any other URL.
std::string PathFromFileUrl(std::string_view url);

// '%' and two hex digits become the byte they stand for; everything else,
// a '%' without two hex digits after it too, stays as it is.
std::string PercentDecoded(std::string_view text);

// Whether two URLs name the same page, as a page view reports back the page
// it was sent to: percent-escapes, whichever characters an engine chooses to
// escape and in whichever hex case, compare as the bytes they stand for, the
// scheme's letter case does not count, and a fragment (a place in the page)
// is no part of the page.
bool SamePage(std::string_view a, std::string_view b);

// The address that `reference` (as a page writes it in an attribute)
// names, read against the address of the page (`base`, a URL with a
// scheme), as an engine reads it: a reference with a scheme stands alone,
// one from "/" takes the base's scheme and host, any other the base's
// folder; "." and ".." segments resolved, the fragment kept. "" for a
// reference to another host ("//host/...") and for a base without a
// scheme.
std::string ResolvedAddress(std::string_view base, std::string_view reference);

}  // namespace corvanta

/*
 * Converts between file paths and file URLs, compares page addresses and resolves a link against
 * the page it stands on. It works on the text alone: the disk is not asked, and Windows paths are
 * known by their shape. Input that has no conversion gives an empty string. PathFromFileUrl and
 * SamePage decode escapes through PercentDecoded, while ResolvedAddress leaves them in place, so
 * its result is still an address.
 */
#include "core/file_url.h"

#include <algorithm>
#include <vector>

namespace corvanta {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Appends `part` percent-encoded; `windowsSeparators` turns '\' into '/'.
void AppendEncoded(std::string& url, std::string_view part, bool windowsSeparators) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : part) {
    // Unsigned, because a byte above 0x7F could be negative as a char and b >> 4 would then be no
    // valid index. Bytes are encoded one by one: é in UTF-8 becomes %C3%A9.
    const auto b = static_cast<unsigned char>(c);
    if (windowsSeparators && c == '\\') {
      url += '/';
    } else if (IsLetter(c) || (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
               b == '~' || b == '/') {
      url += c;
    } else {
      // A colon ends up here too, which is why the caller writes the drive's colon itself. Without
      // windowsSeparators a backslash is part of a name and becomes %5C.
      url += '%';
      url += kHex[b >> 4];
      url += kHex[b & 0x0F];
    }
  }
}

bool IsDrivePath(std::string_view p) {
  return p.size() >= 3 && IsLetter(p[0]) && p[1] == ':' && (p[2] == '\\' || p[2] == '/');
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string FileUrlFromPath(std::string_view path) {
  // The long-path prefix only lifts a length limit; the URL is the same.
  if (path.starts_with("\\\\?\\")) {
    path.remove_prefix(4);
    if (path.size() > 4 && (path.starts_with("UNC\\") || path.starts_with("unc\\"))) {
      path.remove_prefix(4);
      // \\?\UNC\server\share is the long form of \\server\share, so the two backslashes are put
      // back and the plain path is converted.
      std::string unc = "\\\\";
      unc += path;
      return FileUrlFromPath(unc);
    }
    return IsDrivePath(path) ? FileUrlFromPath(path) : std::string();
  }
  std::string url = "file://";
  if (IsDrivePath(path)) {
    url += '/';
    url += path[0];
    url += ':';
    AppendEncoded(url, path.substr(2), true);
    return url;
  }
  // At least one of the two separators must be a backslash. //server/x, with slashes alone, is
  // taken as an absolute path further down.
  if (path.size() > 2 && IsSep(path[0]) && IsSep(path[1]) && !IsSep(path[2]) &&
      (path[0] == '\\' || path[1] == '\\')) {
    // \\server\share\...: the server is the URL's host.
    path.remove_prefix(2);
    const std::size_t end = path.find_first_of("\\/");
    // A server with no separator after it names no file.
    if (end == 0 || end == std::string_view::npos) return {};
    AppendEncoded(url, path.substr(0, end), true);
    AppendEncoded(url, path.substr(end), true);
    return url;
  }
  if (!path.empty() && path.front() == '/') {
    AppendEncoded(url, path, false);
    return url;
  }
  return {};
}

std::string PathFromFileUrl(std::string_view url) {
  // The scheme may be in capitals: bit 0x20 makes a capital small and leaves a small letter alone.
  if (url.size() < 7 || !std::equal(url.begin(), url.begin() + 7, "file://", [](char a, char b) {
        return (IsLetter(a) ? static_cast<char>(a | 0x20) : a) == b;
      })) {
    return {};
  }
  url.remove_prefix(7);
  url = url.substr(0, std::min(url.find('?'), url.find('#')));
  const std::size_t slash = url.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view host = url.substr(0, slash);
  std::string path = PercentDecoded(url.substr(slash));
  // An escape of %00 would put a NUL in the path, where a C string ends.
  if (path.find('\0') != std::string::npos) return {};
  // The path still has its leading slash, so the drive letter is at 1: /C: and /C:/a match, /C:a
  // does not.
  const bool drive = path.size() >= 3 && IsLetter(path[1]) && path[2] == ':' &&
                     (path.size() == 3 || path[3] == '/');
  if (!host.empty() && host != "localhost") {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "\\\\" + PercentDecoded(host) + path;
  }
  if (drive) {
    path.erase(0, 1);
    std::replace(path.begin(), path.end(), '/', '\\');
  }
  return path;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without two hexadecimal digits after it the % stays as written, so "100%" comes back
    // unchanged. The result is not decoded again: %2541 gives %41.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

bool SamePage(std::string_view a, std::string_view b) {
  const auto page = [](std::string_view url) {
    url = url.substr(0, url.find('#'));
    // A scheme has no escapes; its letter case does not count.
    const std::size_t colon = url.find(':');
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    for (char& c : scheme) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme + PercentDecoded(url.substr(scheme.size()));
  };
  return page(a) == page(b);
}

namespace {

// The length of the scheme that `url` begins with ("file" in
// "file:///..."), 0 for none.
std::size_t SchemeLength(std::string_view url) {
  if (url.empty() || !IsLetter(url[0])) return 0;
  for (std::size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return i;
    // A character that no scheme can hold ends the search, so the colon in "a/b:c" is not taken
    // for one.
    if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// A path with its "." and ".." segments resolved, as engines resolve them
// (a ".." at the root stays at the root).
std::string WithoutDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  const bool absolute = path.starts_with('/');
  bool endsInFolder = false;
  // The bound is <= so that a path ending in '/' yields one more, empty segment, which marks it as
  // a folder: /a/b/../c/ keeps a and c and gives /a/c/.
  for (std::size_t at = absolute ? 1 : 0; at <= path.size();) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string_view segment = path.substr(at, slash - at);
    const bool last = slash == path.size();
    endsInFolder = false;
    if (segment == ".." || segment == "%2e%2e" || segment == "%2E%2E") {
      if (!kept.empty()) kept.pop_back();
      endsInFolder = true;
    } else if (segment == "." || segment == "%2e" || segment == "%2E") {
      endsInFolder = true;
    } else if (!last || !segment.empty()) {
      // Empty segments inside the path are kept, so /a//b stays as it is.
      kept.push_back(segment);
    } else {
      endsInFolder = true;
    }
    at = slash + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  // With nothing kept the leading slash is the whole path; another would turn /.. into //.
  if (endsInFolder && !kept.empty()) out += '/';
  return out;
}

}  // namespace

std::string ResolvedAddress(std::string_view base, std::string_view reference) {
  const std::size_t baseScheme = SchemeLength(base);
  if (baseScheme == 0) return {};
  // A page written on Windows may separate its folders with '\', which
  // engines read as '/' in a file's or a web page's address.
  std::string ref(reference);
  // The mark may be absent, which makes tail npos, hence the later minimum with the size.
  // Backslashes after the mark are data and stay.
  const std::size_t tail = std::min(ref.find('?'), ref.find('#'));
  std::replace(ref.begin(), ref.begin() + static_cast<std::ptrdiff_t>(std::min(tail, ref.size())),
               '\\', '/');
  const std::string_view rest = std::string_view(ref).substr(std::min(tail, ref.size()));
  const std::string_view refPath = std::string_view(ref).substr(0, std::min(tail, ref.size()));
  if (const std::size_t scheme = SchemeLength(ref); scheme != 0) {
    // Its own address: only its dots to resolve, after the host.
    const std::size_t hostEnd = ref.compare(scheme + 1, 2, "//") == 0
                                    ? std::min(ref.find('/', scheme + 3), refPath.size())
                                    : scheme + 1;
    return std::string(refPath.substr(0, hostEnd)) + WithoutDotSegments(refPath.substr(hostEnd)) +
           std::string(rest);
  }
  // A reference with a host but no scheme is not resolved.
  if (refPath.starts_with("//")) return {};
  // The base's parts: scheme and host, path, and the query and fragment.
  const std::size_t baseTail = std::min({base.find('?'), base.find('#'), base.size()});
  const std::size_t hostEnd = base.compare(baseScheme + 1, 2, "//") == 0
                                  ? std::min(base.find('/', baseScheme + 3), baseTail)
                                  : baseScheme + 1;
  const std::string_view origin = base.substr(0, hostEnd);
  const std::string_view basePath = base.substr(hostEnd, baseTail - hostEnd);
  if (refPath.empty()) {
    // The page itself, or a place in it.
    return std::string(base.substr(
               0, rest.starts_with('#') ? std::min(base.find('#'), base.size()) : baseTail)) +
           std::string(rest);
  }
  if (refPath.starts_with('/'))
    return std::string(origin) + WithoutDotSegments(refPath) + std::string(rest);
  const std::size_t folderEnd = basePath.rfind('/');
  const std::string folder = folderEnd == std::string_view::npos
                                 ? std::string("/")
                                 : std::string(basePath.substr(0, folderEnd + 1));
  return std::string(origin) + WithoutDotSegments(folder + std::string(refPath)) +
         std::string(rest);
}

}  // namespace corvanta

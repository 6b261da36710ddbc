#include "core/file_url.h"

namespace corvanta {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Appends `part` percent-encoded; `windowsSeparators` turns '\' into '/'.
void AppendEncoded(std::string& url, std::string_view part, bool windowsSeparators) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : part) {
    const auto b = static_cast<unsigned char>(c);
    if (windowsSeparators && c == '\\') {
      url += '/';
    } else if (IsLetter(c) || (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
               b == '~' || b == '/') {
      url += c;
    } else {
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
  if (path.size() > 2 && IsSep(path[0]) && IsSep(path[1]) && !IsSep(path[2]) &&
      (path[0] == '\\' || path[1] == '\\')) {
    // \\server\share\...: the server is the URL's host.
    path.remove_prefix(2);
    const std::size_t end = path.find_first_of("\\/");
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

}  // namespace corvanta

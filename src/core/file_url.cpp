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

std::string PageOf(std::string_view url) {
  url = url.substr(0, url.find('#'));
  std::string out;
  out.reserve(url.size());
  const std::size_t colon = url.find(':');
  for (std::size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (c == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
      c = static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
      i += 2;
    } else if (i < colon && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    out += c;
  }
  return out;
}

}  // namespace

bool SamePage(std::string_view a, std::string_view b) { return PageOf(a) == PageOf(b); }

}  // namespace corvanta

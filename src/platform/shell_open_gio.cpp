// The desktop's default applications through GIO, as GNOME, KDE and other
// freedesktop.org desktops register them (mimeapps.list and desktop entries).
#include <gio/gio.h>

#include <memory>

#include "platform/shell_open.h"

namespace corvanta::platform {
namespace {

bool HasScheme(const std::string& target) {
  // "C:\..." is no scheme; a scheme has at least two letters before ':'.
  const std::size_t colon = target.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

class GioShell final : public DesktopShell {
 public:
  OpenResult Open(const std::string& target) override {
    GError* error = nullptr;
    std::unique_ptr<GFile, decltype(&g_object_unref)> file(nullptr, g_object_unref);
    if (!target.empty() && target.front() == '/') {
      file.reset(g_file_new_for_path(target.c_str()));
      if (!g_file_query_exists(file.get(), nullptr)) return {OpenResult::Refusal::kNotFound};
    } else if (!HasScheme(target)) {
      return {OpenResult::Refusal::kNotFound};
    }

    gboolean launched = FALSE;
    if (file) {
      // The content type decides the application, as a file manager does.
      GFileInfo* info = g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                          G_FILE_QUERY_INFO_NONE, nullptr, &error);
      if (info == nullptr) return Refused(error);
      const char* type = g_file_info_get_content_type(info);
      GAppInfo* app = type ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
      g_object_unref(info);
      if (app == nullptr) return {OpenResult::Refusal::kNoApplication};
      GList files{file.get(), nullptr, nullptr};
      launched = g_app_info_launch(app, &files, nullptr, &error);
      g_object_unref(app);
    } else {
      launched = g_app_info_launch_default_for_uri(target.c_str(), nullptr, &error);
    }
    return launched ? OpenResult{} : Refused(error);
  }

 private:
  static OpenResult Refused(GError* error) {
    // GIO says "not supported" when nothing handles the type or scheme.
    OpenResult result{OpenResult::Refusal::kNoApplication};
    if (error != nullptr) {
      if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_NOT_FOUND) {
        result.refusal = OpenResult::Refusal::kNotFound;
      } else if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_PERMISSION_DENIED) {
        result.refusal = OpenResult::Refusal::kAccessDenied;
      } else if (!(error->domain == G_IO_ERROR && error->code == G_IO_ERROR_NOT_SUPPORTED)) {
        result.refusal = OpenResult::Refusal::kFailed;
      }
      g_error_free(error);
    }
    return result;
  }
};

}  // namespace

DesktopShell& TheDesktopShell() {
  static GioShell shell;
  return shell;
}

}  // namespace corvanta::platform

#include <fcntl.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <utility>

#include "forms/desktop_session.h"

namespace corvanta::forms {

bool PrepareToolkit(const char* appId) {
  g_set_prgname(appId);
  // Wayland does not let a program place its windows; XWayland does, so it
  // comes first, and Wayland serves where there is no X server.
  gdk_set_allowed_backends("x11,wayland");
  const char* x11 = g_getenv("DISPLAY");
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::optional<std::string> AskForFolder(
    const std::string& title,
    const std::function<std::optional<std::string>(const std::string&)>& refusal) {
  GtkWidget* chooser = gtk_file_chooser_dialog_new(
      title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel", GTK_RESPONSE_CANCEL,
      "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  // It opens where the program was started (the home folder, from the menu).
  gchar* here = g_get_current_dir();
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), here);
  g_free(here);
  std::optional<std::string> chosen;
  while (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (name == nullptr) continue;
    std::string folder = name;
    g_free(name);
    const std::optional<std::string> why = refusal(folder);
    if (!why || why->empty()) {
      chosen = std::move(folder);
      break;
    }
    // The chooser stays where the student was; the reason stands above it.
    GtkWidget* box =
        gtk_message_dialog_new(GTK_WINDOW(chooser), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                               GTK_BUTTONS_OK, "%s", why->c_str());
    gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(chooser)));
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
  }
  gtk_widget_destroy(chooser);
  // Let the chooser go from the screen before anything else shows.
  while (gtk_events_pending()) gtk_main_iteration();
  return chosen;
}

bool WindowsPageEngine() { return false; }

namespace {

// The write end of the pipe that carries a signal to the message loop;
// -1 until the loop takes the session's end over.
std::atomic<int> signalPipe{-1};
std::function<void()> sessionEnd;

extern "C" void SessionEnds(int) {
  const int fd = signalPipe.load();
  if (fd < 0) ::_exit(0);
  const char signalled = 1;
  // A full pipe already holds a byte that says the same.
  [[maybe_unused]] const ssize_t written = ::write(fd, &signalled, 1);
}

}  // namespace

void EndProcessOnSessionEnd() {
  struct sigaction action {};
  action.sa_handler = SessionEnds;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

void OnSessionEnd(std::function<void()> end) {
  sessionEnd = std::move(end);
  if (signalPipe.load() >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // signals still end the process
  // The loop reads the pipe between events, where it is safe to act.
  g_unix_fd_add(
      fds[0], G_IO_IN,
      [](gint fd, GIOCondition, gpointer) -> gboolean {
        char drained[16];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        if (sessionEnd) sessionEnd();
        return G_SOURCE_CONTINUE;
      },
      nullptr);
  signalPipe.store(fds[1]);
}

}  // namespace corvanta::forms

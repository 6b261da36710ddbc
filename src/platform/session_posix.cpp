/*
 * Makes SIGTERM and SIGHUP end the process through one handler.
 */
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/session.h"

namespace corvanta::platform {
namespace {

// Only async-signal-safe calls may run here; exit would run atexit handlers too.
extern "C" void EndNow(int) { ::_exit(0); }

}  // namespace

void EndProcessOnSessionEnd() {
  struct sigaction action {};
  action.sa_handler = EndNow;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace corvanta::platform

/*
 * Names threads through pthreads and reports a normal window start every time.
 */
#include <pthread.h>

#include "platform/startup.h"

namespace corvanta::platform {

StartupShow StartupShowCommand() { return StartupShow::kNormal; }

void NameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

}  // namespace corvanta::platform

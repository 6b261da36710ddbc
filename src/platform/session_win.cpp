#include "platform/session.h"

namespace corvanta::platform {

// Windows asks a program's windows whether the session may end, and the
// toolkit answers for the program from the start: nothing to set up here.
void EndProcessOnSessionEnd() {}

}  // namespace corvanta::platform

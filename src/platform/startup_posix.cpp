#include "platform/startup.h"

namespace corvanta::platform {

StartupShow StartupShowCommand() { return StartupShow::kNormal; }

}  // namespace corvanta::platform

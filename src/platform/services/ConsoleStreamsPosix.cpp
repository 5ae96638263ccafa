/*
 * Empty versions, so that callers need no check for the system.
 */
#include "platform/services/ConsoleStreams.h"

namespace biorhythm {

void showUtf8OnConsole() {}

void attachParentConsole() {}

} // namespace biorhythm

#include "platform/windows_restart.h"

#include <windows.h>

#include "platform/token_privileges.h"
#include "platform/unique_handle.h"

namespace pellucor {
namespace {

// Left enabled, not put back as EnabledPrivileges does: the restart is
// the last thing a run asks for.
bool enableShutdownPrivilege() {
  const UniqueFileHandle token = openOwnToken();
  return token && enablePrivilege(token.get(), "SeShutdownPrivilege");
}

}  // namespace

bool restartThroughExitWindows() {
  if (!enableShutdownPrivilege()) return false;
  // A planned restart for an application's maintenance, as the log says.
  return ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_MAINTENANCE |
                                       SHTDN_REASON_FLAG_PLANNED) != FALSE;
}

}  // namespace pellucor

// The NT boot loader's part of a start: read boot.ini of partition 1, show
// the menu unless the timeout is 0, and take the default or the scripted
// choice.
//
// Simplifications, on purpose: a default that names no listed entry falls
// back to the first entry; the menu is shown for any timeout other than 0
// (also with a single entry); a missing boot.ini starts Windows from
// \WINDOWS as the real loader tries to.
#pragma once

#include <string>

#include "boot_ini.h"
#include "machine_config.h"
#include "scripted_user.h"
#include "trace.h"

namespace sim {

struct LoaderDecision {
  enum class Kind {
    kWindows,         // an ARC path: Windows starts, the simulation ends
    kBootSectorFile,  // a file on partition 1 loaded as a boot sector
  };
  Kind kind = Kind::kWindows;
  BootIniEntry entry;
  std::string bootSectorPath;  // host path on partition 1, kBootSectorFile only
};

LoaderDecision runNtLoader(const MachineDir& machine, ScriptedUser& user, Trace& trace);

}  // namespace sim

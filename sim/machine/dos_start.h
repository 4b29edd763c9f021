// MS-DOS 7.1 started from the boot image: drive letters, CONFIG.SYS, then
// AUTOEXEC.BAT through the batch interpreter with the program stand-ins.
#pragma once

#include "machine_config.h"
#include "scripted_user.h"
#include "start_result.h"
#include "temp_dir.h"
#include "trace.h"

namespace sim {

// `floppy` is A: for this start and goes with it.
StartResult runDos(const MachineDir& machine, TempDir floppy, ScriptedUser& user, Trace& trace);

}  // namespace sim

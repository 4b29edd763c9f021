// Stand-in for the menu tool (WBAT 2.43) as the restore menu uses it:
//   WBAT [$W] box (COLORS) @FILE:LABEL [#N[,SECONDS]]
// It shows the box read from FILE, takes the scripted answer, and ends with
// the box's exit code: the chosen button's number, 0 for Esc, 255 for an
// error. With $W it keeps the first line of W.BAT and rewrites the rest as
// "set WBAT=<hot key>" and, when WBAT.INI sets ELvar=1, "set ?=<exit code>".
#pragma once

#include "dos/dos.h"
#include "machine/dos_machine.h"

namespace sim {

int runWbat(DosMachine& dos, ProgramContext& ctx);

}  // namespace sim

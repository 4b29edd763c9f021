// Stand-in for the imaging tool (Ghost 11.0 for DOS). A partition dump
// writes the partition into the image file (ghost_image.h) and then stays
// on screen until the user leaves the tool; a partition load replaces the
// partition's contents and, with -rb, restarts the machine. Errors are
// shown, the user acknowledges them and the tool returns.
#pragma once

#include "dos/dos.h"
#include "machine/dos_machine.h"

namespace sim {

int runGhost(DosMachine& dos, ProgramContext& ctx);

}  // namespace sim

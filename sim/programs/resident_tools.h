// Stand-ins for the drivers and resident programs the start-up scripts
// load, and for the warm restart. They change what DosMachine records.
#pragma once

#include "dos/dos.h"
#include "machine/dos_machine.h"

namespace sim {

int runSmartdrv(DosMachine& dos, ProgramContext& ctx);
// XMSDSK SIZE LETTER: [/Y]: a RAM disk, a fresh empty directory.
int runXmsdsk(DosMachine& dos, ProgramContext& ctx);
int runHdpmi32(DosMachine& dos, ProgramContext& ctx);
// NDOS: -mountall gives the NTFS partitions of disk 1 the next free
// letters in partition order, -lfn installs the long-name services; needs
// the DPMI host resident.
int runNdos(DosMachine& dos, ProgramContext& ctx);
// XMSMAN -c: unloads the file-system driver; its drives lose their letters
// and long names are gone. On a machine whose driver refuses, "Access
// denied!" and everything stays.
int runXmsman(DosMachine& dos, ProgramContext& ctx);
int runTw(DosMachine& dos, ProgramContext& ctx);
int runCtmouse(DosMachine& dos, ProgramContext& ctx);
// RESTART.COM: the warm restart, never returns.
int runRestart(DosMachine& dos, ProgramContext& ctx);

}  // namespace sim

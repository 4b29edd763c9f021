// Every program the boot image's scripts call, by the base name DOS finds
// it under, bound to this start's DosMachine.
#pragma once

#include <map>
#include <string>

#include "dos/dos.h"
#include "machine/dos_machine.h"

namespace sim {

std::map<std::string, Program> makeStandIns(DosMachine& dos);

}  // namespace sim

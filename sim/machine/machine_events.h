// How a start of the machine can end besides a restart (dos.h's
// MachineRestart): the machine sits waiting for a person the script does
// not provide.
#pragma once

#include <string>

namespace sim {

struct MachineWaits {
  std::string why;
};

}  // namespace sim

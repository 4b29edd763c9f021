// Which of the machine's drives a host path lies on: the CD-ROM that
// presses a file read-only and the NTFS driver that cannot read a
// compressed file both ask it, each about the drives it cares for.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "machine_config.h"

namespace sim {

// The first drive `wanted` accepts whose folder holds `hostPath` (the
// folder itself is not held by it), if any. Links are resolved on both
// sides, so a path reached through one still finds its drive.
std::optional<DriveEntry> driveHolding(const MachineDir& machine, const std::string& hostPath,
                                       const std::function<bool(const DriveEntry&)>& wanted);

}  // namespace sim

// A CD-ROM's files are pressed: Windows reports every file on a CD as
// read-only, and a copy made from it keeps the attribute (the shell's copy
// takes the source's attributes along), so a restore copied off a CD leaves
// a read-only image on the hard disk. What the machine puts on one of its
// CD-ROM drives is therefore made read-only, the way Wine keeps read-only
// (no write bit).
#pragma once

#include <optional>
#include <string>

#include "machine_config.h"

namespace sim {

// The CD-ROM drive whose folder holds `hostPath`, if any.
std::optional<DriveEntry> cdromHolding(const MachineDir& machine, const std::string& hostPath);

// Makes the file `hostPath` read-only when it lies on a CD-ROM drive of the
// machine, as the disc would give it; false, and nothing changes, when it
// lies on none (or the host refused).
bool pressOntoCdrom(const MachineDir& machine, const std::string& hostPath);

}  // namespace sim

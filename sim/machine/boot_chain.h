// The loaders between the NT boot loader and DOS: the first stage started
// as a boot-sector file, the second stage it finds on any partition, and
// the boot image the second stage loads from partition 1. Each must be the
// file the build made; what the real loaders do when it is not is traced
// and the start stops there.
#pragma once

#include <optional>
#include <string>

#include "machine_config.h"
#include "payloads.h"
#include "trace.h"

namespace sim {

// Returns the host path of the boot image that MEMDISK gets, or nothing when
// the chain stops (already traced).
std::optional<std::string> runBootChain(const MachineDir& machine, const Payloads& payloads,
                                        const std::string& bootSectorFile, Trace& trace);

}  // namespace sim

// The third-party DOS components the boot image holds by role. A build made
// without them leaves them out of the image (its status file lists them);
// the simulator then plays them, since every one has a stand-in here, and
// says so in the trace.
#pragma once

#include <string>
#include <vector>

#include "trace.h"

namespace sim {

// Paths inside the image, "\" separated.
const std::vector<std::string>& dosComponentFiles();

// Puts an empty placeholder on A: for each component the image lacks.
void supplyMissingComponents(const std::string& floppyDir, Trace& trace);

}  // namespace sim

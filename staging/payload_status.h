// Whether the boot image this program carries can really start DOS. A build
// without the third-party DOS components carries stand-ins; staging with
// them would leave a machine that boots into a notice and never runs the
// imaging tool, so the program refuses to stage unless the build's record
// says "complete", or the simulated machine explicitly lifts the refusal.
#pragma once

#include <windows.h>

#include <string>

namespace pellucor {

// The environment variable the simulated machine sets to "1" to stage with
// a stand-in boot image. Nothing else sets it.
inline constexpr const char* kSimulatedMachineVariable = "PELLUCOR_SIMULATED_MACHINE";

// The first line of the build's record ("complete" or "stand-in"), "" when
// the record is missing.
std::string payloadStatus(HMODULE module);

bool mayStage(HMODULE module);

}  // namespace pellucor

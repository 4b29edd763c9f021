// How one start of the machine ends.
#pragma once

#include <string>

namespace sim {

enum class StartEnd {
  kWindowsStarts,  // the NT boot loader starts Windows; the simulation ends there
  kRestart,        // a warm restart: the next start follows
  kBootStopped,    // a loader stops or hangs; DOS never starts
  kWaiting,        // DOS waits for a person the script does not provide
};

struct StartResult {
  StartEnd end = StartEnd::kWindowsStarts;
  std::string detail;
};

const char* startEndName(StartEnd end);

}  // namespace sim

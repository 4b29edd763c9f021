// From starting a program to its window shown, measured from outside.
#pragma once

#include <string>

namespace pellucor::bench {

struct StartupTimes {
  // CreateProcess to a visible top-level window of the class.
  double shownMs = 0;
  // CreateProcess to the program waiting for input with nothing left to do:
  // the window shown and painted. A program cannot win here by putting its
  // work off until after the window appears.
  double readyMs = 0;
};

// Starts `exePath` (a Windows path), times it, and closes the window again.
// Throws std::runtime_error when the program does not start or show it.
StartupTimes timeStartup(const std::string& exePath, const std::string& className);

}  // namespace pellucor::bench

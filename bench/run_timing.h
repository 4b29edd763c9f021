// From pressing Run to the restart question for a backup, on the bench
// machine: the driver types the image path, presses Run and answers the
// questions on the way as fast as it sees them.
#pragma once

#include <string>

namespace pellucor::bench {

struct RunTimes {
  // The click on Run to the restart question, the user's answers included.
  double toRestartQuestionMs = 0;
  // OK in the timeout dialog to the restart question: the staging itself,
  // with no question left to wait on.
  double stagingMs = 0;
};

struct RunResult {
  bool measured = false;
  std::string notMeasuredWhy;  // when !measured
  RunTimes times;
};

// Resets the system drive, starts `exePath` on the simulated machine, stages
// a backup to `imagePath` (a path on a fixed drive other than C:) and says
// No to the restart. A program whose Run button shows nothing gives a
// result that is not measured; anything else unexpected throws
// std::runtime_error.
RunResult timeBackupRun(const std::string& exePath, const std::string& imagePath);

}  // namespace pellucor::bench

// How the program restarts the computer once an operation is staged: the
// system's shutdown program, waited for a bounded time and its exit code
// read; ExitWindowsEx where it does not start or reports a failure (no
// shutdown right, a shutdown already under way; Windows XP Home has no
// shutdown.exe at all); and the user is told when neither works, so that
// the operation waits for a restart by hand. Pure: both ways come in as
// functions, so the choice is tested natively.
#pragma once

#include <functional>

#include "platform/program_run.h"

namespace pellucor {

enum class RestartOutcome {
  ShutdownProgramStarted,
  RestartedThroughExitWindows,
  NotRestarted,
};

// Whether the shutdown program's run has begun the restart: it ended with
// exit code 0, or it still ran when the wait ended (a restart under way may
// hold it up; it was not seen to fail).
bool shutdownProgramRestarts(const ProgramRun& run);

RestartOutcome restartTheComputer(const std::function<ProgramRun()>& runShutdownProgram,
                                  const std::function<bool()>& restartThroughExitWindows);

}  // namespace pellucor

#include "staging/restart_choice.h"

namespace pellucor {

bool shutdownProgramRestarts(const ProgramRun& run) {
  return run.started && (!run.exitCode || *run.exitCode == 0);
}

RestartOutcome restartTheComputer(const std::function<ProgramRun()>& runShutdownProgram,
                                  const std::function<bool()>& restartThroughExitWindows) {
  if (shutdownProgramRestarts(runShutdownProgram())) return RestartOutcome::ShutdownProgramStarted;
  if (restartThroughExitWindows()) return RestartOutcome::RestartedThroughExitWindows;
  return RestartOutcome::NotRestarted;
}

}  // namespace pellucor

// The restart after a staging: the shutdown program, its exit code read
// after a bounded wait; ExitWindowsEx where it does not start or reports a
// failure (Windows XP Home has none; no shutdown right; a shutdown under
// way); word to the user when neither restarts.
#include "staging/restart_choice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace pellucor {
namespace {

ProgramRun notStarted() { return {}; }
ProgramRun exitedWith(std::uint32_t code) { return {true, code}; }
ProgramRun stillRunning() { return {true, std::nullopt}; }

TEST(RestartChoice, ExitWindowsWhenTheShutdownProgramDoesNotStartOrReportsAFailure) {
  constexpr std::uint32_t kAccessDenied = 5;
  constexpr std::uint32_t kShutdownInProgress = 1115;
  constexpr std::uint32_t kShutdownIsScheduled = 1190;
  const struct {
    const char* name;
    ProgramRun program;
    bool exitWindowsRestarts;
    RestartOutcome outcome;
    int exitWindowsCalls;
  } cases[] = {
      {"exit code 0", exitedWith(0), false, RestartOutcome::ShutdownProgramStarted, 0},
      {"still running when the wait ended", stillRunning(), false,
       RestartOutcome::ShutdownProgramStarted, 0},
      {"not started", notStarted(), true, RestartOutcome::RestartedThroughExitWindows, 1},
      {"not started, ExitWindowsEx refused", notStarted(), false, RestartOutcome::NotRestarted, 1},
      {"no shutdown right", exitedWith(kAccessDenied), true,
       RestartOutcome::RestartedThroughExitWindows, 1},
      {"no shutdown right, ExitWindowsEx refused", exitedWith(kAccessDenied), false,
       RestartOutcome::NotRestarted, 1},
      {"a shutdown under way", exitedWith(kShutdownInProgress), false, RestartOutcome::NotRestarted,
       1},
      {"a shutdown scheduled", exitedWith(kShutdownIsScheduled), true,
       RestartOutcome::RestartedThroughExitWindows, 1},
      {"exit code 1", exitedWith(1), true, RestartOutcome::RestartedThroughExitWindows, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int programCalls = 0;
    int exitWindowsCalls = 0;
    const RestartOutcome outcome = restartTheComputer(
        [&] {
          ++programCalls;
          return c.program;
        },
        [&] {
          ++exitWindowsCalls;
          return c.exitWindowsRestarts;
        });
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(programCalls, 1);
    EXPECT_EQ(exitWindowsCalls, c.exitWindowsCalls);
  }
}

}  // namespace
}  // namespace pellucor

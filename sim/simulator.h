// Starts of the simulated machine, one after the other: the NT boot loader,
// the boot chain, MEMDISK and DOS, with the changes each start makes on
// partition 1. Restarts loop back to the boot loader; a bound on the number
// of starts turns an endless cycle into a reported boot loop.
#pragma once

#include <vector>

#include "machine/machine_config.h"
#include "machine/payloads.h"
#include "machine/scripted_user.h"
#include "machine/start_result.h"
#include "machine/trace.h"

namespace sim {

struct RunOptions {
  bool untilWindows = false;  // restart until Windows starts; otherwise one start
  int maxStarts = 8;
};

enum class RunOutcome { kWindowsStarted, kRestarted, kBootStopped, kWaiting, kBootLoop };

struct RunResult {
  RunOutcome outcome = RunOutcome::kWindowsStarted;
  std::vector<StartResult> starts;
};

const char* runOutcomeName(RunOutcome outcome);

class Simulator {
 public:
  Simulator(const MachineDir& machine, const Payloads& payloads, ScriptedUser& user, Trace& trace)
      : machine_(machine), payloads_(payloads), user_(user), trace_(trace) {}

  StartResult runStart(int number);
  RunResult run(const RunOptions& options);

 private:
  StartResult bootToEnd();

  const MachineDir& machine_;
  const Payloads& payloads_;
  ScriptedUser& user_;
  Trace& trace_;
};

}  // namespace sim

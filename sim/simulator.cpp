#include "simulator.h"

#include <sys/statvfs.h>

#include "host/codepage.h"
#include "machine/boot_chain.h"
#include "machine/disk_snapshot.h"
#include "machine/dos_start.h"
#include "machine/memdisk.h"
#include "machine/nt_loader.h"
#include "programs/stand_ins.h"

namespace sim {

const char* startEndName(StartEnd end) {
  switch (end) {
    case StartEnd::kWindowsStarts:
      return "Windows starts";
    case StartEnd::kRestart:
      return "restart";
    case StartEnd::kBootStopped:
      return "boot stopped";
    case StartEnd::kWaiting:
      return "waiting";
  }
  return "";
}

const char* runOutcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kWindowsStarted:
      return "Windows started";
    case RunOutcome::kRestarted:
      return "the machine restarts";
    case RunOutcome::kBootStopped:
      return "boot stopped";
    case RunOutcome::kWaiting:
      return "the machine waits for the user";
    case RunOutcome::kBootLoop:
      return "boot loop";
  }
  return "";
}

namespace {

// A partition of a set size is a file system of that size mounted on its
// folder (the cycle driver mounts a tmpfs). Without it the disk never fills
// where machine.conf says it does, and the trace says so.
void notePartitionsNotOfTheirSize(const MachineDir& machine, Trace& trace) {
  for (const auto& partition : machine.config().partitions()) {
    if (partition.sizeBytes == 0) continue;
    struct statvfs info {};
    const std::string dir = machine.hostDir(partition);
    const bool sized =
        ::statvfs(dir.c_str(), &info) == 0 &&
        static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize == partition.sizeBytes;
    if (!sized) {
      trace.stage("machine: " + describePartition(partition) + " is to hold " +
                  sizeText(partition.sizeBytes) +
                  ", but its folder is no file system of that size; it fills only when its host "
                  "disk does");
    }
  }
}

}  // namespace

StartResult Simulator::bootToEnd() {
  const LoaderDecision decision = runNtLoader(machine_, user_, trace_);
  if (decision.kind == LoaderDecision::Kind::kRefused) {
    return {StartEnd::kBootStopped, "the simulation refuses this machine: " + decision.refusal};
  }
  if (decision.kind == LoaderDecision::Kind::kWindows) {
    const std::string name =
        decision.entry.description.empty() ? decision.entry.key : decision.entry.description;
    return {StartEnd::kWindowsStarts, cp936ToUtf8(name)};
  }
  auto image = runBootChain(machine_, payloads_, decision.bootSectorPath, trace_);
  if (!image) return {StartEnd::kBootStopped, "the boot chain stops"};
  auto floppy = loadBootImage(*image, trace_);
  if (!floppy) return {StartEnd::kBootStopped, "the boot image does not start DOS"};
  return runDos(machine_, std::move(*floppy), user_, trace_, makeStandIns);
}

StartResult Simulator::runStart(int number) {
  trace_.add(TraceKind::kStart, "Start " + std::to_string(number));
  const DriveEntry system = machine_.config().system();
  const std::string root = machine_.hostDir(system);
  const DiskSnapshot before = takeSnapshot(root);
  const StartResult result = bootToEnd();
  const auto changes = describeChanges(before, takeSnapshot(root));
  if (!changes.empty()) {
    trace_.stage("files changed on " + describePartition(system) + ":");
    for (const auto& change : changes) trace_.add(TraceKind::kFiles, change);
  }
  trace_.add(TraceKind::kEnd, std::string(startEndName(result.end)) + ": " + result.detail);
  return result;
}

RunResult Simulator::run(const RunOptions& options) {
  RunResult run;
  notePartitionsNotOfTheirSize(machine_, trace_);
  for (int number = 1;; ++number) {
    run.starts.push_back(runStart(number));
    const StartEnd end = run.starts.back().end;
    if (end == StartEnd::kWindowsStarts) {
      run.outcome = RunOutcome::kWindowsStarted;
    } else if (end == StartEnd::kBootStopped) {
      run.outcome = RunOutcome::kBootStopped;
    } else if (end == StartEnd::kWaiting) {
      run.outcome = RunOutcome::kWaiting;
    } else if (!options.untilWindows) {
      run.outcome = RunOutcome::kRestarted;
    } else if (number >= options.maxStarts) {
      run.outcome = RunOutcome::kBootLoop;
      trace_.add(TraceKind::kEnd,
                 "boot loop: " + std::to_string(number) + " starts without reaching Windows");
    } else {
      continue;
    }
    return run;
  }
}

}  // namespace sim

// The Windows half of bench/run.sh, run under Wine on the bench machine.
// It prints one line per measurement, which the script gathers into its
// table:
//   bench_driver start RUNS EXE CLASS [EXE CLASS]...
//     starts each program in turn, RUNS times:  "start CLASS SHOWN_MS READY_MS"
//   bench_driver run RUNS EXE IMAGE_PATH
//     stages a backup RUNS times:  "run TOTAL_MS STAGING_MS", or "run n/a WHY"
// EXE may be a Unix path; Wine sees it below Z:.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/run_timing.h"
#include "bench/startup_timing.h"
#include "tests/gui/driver.h"

namespace {

using pellucor::gui::windowsPathOf;

int usage() {
  std::fprintf(stderr,
               "usage: bench_driver start RUNS EXE CLASS [EXE CLASS]...\n"
               "       bench_driver run RUNS EXE IMAGE_PATH\n");
  return 2;
}

int startMode(int runs, const std::vector<std::string>& args) {
  if (args.empty() || args.size() % 2 != 0) return usage();
  for (int run = 0; run < runs; ++run) {
    // Taking the programs in turn spreads any drift of the machine evenly.
    for (size_t i = 0; i < args.size(); i += 2) {
      const auto times = pellucor::bench::timeStartup(windowsPathOf(args[i]), args[i + 1]);
      std::printf("start %s %.1f %.1f\n", args[i + 1].c_str(), times.shownMs, times.readyMs);
      std::fflush(stdout);
    }
  }
  return 0;
}

int runMode(int runs, const std::vector<std::string>& args) {
  if (args.size() != 2) return usage();
  for (int run = 0; run < runs; ++run) {
    const auto result = pellucor::bench::timeBackupRun(windowsPathOf(args[0]), args[1]);
    if (!result.measured) {
      std::printf("run n/a %s\n", result.notMeasuredWhy.c_str());
      return 0;
    }
    std::printf("run %.1f %.1f\n", result.times.toRestartQuestionMs, result.times.stagingMs);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string mode = argv[1];
  const int runs = std::atoi(argv[2]);
  if (runs < 1) return usage();
  const std::vector<std::string> args(argv + 3, argv + argc);
  try {
    if (mode == "start") return startMode(runs, args);
    if (mode == "run") return runMode(runs, args);
    return usage();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_driver: %s\n", error.what());
    // Run inside Wine's virtual desktop, the exit code does not reach the
    // script: the table says why the row is missing.
    if (mode == "run") std::printf("run n/a %s\n", error.what());
    return 1;
  }
}

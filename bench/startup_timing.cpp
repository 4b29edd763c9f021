#include "bench/startup_timing.h"

#include <stdexcept>

#include "bench/stopwatch.h"
#include "tests/gui/driver.h"

namespace pellucor::bench {
namespace {

constexpr DWORD kStartBoundMs = 30000;
constexpr DWORD kExitBoundMs = 10000;

HWND windowOfClass(DWORD processId, const std::string& className) {
  for (HWND hwnd : gui::visibleTopLevelWindows(processId)) {
    if (lstrcmpiA(gui::windowClass(hwnd).c_str(), className.c_str()) == 0) return hwnd;
  }
  return nullptr;
}

}  // namespace

StartupTimes timeStartup(const std::string& exePath, const std::string& className) {
  Stopwatch clock;
  gui::Program program(exePath);
  HWND window = nullptr;
  while (!(window = windowOfClass(program.processId(), className))) {
    if (!program.running() || clock.elapsedMs() > kStartBoundMs) {
      throw std::runtime_error(exePath + " showed no window of class " + className);
    }
    Sleep(kBenchPollMs);
  }
  StartupTimes times;
  times.shownMs = clock.elapsedMs();
  if (WaitForInputIdle(program.process(), kStartBoundMs) != 0) {
    throw std::runtime_error(exePath + " never waited for input");
  }
  times.readyMs = clock.elapsedMs();

  PostMessageA(window, WM_CLOSE, 0, 0);
  // A program that does not close is ended by Program's destructor.
  program.waitForExit(kExitBoundMs);
  return times;
}

}  // namespace pellucor::bench

#include "bench/run_timing.h"

#include <set>
#include <stdexcept>

#include "app/control_layout.h"
#include "bench/bench_machine.h"
#include "bench/stopwatch.h"
#include "dialogs/unit2.h"
#include "staging/payload_status.h"
#include "tests/gui/driver.h"

namespace pellucor::bench {
namespace {

constexpr DWORD kStartBoundMs = 30000;
constexpr DWORD kExitBoundMs = 10000;
// A Run button that shows no question in this long does nothing at all.
constexpr double kNoAnswerBoundMs = 5000;
constexpr double kRunBoundMs = 120000;
constexpr int kMessageBoxTextId = 0xFFFF;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

HWND waitForMainWindow(const gui::Program& program) {
  Stopwatch clock;
  for (;;) {
    for (HWND hwnd : gui::visibleTopLevelWindows(program.processId())) {
      const std::string className = gui::windowClass(hwnd);
      if (className == "TForm1") return hwnd;
      if (className == "#32770") {
        throw std::runtime_error("the start-up check asked something: " + gui::windowText(hwnd));
      }
    }
    if (!program.running() || clock.elapsedMs() > kStartBoundMs) {
      throw std::runtime_error("the main window did not appear");
    }
    Sleep(kBenchPollMs);
  }
}

enum class Answer { kNone, kAnswered, kRestartQuestion };

// Answers one dialog of the run as the user who wants the backup would.
Answer answer(HWND dialog) {
  if (gui::windowClass(dialog) != "#32770") return Answer::kNone;
  if (GetDlgItem(dialog, kIdForm2OK)) {
    gui::pressDialogButton(dialog, kIdForm2OK);
    return Answer::kAnswered;
  }
  HWND textControl = GetDlgItem(dialog, kMessageBoxTextId);
  if (!textControl) return Answer::kNone;
  const std::string text = gui::windowText(textControl);
  if (startsWith(text, "处理完成！")) {
    gui::pressDialogButton(dialog, IDCANCEL);  // no restart
    return Answer::kRestartQuestion;
  }
  if (startsWith(text, "您确定要执行")) {
    gui::pressDialogButton(dialog, IDOK);
    return Answer::kAnswered;
  }
  if (startsWith(text, "发现重复文件")) {
    gui::pressDialogButton(dialog, IDYES);
    return Answer::kAnswered;
  }
  throw std::runtime_error("the run said: " + text);
}

}  // namespace

RunResult timeBackupRun(const std::string& exePath, const std::string& imagePath) {
  resetSystemDrive();
  // The bench machine's program carries stand-in DOS components.
  SetEnvironmentVariableA(kSimulatedMachineVariable, "1");
  gui::Program program(exePath);
  HWND window = waitForMainWindow(program);
  WaitForInputIdle(program.process(), kStartBoundMs);
  gui::setText(gui::findControl(window, kIdEdit1), imagePath);

  RunResult result;
  std::set<HWND> answered;
  double lastAnswerMs = 0;
  Stopwatch clock;
  gui::click(gui::findControl(window, kIdRun));
  while (!result.measured) {
    for (HWND hwnd : gui::visibleTopLevelWindows(program.processId())) {
      if (hwnd == window || answered.count(hwnd)) continue;
      const double seenMs = clock.elapsedMs();
      const Answer given = answer(hwnd);
      if (given == Answer::kNone) continue;
      answered.insert(hwnd);
      if (given == Answer::kRestartQuestion) {
        result.measured = true;
        result.times.toRestartQuestionMs = seenMs;
        result.times.stagingMs = seenMs - lastAnswerMs;
        break;
      }
      lastAnswerMs = clock.elapsedMs();
    }
    if (result.measured) break;
    if (answered.empty() && clock.elapsedMs() > kNoAnswerBoundMs) {
      result.notMeasuredWhy = "Run showed no question";
      break;
    }
    if (!program.running()) throw std::runtime_error("the program ended during the run");
    if (clock.elapsedMs() > kRunBoundMs) throw std::runtime_error("the run did not finish");
    Sleep(kBenchPollMs);
  }

  // Let the No to the restart land before the window is closed.
  gui::waitUntil([&] { return gui::visibleTopLevelWindows(program.processId()).size() <= 1; },
                 kExitBoundMs);
  PostMessageA(window, WM_CLOSE, 0, 0);
  program.waitForExit(kExitBoundMs);
  return result;
}

}  // namespace pellucor::bench

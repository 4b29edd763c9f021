// The main window in this process, for what the driver of tests/gui cannot
// see from outside: the messages it is sent while it is being destroyed,
// the banner's click reaching its handler (the browser it starts is
// recorded instead) and the hidden start of a program by its full path.
#include "app/form1_window.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/control_layout.h"
#include "platform/hidden_program.h"
#include "platform/unique_handle.h"
#include "staging/staging_layout.h"
#include "tests/gui/wait.h"
#include "tests/windows/built_program.h"
#include "tests/windows/scoped_variable.h"
#include "tests/windows/test_machine.h"

#ifndef PELLUCOR_START_PROBE_RELATIVE
#error "PELLUCOR_START_PROBE_RELATIVE must name start_probe.exe relative to this test program"
#endif

namespace pellucor::test {
namespace {

constexpr const char* kProbeClass = "PellucorDestroyProbe";

// A child that, when it is destroyed, asks its parent for its caption. The
// parent has had its WM_DESTROY by then: children are destroyed after it.
LRESULT CALLBACK probeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    auto* caption = reinterpret_cast<std::string*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    char text[64] = {};
    GetWindowTextA(GetParent(hwnd), text, sizeof text);
    *caption = text;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Nothing staged and no recorded image: the start-up check asks nothing.
void prepareQuietStart() {
  wipeDrive('C');
  wipeDrive('D');
  RegDeleteKeyA(HKEY_CURRENT_USER, kRegistryKey);
}

// The window's end posts the quit message of a program; these are tests.
void dropQuitMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// The real window, with what it hands to the shell recorded instead.
class ShellRecordingWindow : public Form1Window {
 public:
  using Form1Window::Form1Window;
  void shellOpen(const std::string& program, const std::string& parameters) override {
    shellOpened.emplace_back(program, parameters);
  }
  std::vector<std::pair<std::string, std::string>> shellOpened;
};

TEST(Form1Window, AClickOnTheBannerOpensTheMakersSiteInTheBrowser) {
  prepareQuietStart();
  {
    ShellRecordingWindow window(GetModuleHandleA(nullptr));
    window.create();
    ASSERT_NE(window.hwnd(), nullptr);
    HWND banner = GetDlgItem(window.hwnd(), kIdImage1);
    ASSERT_NE(banner, nullptr);
    SendMessageA(banner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(banner, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"IEXPLORE.EXE", "http://www.corvanta.com/"}};
    EXPECT_EQ(window.shellOpened, expected);
  }
  dropQuitMessages();
}

// The restart runs shutdown.exe this way and reads its exit code. The
// probe stands in for it; the command line's first word names no program,
// so only the full path can have started it.
TEST(Form1Window, RunsAProgramHiddenByItsFullPathAndReadsItsExitCode) {
  const std::string probe = builtProgramPath(PELLUCOR_START_PROBE_RELATIVE);
  const std::string report = "C:\\start-probe.txt";
  wipeDrive('C');
  const ScopedVariable reportTo("PELLUCOR_START_PROBE_REPORT", report.c_str());
  // ERROR_SHUTDOWN_IS_SCHEDULED, as shutdown.exe might end.
  const ScopedVariable exitCode("PELLUCOR_START_PROBE_EXIT_CODE", "1190");
  Form1Window window(GetModuleHandleA(nullptr));
  const ProgramRun run = window.runHidden(probe, "NoSuchProgram.exe -r -t 0");
  ASSERT_TRUE(run.started) << probe;
  EXPECT_EQ(run.exitCode, std::optional<std::uint32_t>(1190));
  // The run waited for the probe: its report is whole already.
  EXPECT_EQ(readFile(report),
            probe + "\nNoSuchProgram.exe -r -t 0\n" + std::to_string(SW_HIDE) + "\n");

  EXPECT_FALSE(window.runHidden("C:\\no-such-program.exe", "x").started);
}

// A probe that ends only when its event is set.
class HeldProbe {
 public:
  HeldProbe() : release_(CreateEventA(nullptr, TRUE, FALSE, kEventName)) {}
  ~HeldProbe() { releaseNow(); }
  HeldProbe(const HeldProbe&) = delete;
  HeldProbe& operator=(const HeldProbe&) = delete;
  void releaseNow() const { SetEvent(release_.get()); }
  HANDLE event() const { return release_.get(); }
  static constexpr const char* kEventName = "PellucorStartProbeRelease";

 private:
  UniqueFileHandle release_;
  ScopedVariable report_{"PELLUCOR_START_PROBE_REPORT", "C:\\held-probe.txt"};
  ScopedVariable hold_{"PELLUCOR_START_PROBE_HOLD", kEventName};
};

// A window of this thread that, handed the probe's event, sets it when it
// is sent a message: only a wait that handles the window's messages lets
// the probe end. It notes whether the main window took input meanwhile.
constexpr UINT kReleaseMessage = WM_APP + 7;
struct ReleaseNotes {
  HANDLE event = nullptr;
  HWND mainWindow = nullptr;
  bool handled = false;
  bool mainWindowEnabled = true;
};
LRESULT CALLBACK releaseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReleaseMessage) {
    auto* notes = reinterpret_cast<ReleaseNotes*>(lParam);
    notes->handled = true;
    notes->mainWindowEnabled = IsWindowEnabled(notes->mainWindow) != FALSE;
    SetEvent(notes->event);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(Form1Window, HandlesItsMessagesWhileItWaitsForTheProgramWithItsInputHeldOff) {
  prepareQuietStart();
  const std::string probe = builtProgramPath(PELLUCOR_START_PROBE_RELATIVE);
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = releaseProc;
  wc.hInstance = instance;
  wc.lpszClassName = "PellucorReleaseProbe";
  RegisterClassA(&wc);
  HWND releaser = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                  instance, nullptr);
  ASSERT_NE(releaser, nullptr);
  {
    HeldProbe held;
    Form1Window window(instance);
    window.create();
    ReleaseNotes notes{held.event(), window.hwnd()};
    PostMessageA(releaser, kReleaseMessage, 0, reinterpret_cast<LPARAM>(&notes));
    const ProgramRun run = window.runHidden(probe, "ShutDown.exe -r -t 0");
    EXPECT_TRUE(notes.handled);
    EXPECT_FALSE(notes.mainWindowEnabled);
    EXPECT_TRUE(IsWindowEnabled(window.hwnd()));
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, std::optional<std::uint32_t>(0));
  }
  DestroyWindow(releaser);
  dropQuitMessages();
}

// One still running when the wait ends has not failed: started, no code.
TEST(HiddenProgram, StillRunningWhenTheWaitEndsGivesNoExitCode) {
  wipeDrive('C');
  const std::string probe = builtProgramPath(PELLUCOR_START_PROBE_RELATIVE);
  HeldProbe held;
  const ProgramRun run = runHiddenAndWait(probe, "ShutDown.exe -r -t 0", 200);
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, std::nullopt);
}

// The window's class outlives the window: a second window in the same
// process must find it, not fail to register it again.
TEST(Form1Window, CanBeMadeAgainInTheSameProcess) {
  prepareQuietStart();
  for (int round = 0; round < 2; ++round) {
    Form1Window window(GetModuleHandleA(nullptr));
    ASSERT_NO_THROW(window.create()) << "window " << round + 1;
    EXPECT_NE(window.hwnd(), nullptr);
  }
  dropQuitMessages();
}

TEST(Form1Window, AnswersAsItselfUntilItIsGone) {
  prepareQuietStart();

  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = probeProc;
  wc.hInstance = instance;
  wc.lpszClassName = kProbeClass;
  RegisterClassA(&wc);

  std::string captionAtDestroy = "not asked";
  {
    Form1Window window(instance);
    window.create();
    ASSERT_NE(window.hwnd(), nullptr);
    HWND probe = CreateWindowExA(0, kProbeClass, "", WS_CHILD, 0, 0, 1, 1, window.hwnd(), nullptr,
                                 instance, nullptr);
    ASSERT_NE(probe, nullptr);
    SetWindowLongPtrA(probe, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&captionAtDestroy));
  }  // the window is destroyed here
  EXPECT_EQ(captionAtDestroy, "Pellucor");
  dropQuitMessages();
}

}  // namespace
}  // namespace pellucor::test

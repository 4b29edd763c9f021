// The main window in this process, for what the driver of tests/gui cannot
// see from outside: the messages it is sent while it is being destroyed,
// the banner's click reaching its handler (the browser it starts is
// recorded instead) and the hidden start of a program by its full path.
#include "app/form1_window.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/control_layout.h"
#include "staging/staging_layout.h"
#include "tests/gui/wait.h"
#include "tests/windows/built_program.h"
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

// The restart starts shutdown.exe this way. The probe stands in for it; the
// command line's first word names no program, so only the full path can
// have started it.
TEST(Form1Window, StartsAProgramHiddenByItsFullPath) {
  const std::string probe = builtProgramPath(PELLUCOR_START_PROBE_RELATIVE);
  const std::string report = "C:\\start-probe.txt";
  wipeDrive('C');
  SetEnvironmentVariableA("PELLUCOR_START_PROBE_REPORT", report.c_str());
  Form1Window window(GetModuleHandleA(nullptr));
  const bool started = window.startHidden(probe, "NoSuchProgram.exe -r -t 0");
  SetEnvironmentVariableA("PELLUCOR_START_PROBE_REPORT", nullptr);
  ASSERT_TRUE(started) << probe;
  // The report appears whole once the probe has run.
  ASSERT_TRUE(gui::waitUntil(
      [&] { return GetFileAttributesA(report.c_str()) != INVALID_FILE_ATTRIBUTES; }));
  EXPECT_EQ(readFile(report),
            probe + "\nNoSuchProgram.exe -r -t 0\n" + std::to_string(SW_HIDE) + "\n");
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

// The GUI test driver: starts the program, finds its windows and message
// boxes in another process, reads their controls and presses buttons. It
// uses only what works across processes under Wine: window enumeration,
// window text and styles, and posted or sent messages that Wine marshals.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/unique_handle.h"
#include "tests/gui/wait.h"

namespace pellucor::gui {

using UniqueKernelHandle = UniqueResource<HANDLE, FileHandleTraits>;

std::string windowText(HWND hwnd);
std::string windowClass(HWND hwnd);

// A child window as the dialog manager sees it.
struct Control {
  HWND hwnd = nullptr;
  std::string className;
  int id = 0;
  std::string text;
  RECT rect{};  // relative to the parent's client area
  LONG style = 0;
  LONG exStyle = 0;

  bool visible() const { return (style & WS_VISIBLE) != 0; }
  bool tabStop() const { return (style & WS_TABSTOP) != 0; }
};

// The direct children of `parent`, top of the stacking order first: the
// order in which the dialog manager tabs through them.
std::vector<Control> childControls(HWND parent);
// The descendant of `topLevel` with the control id `id`, or nullptr.
HWND findControl(HWND topLevel, int id);

// The window that has the keyboard focus in `topLevel`'s thread.
HWND focusedWindow(HWND topLevel);

// Clicks a button without waiting for what the click opens, so a modal
// message box or dialog cannot block the driver.
void click(HWND button);
// Presses the left mouse button on a control and lets it go outside, as a
// user who thinks better of a click: the control takes the focus, and a
// button is not pressed. The dialog manager has no part in this focus.
void pressAndSlideOff(HWND control);
// Replaces a control's text, as typing would.
void setText(HWND control, const std::string& text);

// A message box (class "#32770" with its text in static 0xFFFF).
struct MessageBoxView {
  HWND hwnd = nullptr;
  std::string caption;
  std::string text;
};

// The visible top-level windows of the process, in Z order.
std::vector<HWND> visibleTopLevelWindows(DWORD processId);

// A visible message box of the process, if one is open.
std::optional<MessageBoxView> findMessageBox(DWORD processId);
std::optional<MessageBoxView> waitForMessageBox(DWORD processId, DWORD boundMs = kWaitBoundMs);
// Presses the button `buttonId` (IDOK, IDCANCEL, IDYES, ...) of a dialog;
// false when it has no such button.
bool pressDialogButton(HWND dialog, int buttonId);

// One run of a Windows program, ended when the object goes if it is still
// running.
class Program {
 public:
  // Starts `exePath` (a Windows path); throws std::runtime_error when it
  // cannot be started.
  explicit Program(const std::string& exePath);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  DWORD processId() const { return processId_; }
  HANDLE process() const { return process_.get(); }
  bool running() const;

  // A visible top-level window of this process with the class `className`,
  // or nullptr when none appears within the bound or the program ends.
  HWND waitForWindow(const char* className, DWORD boundMs = kWaitBoundMs) const;
  // The exit code, or nothing when the program is still running at the
  // bound.
  std::optional<DWORD> waitForExit(DWORD boundMs = kWaitBoundMs) const;

 private:
  UniqueKernelHandle process_;
  UniqueKernelHandle thread_;
  DWORD processId_ = 0;
};

// Wine runs the driver, so a Unix path of the build tree is a Windows path
// below Z:, Wine's view of the Unix root.
std::string windowsPathOf(const std::string& unixPath);

}  // namespace pellucor::gui

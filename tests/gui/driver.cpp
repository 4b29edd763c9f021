#include "tests/gui/driver.h"

#include <algorithm>
#include <stdexcept>

namespace pellucor::gui {
namespace {

// The id Windows gives the text of a message box.
constexpr int kMessageBoxTextId = 0xFFFF;
// A message sent to the program must not hang the driver when the program
// does.
constexpr UINT kMessageBoundMs = 5000;

struct WindowSearch {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK collectVisibleWindow(HWND hwnd, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == search->processId && IsWindowVisible(hwnd)) search->found.push_back(hwnd);
  return TRUE;
}

HWND findTopLevel(DWORD processId, const char* className) {
  for (HWND hwnd : visibleTopLevelWindows(processId)) {
    if (lstrcmpiA(windowClass(hwnd).c_str(), className) != 0) continue;
    // A dialog of another kind (the timeout dialog, a file dialog) is no
    // message box.
    if (lstrcmpA(className, "#32770") == 0 && !GetDlgItem(hwnd, kMessageBoxTextId)) continue;
    return hwnd;
  }
  return nullptr;
}

HWND findDescendant(HWND parent, int id) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND inner = findDescendant(child, id)) return inner;
  }
  return nullptr;
}

}  // namespace

std::vector<HWND> visibleTopLevelWindows(DWORD processId) {
  WindowSearch search{processId, {}};
  EnumWindows(&collectVisibleWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string windowText(HWND hwnd) {
  // GetWindowText of another process's window returns the text the window
  // was created with, not what an edit box holds now; the message asks the
  // control itself, with a bound in case the program hangs.
  char text[1024] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, kMessageBoundMs, &copied);
  return std::string(text, std::min<size_t>(copied, sizeof text - 1));
}

std::string windowClass(HWND hwnd) {
  char name[256] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::vector<Control> childControls(HWND parent) {
  std::vector<Control> controls;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    Control control;
    control.hwnd = child;
    control.className = windowClass(child);
    control.id = GetDlgCtrlID(child);
    control.text = windowText(child);
    GetWindowRect(child, &control.rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&control.rect), 2);
    control.style = GetWindowLongA(child, GWL_STYLE);
    control.exStyle = GetWindowLongA(child, GWL_EXSTYLE);
    controls.push_back(control);
  }
  return controls;
}

HWND findControl(HWND topLevel, int id) { return findDescendant(topLevel, id); }

HWND focusedWindow(HWND topLevel) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(topLevel, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

void pressAndSlideOff(HWND control) {
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  // Released left of and above the control, in its own coordinates.
  PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-1), static_cast<WORD>(-1)));
}

void setText(HWND control, const std::string& text) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, kMessageBoundMs, &result);
}

std::optional<MessageBoxView> findMessageBox(DWORD processId) {
  HWND box = findTopLevel(processId, "#32770");
  if (!box) return std::nullopt;
  return MessageBoxView{box, windowText(box), windowText(GetDlgItem(box, kMessageBoxTextId))};
}

std::optional<MessageBoxView> waitForMessageBox(DWORD processId, DWORD boundMs) {
  std::optional<MessageBoxView> box;
  waitUntil([&] { return (box = findMessageBox(processId)).has_value(); }, boundMs);
  return box;
}

bool pressDialogButton(HWND dialog, int buttonId) {
  HWND button = GetDlgItem(dialog, buttonId);
  if (!button) return false;
  click(button);
  return true;
}

Program::Program(const std::string& exePath) {
  std::string commandLine = "\"" + exePath + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &started)) {
    throw std::runtime_error("cannot start " + exePath + " (error " +
                             std::to_string(GetLastError()) + ")");
  }
  process_.reset(started.hProcess);
  thread_.reset(started.hThread);
  processId_ = started.dwProcessId;
}

Program::~Program() {
  if (running()) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), kWaitBoundMs);
  }
}

bool Program::running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

HWND Program::waitForWindow(const char* className, DWORD boundMs) const {
  HWND found = nullptr;
  // A program that has ended will show nothing: no need to wait the bound.
  waitUntil([&] { return (found = findTopLevel(processId_, className)) != nullptr || !running(); },
            boundMs);
  return found;
}

std::optional<DWORD> Program::waitForExit(DWORD boundMs) const {
  if (WaitForSingleObject(process_.get(), boundMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

std::string windowsPathOf(const std::string& unixPath) {
  if (unixPath.empty() || unixPath[0] != '/') return unixPath;
  std::string path = "Z:" + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace pellucor::gui

#include "app/form1_window.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "app/control_layout.h"
#include "app/error_box.h"
#include "dialogs/unit2.h"
#include "platform/ansi_lead_bytes.h"
#include "platform/hidden_program.h"
#include "platform/platform_error.h"
#include "platform/window_text.h"
#include "platform/windows_restart.h"
#include "staging/image_path_rules.h"

namespace pellucor {
namespace {

// A dropped name longer than this many bytes is cut.
constexpr size_t kDroppedNameLimit = 255;

// How long a hidden program (the shutdown program) is waited for. It
// returns once it has asked for the restart; one still running after this
// long has not failed, and the program goes on as if it had started.
constexpr DWORD kHiddenProgramWait = 15000;

constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

HWND createChild(HINSTANCE instance, HWND parent, const char* className, const char* text,
                 DWORD style, DWORD exStyle, const ControlRect& r, int id, HFONT font) {
  HWND hwnd = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_CLIPSIBLINGS | style, r.left,
                              r.top, r.width, r.height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!hwnd) throwSystemError(GetLastError());
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return hwnd;
}

// "description|pattern|..." as the toolkit writes filters, into the
// NUL-separated, double-NUL-terminated list the common dialog expects.
std::string commonDialogFilter(const std::string& filter) {
  std::string result = filter;
  for (char& c : result) {
    if (c == '|') c = '\0';
  }
  result.push_back('\0');
  result.push_back('\0');
  return result;
}

}  // namespace

Form1Window::Form1Window(HINSTANCE instance) : instance_(instance), form_(*this) {}

Form1Window::~Form1Window() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Form1Window::registerClass() const {
  WNDCLASSA wc{};
  // A class lives as long as the process: a second window (a test's, or one
  // made again after an error) finds it registered already.
  if (GetClassInfoA(instance_, kClassName, &wc)) return;
  wc.lpfnWndProc = &Form1Window::windowProc;
  wc.hInstance = instance_;
  wc.hIcon = LoadIconA(instance_, "MAINICON");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterClassA(&wc)) throwSystemError(GetLastError());
}

void Form1Window::create() {
  registerClass();

  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  hwnd_ = CreateWindowExA(0, kClassName, "Pellucor", kWindowStyle, left, top, width, height,
                          nullptr, nullptr, instance_, this);
  if (!hwnd_) throwSystemError(GetLastError());

  createControls();
  // Registering for drops comes first in the start-up check: files dropped
  // while its questions are open must already arrive.
  DragAcceptFiles(hwnd_, TRUE);
  guarded([this] { form_.FormCreate(); });
}

void Form1Window::createControls() {
  font_.reset(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
  auto* font = static_cast<HFONT>(font_.get());

  // Creation order is the tab order within each parent.
  groupBox1_ = createChild(instance_, hwnd_, "BUTTON", "操作选择：",
                           WS_VISIBLE | BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                           kGroupBox1, kIdGroupBox1, font);
  // The group box is the parent of its controls, so it must hand their
  // notifications on to the window.
  groupBoxDefaultProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      groupBox1_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form1Window::groupBoxProc)));
  // Find lies over the group box but comes after it in the tab order, which
  // the dialog manager takes from the stacking order: the group box gives
  // up Find's rectangle instead of being stacked below it.
  UniqueGdiObject region(CreateRectRgn(0, 0, kGroupBox1.width, kGroupBox1.height));
  UniqueGdiObject hole(CreateRectRgn(kFind.left - kGroupBox1.left, kFind.top - kGroupBox1.top,
                                     kFind.left - kGroupBox1.left + kFind.width,
                                     kFind.top - kGroupBox1.top + kFind.height));
  if (!region || !hole) throwSystemError(GetLastError());
  auto* const regionHandle = static_cast<HRGN>(region.get());
  CombineRgn(regionHandle, regionHandle, static_cast<HRGN>(hole.get()), RGN_DIFF);
  // Once it is set, the region belongs to the window.
  if (SetWindowRgn(groupBox1_, regionHandle, FALSE)) region.release();

  backup_ = createChild(instance_, groupBox1_, "BUTTON", kBackupName,
                        WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, kBackup,
                        kIdBackup, font);
  restore_ = createChild(instance_, groupBox1_, "BUTTON", kRestoreName,
                         WS_VISIBLE | BS_AUTORADIOBUTTON, 0, kRestore, kIdRestore, font);
  edit1_ = createChild(instance_, groupBox1_, "EDIT", kInitialImagePath,
                       WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                       kEdit1, kIdEdit1, font);
  // Last, so the edit box lies above the label where their rectangles meet.
  label1_ = createChild(instance_, groupBox1_, "STATIC", "系统将备份到：", WS_VISIBLE | SS_LEFT, 0,
                        kLabel1, kIdLabel1, font);
  SendMessageA(backup_, BM_SETCHECK, BST_CHECKED, 0);

  esc_ = createChild(instance_, hwnd_, "BUTTON", "退出(&Q)",
                     WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, kEsc, kIdEsc, font);
  run_ = createChild(instance_, hwnd_, "BUTTON", "备 份(&B)",
                     WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, kRun, kIdRun, font);
  find_ = createChild(instance_, hwnd_, "BUTTON", "浏览(&F)",
                      WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, kFind, kIdFind, font);
  cansle_ = createChild(instance_, hwnd_, "BUTTON", "撤消操作(&U)", WS_TABSTOP | BS_PUSHBUTTON, 0,
                        kCansle, kIdCansle, font);
  banner_ = std::make_unique<Banner>(instance_, hwnd_, kImage1, kIdImage1);
}

template <typename Handler>
void Form1Window::guarded(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    showApplicationError(hwnd_, error.what());
  }
}

LRESULT CALLBACK Form1Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Form1Window*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Form1Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  return self->handle(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Form1Window::groupBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(hwnd);
  auto* self = reinterpret_cast<Form1Window*>(GetWindowLongPtrA(parent, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      return SendMessageA(parent, message, wParam, lParam);
    case WM_ERASEBKGND: {
      // A group box paints only its frame; as a parent that clips its
      // children it must fill its own face.
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    default:
      return CallWindowProcA(self->groupBoxDefaultProc_, hwnd, message, wParam, lParam);
  }
}

LRESULT Form1Window::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_ACTIVATE:
      // Like a form, give the focus back to the control that had it, and at
      // first to the first control in the tab order: the selected radio.
      if (LOWORD(wParam) == WA_INACTIVE) {
        lastFocus_ = GetFocus();
      } else {
        HWND focus = lastFocus_ && IsChild(hwnd_, lastFocus_) ? lastFocus_
                     : isRestoreChecked()                     ? restore_
                                                              : backup_;
        SetFocus(focus);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Labels and radio buttons sit on the button face, not on white.
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CLOSE:
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      hwnd_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      // Not hwnd_: it is gone from WM_DESTROY on, while the window still
      // receives messages until WM_NCDESTROY.
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void Form1Window::onCommand(int id, int notification) {
  if (notification != BN_CLICKED) return;  // STN_CLICKED has the same value
  switch (id) {
    case kIdBackup:
    case kIdRestore:
      updateRadioTabStops();
      guarded([this] { form_.BackupClick(); });
      break;
    case kIdEsc:
      guarded([this] { form_.EscClick(); });
      break;
    case kIdImage1:
      guarded([this] { form_.Image1Click(); });
      break;
    case kIdFind:
      guarded([this] { form_.FindClick(); });
      break;
    case kIdRun:
      guarded([this] { form_.RunClick(); });
      break;
    case kIdCansle:
      guarded([this] { form_.CansleClick(); });
      break;
    case IDOK:
      // The dialog manager turns Enter into IDOK, as no button is the
      // default. Like a dialog, press the push button that has the focus;
      // anywhere else, as in Edit1, Enter does nothing.
      pressFocusedPushButton();
      break;
    default:
      // IDCANCEL from Escape lands here and does nothing.
      break;
  }
}

void Form1Window::pressFocusedPushButton() {
  HWND focus = GetFocus();
  if (!focus || !IsChild(hwnd_, focus)) return;
  const auto code = SendMessageA(focus, WM_GETDLGCODE, 0, 0);
  if (!(code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON))) return;
  onCommand(GetDlgCtrlID(focus), BN_CLICKED);
}

void Form1Window::onDropFiles(HDROP drop) {
  UniqueDrop owned(drop);
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<std::string> names;
  for (UINT i = 0; i < count; ++i) {
    char name[256] = {};
    // The name is converted from the drop's wide text, and a long one may
    // fill the buffer without a terminating zero or end in half a
    // double-byte character: read no further than the length the call
    // reports, the buffer or a zero byte, and keep whole characters.
    const UINT length = DragQueryFileA(drop, i, name, sizeof name);
    const char* const begin = name;
    const char* const end = std::find(begin, begin + std::min<size_t>(length, sizeof name), '\0');
    const std::string fetched(begin, end);
    names.push_back(wholeCharactersWithin(fetched, kDroppedNameLimit, ansiLeadByteTest()));
  }
  guarded([this, &names] { form_.WMDROPFILES(names); });
}

void Form1Window::updateRadioTabStops() {
  // Of the two radio buttons only the selected one is a tab stop.
  for (HWND radio : {backup_, restore_}) {
    LONG_PTR style = GetWindowLongPtrA(radio, GWL_STYLE);
    const bool checked = SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED;
    style = checked ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrA(radio, GWL_STYLE, style);
  }
}

std::string Form1Window::editText() const { return windowText(edit1_); }
void Form1Window::setEditText(const std::string& text) { SetWindowTextA(edit1_, text.c_str()); }
bool Form1Window::isBackupChecked() const {
  return SendMessageA(backup_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
bool Form1Window::isRestoreChecked() const {
  return SendMessageA(restore_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void Form1Window::checkRestore() {
  SendMessageA(backup_, BM_SETCHECK, BST_UNCHECKED, 0);
  SendMessageA(restore_, BM_SETCHECK, BST_CHECKED, 0);
  updateRadioTabStops();
  // Selecting a radio button runs its click handler, as a click would.
  form_.BackupClick();
}
std::string Form1Window::backupCaption() const { return windowText(backup_); }
std::string Form1Window::restoreCaption() const { return windowText(restore_); }
void Form1Window::setLabel1Caption(const std::string& text) {
  SetWindowTextA(label1_, text.c_str());
}
void Form1Window::setRunCaption(const std::string& text) { SetWindowTextA(run_, text.c_str()); }
void Form1Window::setCansleCaption(const std::string& text) {
  SetWindowTextA(cansle_, text.c_str());
}
void Form1Window::setCansleVisible(bool visible) {
  ShowWindow(cansle_, visible ? SW_SHOW : SW_HIDE);
}
void Form1Window::closeWindow() { PostMessageA(hwnd_, WM_CLOSE, 0, 0); }

int Form1Window::messageBox(const std::string& text, const std::string& caption, unsigned style) {
  return MessageBoxA(hwnd_, text.c_str(), caption.c_str(), style);
}

void Form1Window::showTimeoutDialog(std::string& menuTimeout, bool& menuConfirmed) {
  runTimeoutDialog(instance_, hwnd_, menuTimeout, menuConfirmed);
}

std::optional<std::string> Form1Window::runOpenDialog(const std::string& filter,
                                                      const std::string& initialDir) {
  return fileDialogs_.open(hwnd_, commonDialogFilter(filter), initialDir);
}

void Form1Window::shellOpen(const std::string& program, const std::string& parameters) {
  ShellExecuteA(hwnd_, "open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

std::optional<std::string> Form1Window::runSaveDialog(const std::string& filter,
                                                      const std::string& initialDir) {
  // Any path Windows accepts comes back; the caller refuses what DOS cannot use.
  return fileDialogs_.save(hwnd_, commonDialogFilter(filter), initialDir);
}

int Form1Window::shellFileOperation(SHFILEOPSTRUCTA& op, bool ownedByWindow) {
  op.hwnd = ownedByWindow ? hwnd_ : nullptr;
  return SHFileOperationA(&op);
}

ProgramRun Form1Window::runHidden(const std::string& applicationPath,
                                  const std::string& commandLine) {
  // Held off as a modal box holds it off: the messages handled during the
  // wait must not start another run or an undo.
  const bool wasEnabled = hwnd_ && IsWindowEnabled(hwnd_);
  if (wasEnabled) EnableWindow(hwnd_, FALSE);
  const ProgramRun run = runHiddenAndWait(applicationPath, commandLine, kHiddenProgramWait);
  if (wasEnabled) EnableWindow(hwnd_, TRUE);
  return run;
}

bool Form1Window::restartWindows() { return restartThroughExitWindows(); }

}  // namespace pellucor

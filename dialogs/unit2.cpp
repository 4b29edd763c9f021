// TForm2, the timeout dialog: a dialog with no controls in its template,
// laid out in pixels when it opens, so it keeps its size and positions
// whatever the system's dialog font.
#include "dialogs/unit2.h"

#include "dialogs/timeout_rules.h"
#include "platform/control_rect.h"
#include "platform/unique_handle.h"
#include "platform/window_text.h"

namespace pellucor {
namespace {

constexpr int kClientWidth = 180;
constexpr int kClientHeight = 100;
// A single, fixed border; the title bar has the system menu and close box.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

constexpr ControlRect kLabel1{10, 10, 165, 15};
constexpr ControlRect kTime{10, 35, 160, 21};
constexpr ControlRect kOK{10, 65, 65, 25};
constexpr ControlRect kExit{100, 65, 65, 25};

// The in-memory template: no menu, the dialog class, no title, no items.
struct alignas(4) EmptyDialogTemplate {
  DLGTEMPLATE header;
  WORD menu;
  WORD windowClass;
  WORD title;
};

class TForm2 {
 public:
  TForm2(std::string& menuTimeout, bool& menuConfirmed, const TimeoutMessage& say)
      : menuTimeout_(menuTimeout), menuConfirmed_(menuConfirmed), say_(say) {}
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  void showModal(HINSTANCE instance, HWND owner) {
    EmptyDialogTemplate dialog{};
    dialog.header.style = kStyle;
    DialogBoxIndirectParamA(instance, &dialog.header, owner, &TForm2::dialogProc,
                            reinterpret_cast<LPARAM>(this));
  }

 private:
  static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
      reinterpret_cast<TForm2*>(lParam)->create(hwnd);
      return FALSE;  // create() has placed the focus
    }
    auto* self = reinterpret_cast<TForm2*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
      case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
          if (LOWORD(wParam) == kIdForm2OK) self->OKClick();
          if (LOWORD(wParam) == kIdForm2Exit) self->ExitClick();
        }
        // IDOK and IDCANCEL from Enter and Escape fall through to nothing.
        return TRUE;
      case WM_CLOSE:
        // The close box, the system menu and Alt+F4: closed, but no answer.
        EndDialog(hwnd, 0);
        return TRUE;
      default:
        return FALSE;
    }
  }

  void create(HWND hwnd) {
    hwnd_ = hwnd;
    SetWindowTextA(hwnd, kForm2Caption);
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred on the desktop of the primary monitor.
    SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    font_.reset(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
    // Creation order is the tab order: OK, 取消, then the edit box.
    addControl("STATIC", "请输入启动菜单显示时间:", SS_LEFT, 0, kLabel1, kIdForm2Label1);
    HWND ok = addControl("BUTTON", "确 定", WS_TABSTOP | BS_PUSHBUTTON, 0, kOK, kIdForm2OK);
    addControl("BUTTON", "取消", WS_TABSTOP | BS_PUSHBUTTON, 0, kExit, kIdForm2Exit);
    addControl("EDIT", "3", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kTime, kIdForm2Time);
    // OK has the focus, as the first in the tab order; through the dialog
    // manager, so Enter presses it while it has the focus, and only then.
    SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok), TRUE);
  }

  HWND addControl(const char* className, const char* text, DWORD style, DWORD exStyle,
                  const ControlRect& r, int id) {
    HWND control = CreateWindowExA(
        exStyle, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.width, r.height,
        hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd_, GWLP_HINSTANCE)), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
  }

  void OKClick() {
    HWND time = GetDlgItem(hwnd_, kIdForm2Time);
    const std::string text = windowText(time);
    // boot.ini takes the text as it stands: a timeout NTLDR reads otherwise
    // than meant never leaves the dialog.
    if (const auto problem = timeoutProblemOf(text)) {
      say_(hwnd_, timeoutProblemText(*problem), kTimeoutProblemCaption, MB_OK | MB_ICONWARNING);
      selectForRetyping(time);
      return;
    }
    // A menu that waits for a choice keeps an unattended PC from starting:
    // taken only when the user says so.
    if (timeoutWaitsForChoice(text) && say_(hwnd_, waitForChoiceQuestion(), kWaitForChoiceCaption,
                                            MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      selectForRetyping(time);
      return;
    }
    menuTimeout_ = text;
    EndDialog(hwnd_, 0);
    menuConfirmed_ = true;
  }

  void selectForRetyping(HWND time) {
    SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(time), TRUE);
    SendMessageA(time, EM_SETSEL, 0, -1);
  }

  void ExitClick() {
    EndDialog(hwnd_, 0);
    menuConfirmed_ = false;
  }

  std::string& menuTimeout_;
  bool& menuConfirmed_;
  const TimeoutMessage& say_;
  HWND hwnd_ = nullptr;
  UniqueGdiObject font_;  // outlives the dialog's controls
};

}  // namespace

int showTimeoutMessageBox(HWND dialog, const std::string& text, const std::string& caption,
                          UINT style) {
  return MessageBoxA(dialog, text.c_str(), caption.c_str(), style);
}

void runTimeoutDialog(HINSTANCE instance, HWND owner, std::string& menuTimeout, bool& menuConfirmed,
                      const TimeoutMessage& say) {
  TForm2 form2(menuTimeout, menuConfirmed, say);
  form2.showModal(instance, owner);
}

}  // namespace pellucor

// Unit2: the timeout dialog TForm2, which asks how many seconds the boot
// menu is shown. A new dialog is made for each use; its buttons hand the
// answer back through the two fields of the main window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace pellucor {

// How the dialog speaks to the user over itself: a message box owned by
// the dialog (text, caption, style), by default; the answer comes back.
using TimeoutMessage = std::function<int(HWND dialog, const std::string& text,
                                         const std::string& caption, UINT style)>;
int showTimeoutMessageBox(HWND dialog, const std::string& text, const std::string& caption,
                          UINT style);

// Creates TForm2, shows it modally over `owner`, destroys it. OK with an
// empty text or 1 to 999 seconds writes `menuTimeout` (the text as typed)
// and sets `menuConfirmed`; so does OK with -1 once the user has agreed to
// a menu that waits for a choice; OK with any other text, or -1 not agreed
// to, keeps the dialog open with the text selected (timeout_rules.h), after
// a warning for the former; 取消 clears `menuConfirmed`; any other way of
// closing leaves both as they were.
void runTimeoutDialog(HINSTANCE instance, HWND owner, std::string& menuTimeout, bool& menuConfirmed,
                      const TimeoutMessage& say = showTimeoutMessageBox);

// TForm2's caption and control ids. None is IDOK or IDCANCEL: Enter and
// Escape, which the dialog manager turns into those ids, press nothing.
inline constexpr const char* kForm2Caption = "设置启动显示时间";
enum Form2ControlId : int {
  kIdForm2Label1 = 201,
  kIdForm2Time,
  kIdForm2OK,
  kIdForm2Exit,
};

}  // namespace pellucor

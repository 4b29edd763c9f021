// Where each control of the main window sits, in pixels at 96 dots per inch.
// Controls inside GroupBox1 are placed relative to the group box.
#pragma once

#include "platform/control_rect.h"

namespace pellucor {

inline constexpr int kClientWidth = 383;
inline constexpr int kClientHeight = 218;

inline constexpr ControlRect kImage1{0, 0, 393, 81};
inline constexpr ControlRect kGroupBox1{16, 85, 353, 89};
inline constexpr ControlRect kLabel1{10, 55, 103, 13};
inline constexpr ControlRect kBackup{19, 24, 89, 17};
inline constexpr ControlRect kRestore{111, 24, 89, 17};
inline constexpr ControlRect kEdit1{95, 52, 202, 21};
// Esc is the exit button (退出), not the Escape key; Cansle is the undo
// button (撤消操作), shown only while an operation is staged.
inline constexpr ControlRect kEsc{288, 184, 81, 25};
inline constexpr ControlRect kRun{203, 184, 81, 25};
inline constexpr ControlRect kFind{320, 135, 45, 25};
inline constexpr ControlRect kCansle{124, 184, 75, 25};

// Control ids. None is IDOK or IDCANCEL: Escape, which the dialog manager
// turns into IDCANCEL, presses nothing, and Enter, turned into IDOK,
// presses only the push button that has the focus.
enum ControlId : int {
  kIdImage1 = 100,
  kIdGroupBox1,
  kIdLabel1,
  kIdBackup,
  kIdRestore,
  kIdEdit1,
  kIdEsc,  // the exit button, not the Escape key
  kIdRun,
  kIdFind,
  kIdCansle,  // the undo button
};

}  // namespace pellucor

// The narrow seam between the main window's logic (TForm1) and the user:
// the controls it reads and sets, and every question it puts. The Win32
// window implements it; tests implement it to answer for the user.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>

#include "platform/program_run.h"

namespace pellucor {

class Form1View {
 public:
  virtual ~Form1View() = default;

  // Controls.
  virtual std::string editText() const = 0;
  virtual void setEditText(const std::string& text) = 0;
  virtual bool isBackupChecked() const = 0;
  virtual bool isRestoreChecked() const = 0;
  // Selects Restore the way a click does, so its click handler runs.
  virtual void checkRestore() = 0;
  virtual std::string backupCaption() const = 0;
  virtual std::string restoreCaption() const = 0;
  virtual void setLabel1Caption(const std::string& text) = 0;
  virtual void setRunCaption(const std::string& text) = 0;
  virtual void setCansleCaption(const std::string& text) = 0;
  virtual void setCansleVisible(bool visible) = 0;
  virtual void closeWindow() = 0;

  // Questions and dialogs. messageBox returns the button pressed (IDOK...).
  virtual int messageBox(const std::string& text, const std::string& caption, unsigned style) = 0;
  // A new timeout dialog, modal; its buttons write the two fields.
  virtual void showTimeoutDialog(std::string& menuTimeout, bool& menuConfirmed) = 0;
  // The open-file dialog; nothing when the user cancels.
  virtual std::optional<std::string> runOpenDialog(const std::string& filter,
                                                   const std::string& initialDir) = 0;
  // ShellExecute "open" of a program with parameters; the result is ignored.
  virtual void shellOpen(const std::string& program, const std::string& parameters) = 0;
  // A new save-file dialog (asks before replacing a file, no read-only box,
  // resizable); nothing when the user cancels.
  virtual std::optional<std::string> runSaveDialog(const std::string& filter,
                                                   const std::string& initialDir) = 0;
  // SHFileOperationA on `op`, modal, with the shell's own progress and
  // error windows; when `ownedByWindow` the main window owns them. Returns
  // the shell's result; `op.fAnyOperationsAborted` tells of an abort.
  virtual int shellFileOperation(SHFILEOPSTRUCTA& op, bool ownedByWindow) = 0;
  // Starts a program with its window hidden and waits a bounded time for
  // it, the window's messages handled and its input held off meanwhile;
  // whether it started and, when it ended within the wait, its exit code.
  virtual ProgramRun runHidden(const std::string& applicationPath,
                               const std::string& commandLine) = 0;
  // Restarts Windows through ExitWindowsEx; false when that is refused.
  virtual bool restartWindows() = 0;
};

}  // namespace pellucor

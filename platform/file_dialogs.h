// The common open and save dialogs, from comdlg32 loaded when a dialog is
// first opened. Imported at start, comdlg32 brings the print spooler with it
// (under Wine, the printing system), and the program's window took about a
// fifth longer to appear; most runs of the program open no file dialog.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/unique_handle.h"

namespace pellucor {

class FileDialogs {
 public:
  FileDialogs() = default;
  FileDialogs(const FileDialogs&) = delete;
  FileDialogs& operator=(const FileDialogs&) = delete;

  // `filters` is the NUL-separated, double-NUL-terminated list the dialogs
  // take; `initialDir` empty lets the dialog choose. The chosen path, or
  // nothing when the user cancelled. Throw PlatformError when comdlg32
  // cannot be loaded.
  // The open dialog accepts a name that does not exist yet, and a folder
  // that does not either: a backup names a new file.
  std::optional<std::string> open(HWND owner, const std::string& filters,
                                  const std::string& initialDir);
  // The save dialog asks before an existing file is chosen.
  std::optional<std::string> save(HWND owner, const std::string& filters,
                                  const std::string& initialDir);

 private:
  std::optional<std::string> run(const char* functionName, DWORD flags, HWND owner,
                                 const std::string& filters, const std::string& initialDir);

  UniqueModule library_;  // loaded at the first dialog, kept until the end
};

}  // namespace pellucor

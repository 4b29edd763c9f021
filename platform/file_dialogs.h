// The common open and save dialogs, from comdlg32 loaded when a dialog is
// first opened. Imported at start, comdlg32 brings the print spooler with it
// (under Wine, the printing system), and the program's window took about a
// fifth longer to appear; most runs of the program open no file dialog.
#pragma once

// commdlg.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include "platform/unique_handle.h"

namespace pellucor {

class FileDialogs {
 public:
  FileDialogs() = default;
  FileDialogs(const FileDialogs&) = delete;
  FileDialogs& operator=(const FileDialogs&) = delete;

  // GetOpenFileNameA and GetSaveFileNameA: true when the user chose a file.
  // Throw PlatformError when comdlg32 cannot be loaded.
  bool getOpenFileName(OPENFILENAMEA& dialog);
  bool getSaveFileName(OPENFILENAMEA& dialog);

 private:
  using DialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEA);
  DialogFunction function(const char* name);

  UniqueModule library_;  // loaded at the first dialog, kept until the end
};

}  // namespace pellucor

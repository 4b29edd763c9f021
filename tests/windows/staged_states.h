// The states of the system drive that staging leaves, laid out with the
// program's own staging steps in their order, for the tests of what comes
// after: the start-up check and undo.
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_system.h"
#include "staging/boot_ini.h"
#include "staging/payload_extraction.h"
#include "staging/staging_layout.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {

// Stand-in for the restore-menu script; undo and the start-up check never
// read it, they only keep or remove it.
inline const std::string kRestoreScript = "rem restore menu\r\n";

// The restore menu as the start-up offer installs it.
inline void stageRestoreMenu(const StagingLayout& layout, const std::string& menuTimeout) {
  forceDirectories(layout.ghostDir());
  writeFile(layout.restoreBat(), kRestoreScript);
  writePayloads(GetModuleHandleA(nullptr), layout);
  addRestoreEntryToBootIni(layout, menuTimeout);
}

// A pending backup or restore as a run stages it over whatever is there.
inline void stagePending(const StagingLayout& layout, const std::string& operationName) {
  forceDirectories(layout.ghostDir());
  // The saved copies are made with fail-if-exists: a refused copy is the
  // normal case of a second staging, so their results are not examined.
  if (operationName == kBackupName) {
    static_cast<void>(makePostBackupCopy(layout, "5"));
    writeFile(layout.restoreBat(), kRestoreScript);
  }
  writePayloads(GetModuleHandleA(nullptr), layout);
  static_cast<void>(makePreOperationCopy(layout));
  writePendingEntry(layout, operationName);
  writeFile(layout.ghostBat(), "rem one-time imaging\r\n");
  setAttributes(layout.ghostDir(), kAttrHidden);
}

}  // namespace pellucor::test

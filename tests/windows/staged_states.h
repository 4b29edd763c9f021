// The states of the system drive that staging leaves, laid out with the
// program's own staging steps in their order, for the tests of what comes
// after: the start-up check and undo.
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_system.h"
#include "staging/boot_ini.h"
#include "staging/imaging_scripts.h"
#include "staging/menu_target.h"
#include "staging/payload_extraction.h"
#include "staging/registry_record.h"
#include "staging/run_record.h"
#include "staging/staged_fallbacks.h"
#include "staging/staging_layout.h"
#include "staging/system_facts.h"
#include "tests/imaging_script_bytes.h"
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

// The restore menu for `image` on D: (partition 2 of the test machine) with
// the script the program writes for it, which a run's staging reads to
// judge whether the menu survives a failed dump. Returns that script.
inline std::string stageRestoreMenuFor(const StagingLayout& layout, const std::string& menuTimeout,
                                       const std::string& image) {
  forceDirectories(image.substr(0, image.rfind('\\')));
  writeFile(image, "the menu's image");
  stageRestoreMenu(layout, menuTimeout);
  const std::string script = examples::menuScript(2, image);
  writeFile(layout.restoreBat(), script);
  return script;
}

// A pending backup or restore as a run stages it over whatever is there, in
// the run's order: the restore menu's target kept, the saved copies, the
// payloads, the one-time script and the registry record, boot.ini last. A
// backup records `image`; by default the image recorded already.
inline void stagePending(const StagingLayout& layout, const std::string& operationName,
                         std::string image = readLastImage()) {
  forceDirectories(layout.ghostDir());
  const bool backup = operationName == kBackupName;
  const std::uint64_t now = currentFileTime();
  saveMenuTarget(layout, image, stagingIdFrom(now));
  // The saved copies are made with fail-if-exists: a refused copy is the
  // normal case of a second staging, so their results are not examined.
  if (backup) {
    static_cast<void>(makePostBackupCopy(layout, "5"));
    // The program's own writer: whether the menu of before survives a failed
    // dump is judged by the imaging lines of the two scripts.
    std::string driveRoot;
    std::int32_t driveType = 0;
    std::int32_t partitionNo = 0;
    writeRestoreMenuScript(layout, image, stagingIdFrom(now), SystemDriveFacts(),
                           {driveRoot, driveType, partitionNo});
  }
  writePayloads(GetModuleHandleA(nullptr), layout);
  static_cast<void>(makePreOperationCopy(layout));
  if (!backup) static_cast<void>(makePreRestoreCopy(layout));
  recordMenuKeptOnFailure(layout, stageFallbacks(layout, backup));
  writeFile(layout.ghostBat(), "rem one-time imaging\r\n");
  if (backup && !image.empty()) writeLastImage(image);
  writePendingEntry(layout, operationName);
  setAttributes(layout.ghostDir(), kAttrHidden);
}

// What the pending-operation path of the boot-time scripts does before the
// imaging tool runs: boot.bak becomes boot.ini, ghost.bat and boot.chk go.
inline void runPendingPathAtStart(const StagingLayout& layout) {
  SetFileAttributesA(layout.bootIni().c_str(), kAttrCleared);
  MoveFileExA(layout.bootBak().c_str(), layout.bootIni().c_str(), MOVEFILE_REPLACE_EXISTING);
  DeleteFileA(layout.ghostBat().c_str());
  DeleteFileA(layout.bootChk().c_str());
  DeleteFileA(layout.bootPrev().c_str());
}

}  // namespace pellucor::test

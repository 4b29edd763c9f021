// Which operation a pending staging runs at the next start, for the undo
// button's caption and every message of the undo. boot.ini's entry names
// it as the staging wrote it, but the start-up offer rewrites that entry as
// "还原系统" while a backup stays pending; the scripts still run ghost.bat,
// whose imaging command is the truth. Pure, tested natively.
#pragma once

#include <string>

namespace pellucor {

// Captions of the undo button once an operation is staged.
inline constexpr const char* kUndoBackupCaption = "撤消备份(&U)";
inline constexpr const char* kUndoRestoreCaption = "撤消还原(&U)";

// kBackupName or kRestoreName: by ghost.bat's imaging command where it holds
// one (a dump is a backup, a load a restore), otherwise by boot.ini's entry
// (exactly "备份系统" is a backup; any other entry, none included, counts as
// a restore, as it always has).
std::string pendingOperationName(const std::string& ghostBatBytes, const std::string& bootEntry);

// "撤消备份(&U)" or "撤消还原(&U)" for that name.
std::string undoCaptionFor(const std::string& pendingOperationName);

}  // namespace pellucor

// The edits of boot.ini and of its two saved copies. Every write goes
// through the private-profile functions, so a failed write raises
// "Unable to write to <path>" and ends the calling handler; nothing written
// before it is rolled back.
#pragma once

#include <string>

#include "staging/staging_layout.h"

namespace pellucor {

// The pending-operation edit: timeout 0, default C:\Avldr.bin, and the
// entry named after the operation; boot.ini is left hidden (2), not 7, so
// the boot-time scripts can replace it.
void writePendingEntry(const StagingLayout& layout, const std::string& operationName);

// The restore entry ("还原系统") in `target`, and the timeout when
// `menuTimeout` is not empty. The caller clears and sets the attributes.
enum class RestoreEditOrder { TimeoutFirst, EntryFirst };
void writeRestoreEntry(const std::string& target, const std::string& menuTimeout,
                       RestoreEditOrder order);

// The permanent restore menu in boot.ini itself: attributes cleared, the
// entry and then the timeout written, then read-only, hidden and system.
void addRestoreEntryToBootIni(const StagingLayout& layout, const std::string& menuTimeout);

// boot.ini -> ghost\boot.chk, fail-if-exists, after clearing boot.ini's
// attributes. A refused copy is the normal case of a second staging.
void makePreOperationCopy(const StagingLayout& layout);

// boot.ini -> ghost\boot.bak, fail-if-exists, its attributes cleared, then
// the restore entry written into it. "\ghost" must exist.
void makePostBackupCopy(const StagingLayout& layout, const std::string& menuTimeout);

// Removes the "C:\Avldr.bin" entry from `iniPath`, for when the loaders it
// starts are deleted; every other line stays as it was. The caller clears
// and sets the attributes.
void removeBootEntry(const std::string& iniPath);

// The "operating systems"/"C:\Avldr.bin" value without its quotes, or "".
std::string readBootEntry(const std::string& iniPath);

}  // namespace pellucor

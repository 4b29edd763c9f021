// What the boot-time side puts in place when a staged operation cannot run
// (a staged file is missing) or its imaging tool fails. DOS has no tool
// that edits a line of a file, so every boot.ini it may need is written
// here, before boot.ini is armed:
//   \bootprev.ini      boot.ini before the pending operation (boot.chk's
//                      text, kept outside \ghost, which may be what is lost)
//   \ghost\boot.err    a backup only: boot.ini after a failed dump, with the
//                      restore menu of before, or none when the dump wrote
//                      into that menu's own image or there was no menu
//   \ghost\Restore.err a backup only, when that menu stays: its Restore.bat
// The menu of before is what ghost\Restore.chk and ghost\boot.chk hold
// (menu_target.h), so these follow the first staging's saved state.
#pragma once

#include "staging/staging_layout.h"

namespace pellucor {

// Writes the fallbacks for the operation staged now; a restore removes a
// backup's that an earlier staging left. Needs ghost\boot.chk and, for a
// backup, the new ghost\Restore.bat in place. Returns whether the menu of
// before survives a failed dump (a restore dumps nothing: false). Failures
// raise PlatformError.
bool stageFallbacks(const StagingLayout& layout, bool backup);

// Whether two Restore.bat texts restore the same image: a dump into that
// image destroys the menu's image when it fails.
bool restoreTheSameImage(const std::string& scriptText, const std::string& otherScriptText);

// Removes all of them, once nothing is pending any more (an undo, or the
// program's start after the operation has run).
void discardFallbacks(const StagingLayout& layout);

}  // namespace pellucor

// What the restore menu restored before a staging, kept beside boot.chk so
// that an undo, or a backup that fails at the next start, can give the
// menu its earlier image back. Like boot.chk, it is kept from the first
// staging while an operation is pending: a second staging before the first
// has run changes only what it records of the staged operation.
//
// ghost\target.chk is a profile file:
//   [before]  image (the registry record then, "" for none), menu (1 when
//             ghost\Restore.bat existed; it is kept as ghost\Restore.chk)
//   [staged]  image, id (the staging's id, which its scripts and the boot-time
//             side's record carry), menukept (1 when the menu of before
//             survives a failed dump of this backup)
//   [locked]  the attributes an image and its span files had before this
//             staging cleared them for the dump, by path
// It stays after the operation has run; the next program start reads it
// once and removes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "staging/staging_layout.h"

namespace pellucor {

struct MenuTarget {
  std::string previousImage;  // "" when no image was recorded
  bool hadRestoreScript = false;
  std::string stagedImage;
  std::string stagingId;
  bool menuKeptOnFailure = false;
};

// Records the menu's target before an operation is staged for `imagePath`
// by the staging `stagingId`.
// With no operation pending (no boot.chk) it starts afresh; otherwise it
// keeps what the first staging saved and records this one as staged.
void saveMenuTarget(const StagingLayout& layout, const std::string& imagePath,
                    const std::string& stagingId);

// Records whether the menu of before survives a failed dump of the backup
// staged now (staged_fallbacks.h decides).
void recordMenuKeptOnFailure(const StagingLayout& layout, bool kept);

// Clears read-only, hidden and system on an image about to be replaced and
// on its span files, so the dump never meets a locked file, and records the
// attributes each had, once: a second staging keeps the first's.
void unlockImageForDump(const StagingLayout& layout, const std::string& imagePath);
// Gives them the recorded attributes back (a staging rolled back, an undo).
void relockImage(const StagingLayout& layout);

// The record, or nothing when there is none.
std::optional<MenuTarget> readMenuTarget(const StagingLayout& layout);

// Gives the restore menu the target it had before: ghost\Restore.bat from
// the kept copy (removed when there was none) and the registry record.
void putMenuTargetBack(const StagingLayout& layout, const MenuTarget& target);

// Removes the record and the kept script.
void discardMenuTarget(const StagingLayout& layout);

}  // namespace pellucor

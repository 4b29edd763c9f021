// The steps that keep what runs at the next start in administrators' hands:
// before a staging writes a byte, "\ghost" and every staged file already
// there are judged and, where anyone else owns them or may change them,
// taken over; "\ghost" is made with the administrators' list from its first
// moment; after the staging, every staged file gets the same list. An image
// folder the program makes gets it too, and an image that anyone else could
// have replaced is named before it is restored. On a volume that keeps no
// access lists (FAT) none of this applies and nothing changes.
#pragma once

#include <string>
#include <vector>

#include "staging/access_control.h"
#include "staging/staging_layout.h"

namespace pellucor {

// The files of the staging layout that the boot-time side reads, or that
// the program reads back to undo or judge an operation.
std::vector<std::string> stagedFilePaths(const StagingLayout& layout);

struct StagingAccess {
  // What was taken over, in the order it was: "\ghost" first.
  std::vector<std::string> takenOver;
  // What could not be taken over, and why; empty when everything could.
  std::string refusedPath;
  std::string refusalReason;
  bool refused() const { return !refusedPath.empty(); }
};

// Before anything is written: "\ghost", then each staged file, then each
// of `alsoFiles` (an image a backup goes over) that exists. A refusal stops
// at the first item that cannot be taken over, having written nothing.
// When nothing was refused and "\ghost" is missing, it is made with the
// administrators' list (on a volume without access lists, plainly).
// Making it may throw PlatformError.
StagingAccess takeOverStagingPlaces(AccessControl& access, const StagingLayout& layout,
                                    const std::vector<std::string>& alsoFiles);

// After the staged files are written: each that exists gets the
// administrators' list. Throws PlatformError when one cannot.
void protectStagedFiles(AccessControl& access, const StagingLayout& layout);

// The folders from `folder` up to its volume's root: "D:\a\b\" gives
// "D:\a\b", "D:\a", "D:\".
std::vector<std::string> foldersUpToRoot(const std::string& folder);

// Makes `folder` and every missing parent, each with the administrators'
// list on a volume that keeps access lists. Like making the folders
// without it, the result is not examined: false when a folder could not be
// made, and no further one is tried.
bool makeImageFolders(AccessControl& access, const std::string& folder);

// Whether anyone but administrators could have changed or replaced the
// image at `imagePath`, or a folder it lies in, on a volume that keeps
// access lists. A folder whose list cannot be read counts as one they
// could have; a missing image, or one on FAT, as not.
bool imageOpenToOthers(AccessControl& access, const std::string& imagePath);

}  // namespace pellucor

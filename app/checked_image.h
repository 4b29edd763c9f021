// The image a run stages, as its checks accepted it. Made once the checks
// pass and handed to every later step, which reads it and never the path
// field: the field is where the user types and what the user sees, and a
// step that read it again could stage a path no check has seen. A new path
// (one browsed after No to the overwrite question, a copy's destination)
// gets a new value from the same checks.
#pragma once

#include <cstdint>
#include <string>

#include "staging/imaging_scripts.h"

namespace pellucor {

struct CheckedImage {
  std::string path;                        // suffix in place
  ImagingMode mode = ImagingMode::Backup;  // what the next start does with it
  std::string ImageDir;                    // up to and including its last "\" or ":"
  std::string ImageDrive;                  // its first two characters, "D:"
  std::int32_t ImageDriveType = 0;         // GetDriveTypeA of ImageDrive
  std::string DriveKind;                   // ImageDriveType in words for captions (driveKindOf)
};

}  // namespace pellucor

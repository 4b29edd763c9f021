// The staged files on a system drive that compresses files ("Compress
// drive" set on NTFS): each is stored uncompressed as it is made, and so is
// "\ghost", so that what is created in it starts uncompressed. The loaders
// and DOS read these files at the next start with code of their own.
#pragma once

#include <string>

#include "staging/staging_layout.h"

namespace pellucor {

class VolumeCompression;

// The calls on the system drive's volume: the layout's, else the system's.
const VolumeCompression& systemDriveVolume(const StagingLayout& layout);

// Whether the system drive's volume stores files compressed on request.
bool systemDriveCompresses(const StagingLayout& layout);

// On such a drive: "\ghost" (when it exists and `path` lies in it) and the
// staged file at `path` stored uncompressed; elsewhere nothing. A failure
// raises PlatformError and stops the run.
void keepStagedFileUncompressed(const StagingLayout& layout, const std::string& path);

}  // namespace pellucor

// Writes the four payloads the program carries as resources (type "EXE",
// names "EXE1".."EXE4") to their places on the system drive and hides them.
#pragma once

#include <windows.h>

#include "staging/staging_layout.h"

namespace pellucor {

// Every file is written whole beside its place ("<path>.part") and then
// moved over it, an existing one's attributes cleared for the move; when
// writing or moving fails, the earlier file stays as it was and the partial
// one goes. The three root files and "\ghost" end hidden; ghost.exe keeps
// the attributes it was created with. A payload that cannot be written or
// put in place raises 'Cannot create file "<path>". <reason>', naming the
// payload; the payloads written before it stay. On a system drive that
// compresses files (staged_compression.h), "\ghost" and each file are
// stored uncompressed as they are created, and a failure to do so raises
// PlatformError.
void writePayloads(HMODULE module, const StagingLayout& layout);
// The same, told whether the drive compresses files.
void writePayloads(HMODULE module, const StagingLayout& layout, bool driveCompresses);

}  // namespace pellucor

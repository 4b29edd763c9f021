// MEMDISK's part: the boot image becomes floppy A:, a writable copy in
// memory that is gone at the next restart. Here: the image's files, read
// out with mtools into a fresh temporary directory, attributes included.
#pragma once

#include <optional>
#include <string>

#include "temp_dir.h"
#include "trace.h"

namespace sim {

// Nothing when the image does not boot (already traced).
std::optional<TempDir> loadBootImage(const std::string& imagePath, Trace& trace);

}  // namespace sim

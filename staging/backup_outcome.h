// What the program decides, from facts alone, about the image of a backup:
// whether a new one may not fit on its drive, and which files beside it are
// its spans. Whether a dump completed is never judged here: only the
// boot-time side knows, and it leaves a record (run_record.h). No Win32
// here, so the rules are tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace pellucor {

// Space for a backup. The dump replaces an existing image at the same path
// and its span files, so their bytes count as free.
struct BackupSpace {
  std::uint64_t freeOnImageDrive = 0;
  std::uint64_t replacedByDump = 0;  // the existing image and its span files
  std::uint64_t usedOnSystemDrive = 0;
  std::uint64_t notImaged = 0;  // pagefile.sys and hiberfil.sys
};

// The bytes the dump reads: the used space less what it leaves out.
std::uint64_t imagedBytes(const BackupSpace& space);
// What the compressed image may need, in bytes.
std::uint64_t expectedImageBytes(const BackupSpace& space);
// Whether the image may not fit where it is to go.
bool imageMayNotFit(const BackupSpace& space);
std::uint64_t availableForImage(const BackupSpace& space);

// Whether `candidate` (a file name in the image's folder) is a span file
// of the image named `imageName`. The imaging tool writes spans under 8.3
// names: the image's name, cut so that a number of three or four digits
// still fits eight characters, and ".ghs".
bool isSpanFileOf(const std::string& imageName, const std::string& candidate);

// Bytes as whole megabytes (MiB), rounded up, for a message.
std::uint64_t wholeMegabytes(std::uint64_t bytes);

}  // namespace pellucor

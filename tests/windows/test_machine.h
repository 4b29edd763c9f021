// The test machine under Wine: drive letters mapped to fresh directories by
// scripts/wine-machine.sh, with C: partition 1, D: and F: fixed, E: a CD-ROM,
// G: removable, H: a network drive, I: a RAM disk, Z: fixed. Tests reach its
// files through the Win32 API only.
#pragma once

#include <cstdint>
#include <string>

namespace pellucor::test {

// Deletes everything below a drive's root (attributes cleared first), so a
// test starts from an empty drive.
void wipeDrive(char letter);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
// The read-only, hidden and system bits. Wine adds the archive bit when it
// stores attributes, so tests compare only these three.
std::uint32_t rhsBits(const std::string& path);

}  // namespace pellucor::test

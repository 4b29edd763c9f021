#include "staging/backup_outcome.h"

#include "platform/ascii_case.h"

namespace pellucor {
namespace {

bool sameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

std::string stemOf(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string extensionOf(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// The dump runs with -z9, the imaging tool's highest compression. On the
// files of a Windows XP partition (programs, libraries, logs) that gives
// about half; but much of a system drive is compressed already (the
// driver and service-pack cabinets, media, archives) and shrinks little.
// Four fifths of the bytes to be imaged keeps the question for drives where
// the dump may really run out, without asking on every roomy drive.
std::uint64_t imagedBytes(const BackupSpace& space) {
  return space.usedOnSystemDrive > space.notImaged ? space.usedOnSystemDrive - space.notImaged : 0;
}

std::uint64_t expectedImageBytes(const BackupSpace& space) { return imagedBytes(space) / 5 * 4; }

std::uint64_t availableForImage(const BackupSpace& space) {
  return space.freeOnImageDrive + space.replacedByDump;
}

bool imageMayNotFit(const BackupSpace& space) {
  return availableForImage(space) < expectedImageBytes(space);
}

bool isSpanFileOf(const std::string& imageName, const std::string& candidate) {
  if (!sameLetters(extensionOf(candidate), ".ghs")) return false;
  const std::string imageStem = stemOf(imageName);
  const std::string stem = stemOf(candidate);
  for (std::size_t digits = 3; digits <= 4; ++digits) {
    if (stem.size() <= digits) continue;
    const std::string number = stem.substr(stem.size() - digits);
    const std::string name = stem.substr(0, stem.size() - digits);
    if (!allDigits(number) || name.size() > imageStem.size()) continue;
    if (!sameLetters(name, imageStem.substr(0, name.size()))) continue;
    if (name.size() == imageStem.size() || stem.size() == 8) return true;
  }
  return false;
}

std::uint64_t wholeMegabytes(std::uint64_t bytes) {
  constexpr std::uint64_t kMegabyte = 1024 * 1024;
  return (bytes + kMegabyte - 1) / kMegabyte;
}

}  // namespace pellucor

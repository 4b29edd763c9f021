#include "dos_attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "dos.h"

namespace sim {
namespace {

constexpr unsigned kStoredBits = kHidden | kSystem;
constexpr mode_t kAllWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Wine widens write permission within the umask it started with; read it
// without changing it (umask() would, for the whole process).
mode_t processUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

}  // namespace

unsigned parseDosAttribValue(const std::string& value) {
  if (value.size() <= 2 || value[0] != '0' || value[1] != 'x') return 0;
  const std::string text = value.substr(0, value.find('\0'));
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 16);
  if (*end != '\0') return 0;
  return static_cast<unsigned>(parsed) & kStoredBits;
}

std::optional<std::string> formatDosAttribValue(unsigned attrs) {
  const unsigned stored = attrs & kStoredBits;
  if (stored == 0) return std::nullopt;
  char text[11];
  std::snprintf(text, sizeof text, "0x%x", stored);
  return std::string(text);
}

std::optional<unsigned> readHostAttributes(const std::string& hostPath) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return std::nullopt;
  unsigned attrs = S_ISDIR(info.st_mode) ? kDirectory : kArchive;
  if ((info.st_mode & kAllWriteBits) == 0) attrs |= kReadOnly;
  char value[65];
  const ssize_t length = getxattr(hostPath.c_str(), kDosAttribXattr, value, sizeof value - 1);
  if (length > 0)
    attrs |= parseDosAttribValue(std::string(value, static_cast<std::size_t>(length)));
  return attrs;
}

bool writeHostAttributes(const std::string& hostPath, unsigned attrs) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return false;
  mode_t mode = info.st_mode & 07777;
  if (attrs & kReadOnly) {
    if (!S_ISDIR(info.st_mode)) mode &= ~kAllWriteBits;
  } else {
    mode |= (S_IRUSR | S_IWUSR | ((mode & (S_IRGRP | S_IROTH)) >> 1)) & ~processUmask();
  }
  // The extended attribute needs write permission to change for users other
  // than root: write it while the file is still writable.
  const bool becomesReadOnly = (mode & kAllWriteBits) == 0;
  if (!becomesReadOnly && chmod(hostPath.c_str(), mode) != 0) return false;
  bool ok = true;
  if (const std::optional<std::string> value = formatDosAttribValue(attrs)) {
    ok = setxattr(hostPath.c_str(), kDosAttribXattr, value->data(), value->size(), 0) == 0;
  } else if (removexattr(hostPath.c_str(), kDosAttribXattr) != 0 && errno != ENODATA &&
             errno != ENOTSUP) {
    ok = false;
  }
  if (becomesReadOnly && chmod(hostPath.c_str(), mode) != 0) return false;
  return ok;
}

}  // namespace sim

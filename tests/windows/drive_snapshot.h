// Every file and directory below a drive of the test machine with its bytes
// and its read-only, hidden and system bits, so a test can say "nothing on
// the drive changed" or name exactly what did.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "platform/unique_handle.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {

struct SnapshotEntry {
  bool directory = false;
  std::string bytes;
  std::uint32_t rhs = 0;
  bool operator==(const SnapshotEntry& o) const {
    return directory == o.directory && bytes == o.bytes && rhs == o.rhs;
  }
};

inline std::ostream& operator<<(std::ostream& out, const SnapshotEntry& e) {
  return out << (e.directory ? "<dir>" : std::to_string(e.bytes.size()) + " bytes") << " rhs "
             << e.rhs;
}

using DriveSnapshot = std::map<std::string, SnapshotEntry>;  // upper-case path

inline void snapshotInto(const std::string& dir, bool isDriveRoot, DriveSnapshot& out) {
  WIN32_FIND_DATAA found;
  UniqueFindHandle find(FindFirstFileA((dir + "\\*").c_str(), &found));
  if (!find) return;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    // Wine's own folders on C: are not the program's business.
    if (isDriveRoot &&
        (lstrcmpiA(name.c_str(), "windows") == 0 || lstrcmpiA(name.c_str(), "users") == 0)) {
      continue;
    }
    const std::string path = dir + "\\" + name;
    std::string key = path;
    CharUpperBuffA(key.data(), static_cast<DWORD>(key.size()));
    SnapshotEntry entry;
    entry.directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.rhs = rhsBits(path);
    if (entry.directory) {
      snapshotInto(path, false, out);
    } else {
      entry.bytes = readFile(path);
    }
    out[key] = entry;
  } while (FindNextFileA(find.get(), &found));
}

inline DriveSnapshot snapshotDrive(char letter) {
  DriveSnapshot out;
  snapshotInto(std::string(1, letter) + ":", true, out);
  return out;
}

}  // namespace pellucor::test

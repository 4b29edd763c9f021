#include "tests/windows/test_machine.h"

#include <windows.h>

#include <stdexcept>

#include "platform/file_system.h"
#include "platform/unique_handle.h"

namespace pellucor::test {
namespace {

bool keptOnWipe(const std::string& name) {
  // C: is also Wine's system drive: its windows and users folders stay.
  return lstrcmpiA(name.c_str(), "windows") == 0 || lstrcmpiA(name.c_str(), "users") == 0;
}

// Deletes what lies below `dir`, attributes cleared first; at a drive root
// Wine's own folders are kept.
void removeContents(const std::string& dir, bool isDriveRoot) {
  WIN32_FIND_DATAA found;
  UniqueFindHandle find(FindFirstFileA((dir + "\\*").c_str(), &found));
  if (!find) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == ".." || (isDriveRoot && keptOnWipe(name))) continue;
    const std::string path = dir + "\\" + name;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      removeContents(path, false);
      RemoveDirectoryA(path.c_str());
    } else {
      DeleteFileA(path.c_str());
    }
  } while (FindNextFileA(find.get(), &found));
}

}  // namespace

void wipeDrive(char letter) {
  // Z: is Wine's view of the whole Unix file system.
  if (letter == 'Z' || letter == 'z') throw std::logic_error("Z: must never be wiped");
  removeContents(std::string(1, letter) + ":", true);
}

void writeFile(const std::string& path, const std::string& bytes) {
  UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string readFile(const std::string& path) { return readWholeFile(path); }

std::uint32_t rhsBits(const std::string& path) {
  return attributesOf(path) &
         (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

}  // namespace pellucor::test

#include "bench/bench_machine.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/unique_handle.h"
#include "staging/staging_layout.h"

namespace pellucor::bench {
namespace {

constexpr const char* kSysDrive = "C:";
constexpr const char kXpBootIni[] =
    "[boot loader]\r\n"
    "timeout=30\r\n"
    "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
    "[operating systems]\r\n"
    "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" "
    "/noexecute=optin /fastdetect\r\n";

void removeFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
      GetLastError() != ERROR_PATH_NOT_FOUND) {
    throw std::runtime_error("cannot delete " + path);
  }
}

// The staged folder holds files only.
void removeFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  {
    UniqueFindHandle search(FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!search) return;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        removeFile(folder + "\\" + found.cFileName);
      }
    } while (FindNextFileA(search.get(), &found));
  }
  SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!RemoveDirectoryA(folder.c_str())) throw std::runtime_error("cannot remove " + folder);
}

void writeBootIni(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DWORD written = 0;
  BOOL ok = FALSE;
  {
    UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot write " + path);
    ok = WriteFile(file.get(), kXpBootIni, sizeof kXpBootIni - 1, &written, nullptr);
  }
  if (!ok || written != sizeof kXpBootIni - 1) throw std::runtime_error("cannot write " + path);
  SetFileAttributesA(path.c_str(),
                     FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

}  // namespace

void resetSystemDrive() {
  const StagingLayout layout(kSysDrive);
  for (const std::string& file : {layout.avldr(), layout.avlgo(), layout.ghostImg()}) {
    removeFile(file);
  }
  removeFolder(layout.ghostDir());
  writeBootIni(layout.bootIni());
  RegDeleteKeyA(HKEY_CURRENT_USER, kRegistryKey);
}

}  // namespace pellucor::bench

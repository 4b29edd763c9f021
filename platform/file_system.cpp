#include "platform/file_system.h"

#include <windows.h>

#include "platform/platform_error.h"
#include "platform/unique_handle.h"

namespace pellucor {

static_assert(kNoAttributes == INVALID_FILE_ATTRIBUTES);

std::uint32_t attributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool pathExists(const std::string& path) { return attributesOf(path) != kNoAttributes; }

bool fileExists(const std::string& path) {
  const DWORD a = attributesOf(path);
  return a != kNoAttributes && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool directoryExists(const std::string& path) {
  const DWORD a = attributesOf(path);
  return a != kNoAttributes && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool setAttributes(const std::string& path, std::uint32_t attributes) {
  return SetFileAttributesA(path.c_str(), attributes) != FALSE;
}

bool copyFileFailIfExists(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), TRUE) != FALSE;
}

bool deleteFile(const std::string& path) {
  DeleteFileA(path.c_str());
  return !pathExists(path);
}

bool deleteUnlocked(const std::string& path) {
  setAttributes(path, kAttrCleared);
  return deleteFile(path);
}

std::optional<std::uint64_t> fileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool moveFileReplacing(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool moveOverLocked(const std::string& from, const std::string& to) {
  const std::uint32_t before = attributesOf(to);
  if (before != kNoAttributes) setAttributes(to, kAttrCleared);
  if (moveFileReplacing(from, to)) return true;
  const DWORD reason = GetLastError();
  if (before != kNoAttributes) setAttributes(to, before);
  SetLastError(reason);
  return false;
}

void createDirectory(const std::string& path) {
  if (!CreateDirectoryA(path.c_str(), nullptr)) throwSystemError(GetLastError());
}

bool removeEmptyDirectory(const std::string& path) {
  RemoveDirectoryA(path.c_str());
  return !pathExists(path);
}

bool forceDirectories(const std::string& path) {
  std::string dir = path;
  while (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  if (dir.empty() || directoryExists(dir)) return true;
  const auto slash = dir.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0) {
    const std::string parent = dir.substr(0, slash);
    // Stop at a drive root ("D:") or a lone drive designator.
    if (!(parent.size() == 2 && parent[1] == ':') && !forceDirectories(parent)) return false;
  }
  return CreateDirectoryA(dir.c_str(), nullptr) != FALSE || directoryExists(dir);
}

std::string readFileOrNothing(const std::string& path) {
  try {
    return readWholeFile(path);
  } catch (const PlatformError&) {
    return {};
  }
}

std::string readWholeFile(const std::string& path) {
  UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    throw PlatformError("Cannot open file \"" + path + "\". " + systemErrorText(GetLastError()));
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
      throw PlatformError("Cannot read file \"" + path + "\". " + systemErrorText(GetLastError()));
    }
    if (got == 0) return content;
    content.append(buffer, got);
  }
}

void writeWholeFile(const std::string& path, std::string_view bytes) {
  UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    throw PlatformError("Cannot create file \"" + path + "\". " + systemErrorText(GetLastError()));
  }
  DWORD written = 0;
  const auto size = static_cast<DWORD>(bytes.size());
  if (!WriteFile(file.get(), bytes.data(), size, &written, nullptr) || written != size) {
    throw PlatformError("Stream write error");
  }
}

void replaceUnlocked(const std::string& path, std::string_view bytes) {
  setAttributes(path, kAttrCleared);
  writeWholeFile(path, bytes);
}

FileStamp fileStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return {};
  FileStamp stamp;
  stamp.exists = true;
  stamp.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  stamp.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  stamp.lastWrite = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
  return stamp;
}

std::uint64_t currentFileTime() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}

std::optional<DiskSpace> diskSpaceOf(const std::string& path) {
  ULARGE_INTEGER freeToCaller{};
  ULARGE_INTEGER total{};
  ULARGE_INTEGER totalFree{};
  if (!GetDiskFreeSpaceExA(path.c_str(), &freeToCaller, &total, &totalFree)) return std::nullopt;
  return DiskSpace{freeToCaller.QuadPart, total.QuadPart, totalFree.QuadPart};
}

std::vector<std::string> fileNamesIn(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  UniqueFindHandle search(FindFirstFileA((directory + "\\*").c_str(), &found));
  if (!search) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileA(search.get(), &found));
  return names;
}

}  // namespace pellucor

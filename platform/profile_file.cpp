#include "platform/profile_file.h"

#include <windows.h>

#include "platform/platform_error.h"

namespace pellucor {

void writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
  if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str())) {
    throw PlatformError("Unable to write to " + path);
  }
}

void deleteProfileKey(const std::string& path, const std::string& section, const std::string& key) {
  // A null value is the profile functions' way of deleting a key.
  if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path.c_str())) {
    throw PlatformError("Unable to write to " + path);
  }
}

std::string readProfileString(const std::string& path, const std::string& section,
                              const std::string& key) {
  char buffer[2048] = {};
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                                sizeof buffer, path.c_str());
  return std::string(buffer, length);
}

std::vector<std::string> profileKeys(const std::string& path, const std::string& section) {
  // A null key asks for every key of the section, each ended by a NUL.
  std::vector<char> buffer(32 * 1024);
  const DWORD length = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                                static_cast<DWORD>(buffer.size()), path.c_str());
  std::vector<std::string> keys;
  for (DWORD start = 0; start < length;) {
    const std::string key(buffer.data() + start);
    if (key.empty()) break;
    keys.push_back(key);
    start += static_cast<DWORD>(key.size()) + 1;
  }
  return keys;
}

}  // namespace pellucor

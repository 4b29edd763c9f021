#include "platform/system_directory.h"

#include <windows.h>

#include <vector>

#include "platform/platform_error.h"

namespace pellucor {

std::string systemDirectory() {
  std::vector<char> buffer(MAX_PATH + 1);
  UINT length = GetSystemDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = GetSystemDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
  }
  if (length == 0 || length >= buffer.size()) throwSystemError(GetLastError());
  return std::string(buffer.data(), length);
}

}  // namespace pellucor

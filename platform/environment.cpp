#include "platform/environment.h"

#include <windows.h>

namespace pellucor {

std::string systemDriveFromHomeDrive() {
  char buffer[256] = {};
  ExpandEnvironmentStringsA("%HomeDrive%", buffer, 255);
  return std::string(buffer).substr(0, 2);
}

}  // namespace pellucor

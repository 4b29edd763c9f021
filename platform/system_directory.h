// The system directory (GetSystemDirectoryA), where the programs that come
// with Windows live; naming them by full path keeps anything on the search
// path from standing in for them.
#pragma once

#include <string>

namespace pellucor {

// Throws PlatformError when the system cannot say.
std::string systemDirectory();

}  // namespace pellucor

// The visible top-level windows of one process, as the bench driver sees
// them from outside.
#pragma once

#include <windows.h>

#include <vector>

namespace pellucor::bench {

std::vector<HWND> visibleTopLevelWindows(DWORD processId);

}  // namespace pellucor::bench

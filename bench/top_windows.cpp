#include "bench/top_windows.h"

namespace pellucor::bench {
namespace {

struct Search {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND hwnd, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == search->processId && IsWindowVisible(hwnd)) search->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> visibleTopLevelWindows(DWORD processId) {
  Search search{processId, {}};
  EnumWindows(&collect, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace pellucor::bench

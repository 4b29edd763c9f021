#include "platform/token_privileges.h"

namespace pellucor {

EnabledPrivileges::EnabledPrivileges(const std::vector<const char*>& names) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    return;
  }
  token_.reset(token);
  for (const char* name : names) {
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueA(nullptr, name, &wanted.Privileges[0].Luid)) continue;
    TOKEN_PRIVILEGES before{};
    DWORD size = sizeof before;
    // It succeeds also when it assigns nothing; the error code tells.
    if (!AdjustTokenPrivileges(token_.get(), FALSE, &wanted, sizeof before, &before, &size) ||
        GetLastError() != ERROR_SUCCESS) {
      continue;
    }
    // Nothing changed: it was enabled already and stays so.
    if (before.PrivilegeCount == 0) continue;
    previous_.push_back(before.Privileges[0]);
  }
}

EnabledPrivileges::~EnabledPrivileges() {
  for (const auto& privilege : previous_) {
    TOKEN_PRIVILEGES back{};
    back.PrivilegeCount = 1;
    back.Privileges[0] = privilege;
    AdjustTokenPrivileges(token_.get(), FALSE, &back, 0, nullptr, nullptr);
  }
}

}  // namespace pellucor

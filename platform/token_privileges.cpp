#include "platform/token_privileges.h"

namespace pellucor {

UniqueFileHandle openOwnToken() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    return UniqueFileHandle();
  }
  return UniqueFileHandle(token);
}

bool enablePrivilege(HANDLE token, const char* name, TOKEN_PRIVILEGES* before) {
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueA(nullptr, name, &wanted.Privileges[0].Luid)) return false;
  DWORD size = before ? sizeof *before : 0;
  // It succeeds also when it assigns nothing; the error code tells.
  return AdjustTokenPrivileges(token, FALSE, &wanted, size, before, before ? &size : nullptr) &&
         GetLastError() == ERROR_SUCCESS;
}

EnabledPrivileges::EnabledPrivileges(const std::vector<const char*>& names) {
  token_ = openOwnToken();
  if (!token_) return;
  for (const char* name : names) {
    TOKEN_PRIVILEGES before{};
    if (!enablePrivilege(token_.get(), name, &before)) continue;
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

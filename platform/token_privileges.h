// Privileges of the program's own token, enabled for as long as an object
// lives and put back as they were after. Taking over a file another
// account owns needs SeTakeOwnershipPrivilege (administrators hold it,
// disabled); SeRestorePrivilege lets an owner be set that the token does
// not hold.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/unique_handle.h"

namespace pellucor {

// The program's own token, opened so that privileges can be enabled; not
// valid when the system refuses it.
UniqueFileHandle openOwnToken();

// Enables `name` in `token` (from openOwnToken): whether it is enabled now;
// false when the token does not hold it. `before`, when given, receives the
// state it replaced, with no entries when it was enabled already.
bool enablePrivilege(HANDLE token, const char* name, TOKEN_PRIVILEGES* before = nullptr);

class EnabledPrivileges {
 public:
  // Enables what the token holds of `names`; those it does not hold are
  // passed over: the call that needs them then fails with its own error.
  explicit EnabledPrivileges(const std::vector<const char*>& names);
  ~EnabledPrivileges();
  EnabledPrivileges(const EnabledPrivileges&) = delete;
  EnabledPrivileges& operator=(const EnabledPrivileges&) = delete;

 private:
  UniqueFileHandle token_;
  std::vector<LUID_AND_ATTRIBUTES> previous_;
};

}  // namespace pellucor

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

class EnabledPrivileges {
 public:
  // Enables what the token holds of `names`; those it does not hold are
  // passed over: the call that needs them then fails with its own error.
  explicit EnabledPrivileges(const std::vector<const char*>& names);
  ~EnabledPrivileges();
  EnabledPrivileges(const EnabledPrivileges&) = delete;
  EnabledPrivileges& operator=(const EnabledPrivileges&) = delete;

  // How many of them were enabled by this object.
  std::size_t enabledCount() const { return previous_.size(); }

 private:
  UniqueFileHandle token_;
  std::vector<LUID_AND_ATTRIBUTES> previous_;
};

}  // namespace pellucor

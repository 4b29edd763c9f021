// The access rules' seam answered by Windows: owners and access lists read
// and set through platform/file_security, translated to and from the
// rules' terms.
#pragma once

#include <windows.h>

#include "platform/file_security.h"
#include "staging/access_control.h"

namespace pellucor {

class SystemAccessControl : public AccessControl {
 public:
  // `setter` sets each descriptor: SetFileSecurityA, or a recorder in tests.
  explicit SystemAccessControl(FileSecuritySetter setter = setFileSecurity);

  bool keepsAccessLists(const std::string& path) override;
  bool runningUserIsAdministrator() override;
  std::optional<FoundObject> find(const std::string& path) override;
  // The owner first (with SeTakeOwnershipPrivilege and SeRestorePrivilege
  // enabled while it is set), then the protected list, which the new owner
  // may always set: an administrator takes over a file whose list shuts
  // administrators out.
  void apply(const std::string& path, const ObjectSecurity& security) override;
  void makeFolder(const std::string& path, const std::optional<ObjectSecurity>& security) override;

 private:
  SidBytes sidOf(Trustee trustee) const;
  AccessListBuffer listOf(const ObjectSecurity& security) const;

  FileSecuritySetter setter_;
  SidBytes runningUser_;
};

// The rules' terms for an owner and access list as the system hands them
// out; `runningUser` tells the program's own account.
ObjectSecurity describeSecurity(PSID owner, PACL accessList, SECURITY_DESCRIPTOR_CONTROL control,
                                const SidBytes& runningUser);

}  // namespace pellucor

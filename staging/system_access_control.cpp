#include "staging/system_access_control.h"

#include "platform/platform_error.h"
#include "platform/token_privileges.h"

namespace pellucor {
namespace {

const struct {
  Trustee trustee;
  WELL_KNOWN_SID_TYPE type;
} kWellKnown[] = {
    {Trustee::LocalSystem, WinLocalSystemSid},
    {Trustee::Administrators, WinBuiltinAdministratorsSid},
    {Trustee::Users, WinBuiltinUsersSid},
    {Trustee::PowerUsers, WinBuiltinPowerUsersSid},
    {Trustee::AuthenticatedUsers, WinAuthenticatedUserSid},
    {Trustee::Everyone, WinWorldSid},
    {Trustee::CreatorOwner, WinCreatorOwnerSid},
};

Trustee trusteeOf(PSID sid, const SidBytes& runningUser) {
  if (sid == nullptr || !IsValidSid(sid)) return Trustee::Other;
  for (const auto& known : kWellKnown) {
    if (IsWellKnownSid(sid, known.type)) return known.trustee;
  }
  if (!runningUser.empty() && EqualSid(sid, const_cast<BYTE*>(runningUser.data()))) {
    return Trustee::RunningUser;
  }
  return Trustee::Other;
}

AccessEntry entryOf(const ACE_HEADER* header, const SidBytes& runningUser) {
  AccessEntry entry;
  entry.flags = header->AceFlags;
  // Every kind of entry has its rights right after the header; only the
  // two plain kinds have the account right after them.
  entry.rights = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header)->Mask;
  switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
      entry.kind = EntryKind::Allow;
      break;
    case ACCESS_DENIED_ACE_TYPE:
      entry.kind = EntryKind::Deny;
      break;
    default:
      entry.kind = EntryKind::Other;
      entry.trustee = Trustee::Other;
      return entry;
  }
  auto* ace = const_cast<ACCESS_ALLOWED_ACE*>(reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header));
  entry.trustee = trusteeOf(&ace->SidStart, runningUser);
  return entry;
}

}  // namespace

ObjectSecurity describeSecurity(PSID owner, PACL accessList, SECURITY_DESCRIPTOR_CONTROL control,
                                const SidBytes& runningUser) {
  ObjectSecurity security;
  security.owner = trusteeOf(owner, runningUser);
  security.hasAccessList = accessList != nullptr;
  security.listProtected = (control & SE_DACL_PROTECTED) != 0;
  if (accessList == nullptr) return security;
  for (DWORD i = 0; i < accessList->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(accessList, i, &ace)) throwSystemError(GetLastError());
    security.entries.push_back(entryOf(static_cast<const ACE_HEADER*>(ace), runningUser));
  }
  return security;
}

SystemAccessControl::SystemAccessControl(FileSecuritySetter setter)
    : setter_(std::move(setter)), runningUser_(runningUserSid()) {}

bool SystemAccessControl::keepsAccessLists(const std::string& path) {
  return volumeKeepsAccessLists(path.substr(0, 3));
}

bool SystemAccessControl::runningUserIsAdministrator() { return runningAsAdministrator(); }

std::optional<FoundObject> SystemAccessControl::find(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  FoundObject found;
  found.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  found.isReparsePoint = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  DWORD error = 0;
  if (const auto named = readNamedSecurity(path, error)) {
    found.security =
        describeSecurity(named->owner, named->accessList, named->control, runningUser_);
  }
  return found;
}

SidBytes SystemAccessControl::sidOf(Trustee trustee) const {
  if (trustee == Trustee::RunningUser) return runningUser_;
  for (const auto& known : kWellKnown) {
    if (known.trustee == trustee) return wellKnownSid(known.type);
  }
  throw PlatformError("无法确定要设置的帐户");
}

AccessListBuffer SystemAccessControl::listOf(const ObjectSecurity& security) const {
  AccessListBuffer list;
  for (const auto& entry : security.entries) {
    // The program asks for allowing entries only.
    if (entry.kind != EntryKind::Allow) throw PlatformError("无法设置拒绝访问的权限项");
    list.allow(sidOf(entry.trustee), entry.rights, entry.flags);
  }
  return list;
}

void SystemAccessControl::apply(const std::string& path, const ObjectSecurity& security) {
  {
    const EnabledPrivileges privileges({"SeTakeOwnershipPrivilege", "SeRestorePrivilege"});
    SidBytes owner = sidOf(security.owner);
    OwnedDescriptor ownerOnly(owner.data(), nullptr, false);
    if (const DWORD error = setter_(path, OWNER_SECURITY_INFORMATION, ownerOnly.get())) {
      throw PlatformError("无法更改" + path + "的所有者：" + systemErrorText(error));
    }
  }
  AccessListBuffer list = listOf(security);
  OwnedDescriptor listOnly(nullptr, list.build(), security.listProtected);
  const SECURITY_INFORMATION what =
      DACL_SECURITY_INFORMATION |
      (security.listProtected ? PROTECTED_DACL_SECURITY_INFORMATION : 0);
  if (const DWORD error = setter_(path, what, listOnly.get())) {
    throw PlatformError("无法更改" + path + "的访问权限：" + systemErrorText(error));
  }
}

void SystemAccessControl::makeFolder(const std::string& path,
                                     const std::optional<ObjectSecurity>& security) {
  if (!security) {
    createFolderWithSecurity(path, nullptr);
    return;
  }
  SidBytes owner = sidOf(security->owner);
  AccessListBuffer list = listOf(*security);
  OwnedDescriptor descriptor(owner.data(), list.build(), security->listProtected);
  createFolderWithSecurity(path, descriptor.get());
}

}  // namespace pellucor

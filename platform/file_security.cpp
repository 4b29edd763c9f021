#include "platform/file_security.h"

#include <aclapi.h>

#include "platform/platform_error.h"

namespace pellucor {

std::optional<NamedSecurity> readNamedSecurity(const std::string& path, DWORD& error) {
  NamedSecurity found;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  error = GetNamedSecurityInfoA(const_cast<char*>(path.c_str()), SE_FILE_OBJECT,
                                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                &found.owner, nullptr, &found.accessList, nullptr, &descriptor);
  if (error != ERROR_SUCCESS) return std::nullopt;
  found.descriptor.reset(descriptor);
  DWORD revision = 0;
  if (!GetSecurityDescriptorControl(descriptor, &found.control, &revision)) {
    error = GetLastError();
    return std::nullopt;
  }
  return found;
}

SidBytes wellKnownSid(WELL_KNOWN_SID_TYPE type) {
  SidBytes sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) throwSystemError(GetLastError());
  sid.resize(size);
  return sid;
}

SidBytes runningUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    throwSystemError(GetLastError());
  }
  const UniqueFileHandle owned(token);
  DWORD size = 0;
  GetTokenInformation(owned.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !GetTokenInformation(owned.get(), TokenUser, buffer.data(), size, &size)) {
    throwSystemError(GetLastError());
  }
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  const auto* bytes = static_cast<const BYTE*>(sid);
  return SidBytes(bytes, bytes + GetLengthSid(sid));
}

bool runningAsAdministrator() {
  SidBytes administrators = wellKnownSid(WinBuiltinAdministratorsSid);
  BOOL member = FALSE;
  if (!CheckTokenMembership(nullptr, administrators.data(), &member)) return false;
  return member != FALSE;
}

void AccessListBuffer::allow(const SidBytes& sid, DWORD rights, BYTE flags) {
  entries_.push_back({sid, rights, flags});
}

PACL AccessListBuffer::build() {
  DWORD size = sizeof(ACL);
  for (const auto& entry : entries_) {
    size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + static_cast<DWORD>(entry.sid.size());
  }
  buffer_.assign(size, 0);
  const PACL list = reinterpret_cast<PACL>(buffer_.data());
  if (!InitializeAcl(list, size, ACL_REVISION)) throwSystemError(GetLastError());
  for (auto& entry : entries_) {
    if (!AddAccessAllowedAceEx(list, ACL_REVISION, entry.flags, entry.rights, entry.sid.data())) {
      throwSystemError(GetLastError());
    }
  }
  return list;
}

OwnedDescriptor::OwnedDescriptor(PSID owner, PACL accessList, bool protectedList) {
  if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
      (owner != nullptr && !SetSecurityDescriptorOwner(&descriptor_, owner, FALSE))) {
    throwSystemError(GetLastError());
  }
  if (accessList != nullptr &&
      (!SetSecurityDescriptorDacl(&descriptor_, TRUE, accessList, FALSE) ||
       (protectedList &&
        !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)))) {
    throwSystemError(GetLastError());
  }
}

DWORD setFileSecurity(const std::string& path, SECURITY_INFORMATION what,
                      PSECURITY_DESCRIPTOR descriptor) {
  return SetFileSecurityA(path.c_str(), what, descriptor) ? ERROR_SUCCESS : GetLastError();
}

void createFolderWithSecurity(const std::string& path, PSECURITY_DESCRIPTOR descriptor) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  if (!CreateDirectoryA(path.c_str(), descriptor != nullptr ? &attributes : nullptr)) {
    throw PlatformError("无法创建文件夹" + path + "：" + systemErrorText(GetLastError()));
  }
}

bool volumeKeepsAccessLists(const std::string& root) {
  DWORD flags = 0;
  if (!GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
    throwSystemError(GetLastError());
  }
  return (flags & FILE_PERSISTENT_ACLS) != 0;
}

}  // namespace pellucor

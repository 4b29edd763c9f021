// Owners and access lists of files and folders, in the system's own types:
// read with GetNamedSecurityInfoA, well-known accounts made with
// CreateWellKnownSid, access lists built with AddAccessAllowedAceEx, and
// descriptors set with SetFileSecurityA. What the lists mean is judged in
// staging/access_rules; staging/system_access_control translates.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/unique_handle.h"

namespace pellucor {

// A security descriptor the system handed out, with the owner and access
// list inside it. `accessList` is null for a null DACL (everyone may do
// everything).
struct NamedSecurity {
  UniqueLocalMemory descriptor;
  PSID owner = nullptr;
  PACL accessList = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
};

// The owner and access list of the file or folder at `path`; nothing when
// they cannot be read (the error code in `error`).
std::optional<NamedSecurity> readNamedSecurity(const std::string& path, DWORD& error);

// A SID in a buffer of its own.
using SidBytes = std::vector<BYTE>;
// Throws PlatformError when the system does not know the account.
SidBytes wellKnownSid(WELL_KNOWN_SID_TYPE type);
// The account the program runs as.
SidBytes runningUserSid();
// Whether the program runs as a member of Administrators.
bool runningAsAdministrator();

// An access list of allowing entries, built in a buffer of its own.
class AccessListBuffer {
 public:
  void allow(const SidBytes& sid, DWORD rights, BYTE flags);
  // Valid until the next allow().
  PACL build();

 private:
  struct Entry {
    SidBytes sid;
    DWORD rights;
    BYTE flags;
  };
  std::vector<Entry> entries_;
  std::vector<BYTE> buffer_;
};

// A descriptor of an owner and an access list, either of them left out
// when null; a protected list inherits nothing from the parent folder.
class OwnedDescriptor {
 public:
  OwnedDescriptor(PSID owner, PACL accessList, bool protectedList);
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  PSECURITY_DESCRIPTOR get() { return &descriptor_; }

 private:
  SECURITY_DESCRIPTOR descriptor_{};
};

// Where the staging sets a descriptor: SetFileSecurityA, or a stand-in that
// records the call. Returns the Win32 error code, 0 for success.
using FileSecuritySetter = std::function<DWORD(const std::string& path, SECURITY_INFORMATION what,
                                               PSECURITY_DESCRIPTOR descriptor)>;
DWORD setFileSecurity(const std::string& path, SECURITY_INFORMATION what,
                      PSECURITY_DESCRIPTOR descriptor);

// Makes one folder with `descriptor` from its first moment (null: what it
// inherits). Throws PlatformError naming the folder, with the reason.
void createFolderWithSecurity(const std::string& path, PSECURITY_DESCRIPTOR descriptor);

// Whether the volume whose root is `root` ("C:\") keeps access lists
// (GetVolumeInformationA reports FILE_PERSISTENT_ACLS: NTFS, not FAT).
// Throws PlatformError with the system's reason.
bool volumeKeepsAccessLists(const std::string& root);

}  // namespace pellucor

// Who may change what runs at the next start. The boot-time side runs the
// staged scripts under DOS with the whole disk in its hands, and restores
// the image the restore menu names over the system, so the folder
// "\ghost", every staged file and the image must be changeable by
// administrators alone. Plain C++ (no windows.h): the access lists are
// described here in the system's terms and judged natively; the Win32 side
// (platform/file_security) translates them to and from security
// descriptors.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pellucor {

// The accounts an access list names, as far as the rules tell them apart.
// RunningUser is the account the program runs as; anything else the rules
// do not know is Other.
enum class Trustee {
  LocalSystem,
  Administrators,
  RunningUser,
  Users,
  PowerUsers,
  AuthenticatedUsers,
  Everyone,
  CreatorOwner,
  Other,
};

enum class EntryKind { Allow, Deny, Other };

// Access rights of files and folders (the values of winnt.h).
inline constexpr std::uint32_t kRightsFullControl = 0x001F01FF;     // FILE_ALL_ACCESS
inline constexpr std::uint32_t kRightsReadAndExecute = 0x001200A9;  // read, list, run, traverse
inline constexpr std::uint32_t kRightsModify = 0x001301BF;
inline constexpr std::uint32_t kRightGenericRead = 0x80000000;
inline constexpr std::uint32_t kRightGenericExecute = 0x20000000;
inline constexpr std::uint32_t kRightGenericAll = 0x10000000;
inline constexpr std::uint32_t kRightWriteData = 0x00000002;     // FILE_ADD_FILE on a folder
inline constexpr std::uint32_t kRightAppendData = 0x00000004;    // FILE_ADD_SUBDIRECTORY
inline constexpr std::uint32_t kRightDeleteChild = 0x00000040;   // FILE_DELETE_CHILD
inline constexpr std::uint32_t kRightDelete = 0x00010000;        // DELETE
inline constexpr std::uint32_t kRightWriteDac = 0x00040000;      // WRITE_DAC
inline constexpr std::uint32_t kRightWriteOwner = 0x00080000;    // WRITE_OWNER
inline constexpr std::uint32_t kRightGenericWrite = 0x40000000;  // GENERIC_WRITE

// Entry flags (the ACE header's).
inline constexpr std::uint8_t kInheritToFiles = 0x01;    // OBJECT_INHERIT_ACE
inline constexpr std::uint8_t kInheritToFolders = 0x02;  // CONTAINER_INHERIT_ACE
inline constexpr std::uint8_t kInheritOnly = 0x08;       // INHERIT_ONLY_ACE
inline constexpr std::uint8_t kInherited = 0x10;         // INHERITED_ACE

struct AccessEntry {
  Trustee trustee = Trustee::Other;
  EntryKind kind = EntryKind::Allow;
  std::uint32_t rights = 0;
  std::uint8_t flags = 0;
  bool operator==(const AccessEntry& other) const {
    return trustee == other.trustee && kind == other.kind && rights == other.rights &&
           flags == other.flags;
  }
};

// An object's owner and access list. No list at all (a null DACL) lets
// everyone do everything.
struct ObjectSecurity {
  Trustee owner = Trustee::Other;
  bool hasAccessList = true;
  // Nothing inherited from the parent folder.
  bool listProtected = false;
  std::vector<AccessEntry> entries;
  bool operator==(const ObjectSecurity& other) const {
    return owner == other.owner && hasAccessList == other.hasAccessList &&
           listProtected == other.listProtected && entries == other.entries;
  }
};

enum class ObjectKind { File, Folder };

// What the program asks for "\ghost", each staged file and an image folder
// it makes: owner Administrators; SYSTEM and Administrators full control,
// Users read and run; nothing inherited from the parent. A folder passes
// the same list on to what is made in it.
ObjectSecurity administratorsOnly(ObjectKind kind);

// Whether `trustee` counts as an administrator: SYSTEM, Administrators,
// and the account the program runs as when that is an administrator.
bool isAdministrator(Trustee trustee, bool runningUserIsAdministrator);

// Whether anyone but administrators owns the object or may do more with it
// than read and run it. Entries that only pass on to objects made later
// (inherit-only) do not count; any other entry but a deny does, whatever
// its kind.
bool othersMayChange(const ObjectSecurity& security, bool runningUserIsAdministrator);

// What the program does with a "\ghost" or a staged file it finds before it
// writes a byte.
enum class TakeOverVerdict {
  FineAsIs,  // administrators alone may change it
  TakeOver,  // owner Administrators and administratorsOnly() before writing
  Refuse,    // stage nothing
};

// `security` is nothing when it could not be read: the take-over tries,
// and refuses when that fails too. A reparse point (a junction or link at
// the name) is refused: taking it over would change whatever it points at,
// and the files written through it would land where the boot-time side
// never looks.
TakeOverVerdict judgeStagedItem(const std::optional<ObjectSecurity>& security, bool isReparsePoint,
                                bool runningUserIsAdministrator);

// Whether anyone but administrators could have changed or replaced an
// image: the file itself by othersMayChange, and each folder from the
// image's own up to the volume's root (`folders`, the image's folder
// first) by whether someone else owns it or may remove or rename what is
// in it, rename it (not the root) or change its access list. Creating
// files and folders, which the roots of Windows volumes allow everyone,
// replaces nothing.
bool othersCouldHaveReplacedImage(const ObjectSecurity& image,
                                  const std::vector<ObjectSecurity>& folders,
                                  bool runningUserIsAdministrator);

}  // namespace pellucor

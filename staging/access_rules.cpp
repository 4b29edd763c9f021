#include "staging/access_rules.h"

namespace pellucor {
namespace {

// Rights that change neither the object nor who may change it.
constexpr std::uint32_t kReadingRights =
    kRightsReadAndExecute | kRightGenericRead | kRightGenericExecute;

// Rights on a folder that let its holder take away what is in it, or the
// folder itself, so that something else can take its name.
constexpr std::uint32_t kReplacingRights =
    kRightDeleteChild | kRightWriteDac | kRightWriteOwner | kRightGenericAll;

// An entry that grants someone other than an administrator any of `rights`
// on the object itself.
bool grantsOthers(const AccessEntry& entry, std::uint32_t rights, bool runningUserIsAdministrator) {
  if (entry.kind == EntryKind::Deny) return false;
  if ((entry.flags & kInheritOnly) != 0) return false;
  if (isAdministrator(entry.trustee, runningUserIsAdministrator)) return false;
  return (entry.rights & rights) != 0;
}

bool othersHoldAny(const ObjectSecurity& security, std::uint32_t rights,
                   bool runningUserIsAdministrator) {
  if (!isAdministrator(security.owner, runningUserIsAdministrator)) return true;
  if (!security.hasAccessList) return true;
  for (const auto& entry : security.entries) {
    if (grantsOthers(entry, rights, runningUserIsAdministrator)) return true;
  }
  return false;
}

}  // namespace

ObjectSecurity administratorsOnly(ObjectKind kind) {
  const std::uint8_t passedOn = kind == ObjectKind::Folder
                                    ? static_cast<std::uint8_t>(kInheritToFiles | kInheritToFolders)
                                    : std::uint8_t{0};
  ObjectSecurity security;
  security.owner = Trustee::Administrators;
  security.hasAccessList = true;
  security.listProtected = true;
  security.entries = {
      {Trustee::LocalSystem, EntryKind::Allow, kRightsFullControl, passedOn},
      {Trustee::Administrators, EntryKind::Allow, kRightsFullControl, passedOn},
      {Trustee::Users, EntryKind::Allow, kRightsReadAndExecute, passedOn},
  };
  return security;
}

bool isAdministrator(Trustee trustee, bool runningUserIsAdministrator) {
  switch (trustee) {
    case Trustee::LocalSystem:
    case Trustee::Administrators:
      return true;
    case Trustee::RunningUser:
      return runningUserIsAdministrator;
    default:
      return false;
  }
}

bool othersMayChange(const ObjectSecurity& security, bool runningUserIsAdministrator) {
  return othersHoldAny(security, ~kReadingRights, runningUserIsAdministrator);
}

TakeOverVerdict judgeStagedItem(const std::optional<ObjectSecurity>& security, bool isReparsePoint,
                                bool runningUserIsAdministrator) {
  if (isReparsePoint) return TakeOverVerdict::Refuse;
  if (!security) return TakeOverVerdict::TakeOver;
  return othersMayChange(*security, runningUserIsAdministrator) ? TakeOverVerdict::TakeOver
                                                                : TakeOverVerdict::FineAsIs;
}

bool othersCouldHaveReplacedImage(const ObjectSecurity& image,
                                  const std::vector<ObjectSecurity>& folders,
                                  bool runningUserIsAdministrator) {
  if (othersMayChange(image, runningUserIsAdministrator)) return true;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // The root cannot be renamed; any folder below it can, by whoever may
    // delete it.
    const bool isRoot = i + 1 == folders.size();
    const std::uint32_t rights = kReplacingRights | (isRoot ? 0 : kRightDelete);
    if (othersHoldAny(folders[i], rights, runningUserIsAdministrator)) return true;
  }
  return false;
}

}  // namespace pellucor

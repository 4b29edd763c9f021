// The access lists the program asks for, and its judgement of the owners
// and access lists it finds, as tables of what Windows gives by default and
// of what a user could have made.
#include "staging/access_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellucor {
namespace {

constexpr std::uint8_t kBoth = kInheritToFiles | kInheritToFolders;
constexpr std::uint32_t kAddFile = kRightWriteData;
constexpr std::uint32_t kAddFolder = kRightAppendData;

AccessEntry allow(Trustee trustee, std::uint32_t rights, std::uint8_t flags = 0) {
  return {trustee, EntryKind::Allow, rights, flags};
}

ObjectSecurity owned(Trustee owner, std::vector<AccessEntry> entries) {
  ObjectSecurity security;
  security.owner = owner;
  security.entries = std::move(entries);
  return security;
}

// The list a folder made by an administrator below the root of an XP
// system drive inherits (the root's defaults: Users may create folders
// there, and files in any folder below it).
ObjectSecurity xpFolderBelowSystemRoot(Trustee owner) {
  const std::uint8_t inherited = kInherited;
  return owned(owner,
               {allow(Trustee::Administrators, kRightsFullControl, kBoth | inherited),
                allow(Trustee::LocalSystem, kRightsFullControl, kBoth | inherited),
                allow(Trustee::CreatorOwner, kRightsFullControl, kBoth | kInheritOnly | inherited),
                allow(Trustee::Users, kRightsReadAndExecute, kBoth | inherited),
                allow(Trustee::Users, kAddFolder, kInheritToFolders | inherited),
                allow(Trustee::Users, kAddFile, kInheritToFolders | inherited)});
}

TEST(AdministratorsOnlyTest, FolderPassesTheListOnAndInheritsNothing) {
  const ObjectSecurity folder = administratorsOnly(ObjectKind::Folder);
  EXPECT_EQ(folder.owner, Trustee::Administrators);
  EXPECT_TRUE(folder.hasAccessList);
  EXPECT_TRUE(folder.listProtected);
  const std::vector<AccessEntry> expected = {
      allow(Trustee::LocalSystem, kRightsFullControl, kBoth),
      allow(Trustee::Administrators, kRightsFullControl, kBoth),
      allow(Trustee::Users, kRightsReadAndExecute, kBoth)};
  EXPECT_EQ(folder.entries, expected);
}

TEST(AdministratorsOnlyTest, FileHasTheSameRightsWithoutInheritance) {
  const ObjectSecurity file = administratorsOnly(ObjectKind::File);
  EXPECT_EQ(file.owner, Trustee::Administrators);
  EXPECT_TRUE(file.listProtected);
  const std::vector<AccessEntry> expected = {allow(Trustee::LocalSystem, kRightsFullControl),
                                             allow(Trustee::Administrators, kRightsFullControl),
                                             allow(Trustee::Users, kRightsReadAndExecute)};
  EXPECT_EQ(file.entries, expected);
}

struct StagedItemCase {
  const char* name;
  std::optional<ObjectSecurity> security;
  bool reparsePoint;
  bool runningUserIsAdministrator;
  TakeOverVerdict expected;
};

ObjectSecurity withoutList(Trustee owner) {
  ObjectSecurity security = owned(owner, {});
  security.hasAccessList = false;
  return security;
}

TEST(JudgeStagedItemTest, OwnersAndListsFoundBeforeAStaging) {
  const StagedItemCase cases[] = {
      {"what the program makes", administratorsOnly(ObjectKind::Folder), false, true,
       TakeOverVerdict::FineAsIs},
      {"a staged file it wrote", administratorsOnly(ObjectKind::File), false, false,
       TakeOverVerdict::FineAsIs},
      {"made by an administrator under the XP root: users may create files in it",
       xpFolderBelowSystemRoot(Trustee::Administrators), false, true, TakeOverVerdict::TakeOver},
      {"made by a limited user first", xpFolderBelowSystemRoot(Trustee::Other), false, true,
       TakeOverVerdict::TakeOver},
      {"owned by a limited user, the list closed",
       owned(Trustee::Other, administratorsOnly(ObjectKind::File).entries), false, true,
       TakeOverVerdict::TakeOver},
      {"owned by Users", owned(Trustee::Users, administratorsOnly(ObjectKind::File).entries), false,
       true, TakeOverVerdict::TakeOver},
      {"the running administrator's own, others read",
       owned(Trustee::RunningUser, {allow(Trustee::LocalSystem, kRightsFullControl),
                                    allow(Trustee::RunningUser, kRightsFullControl),
                                    allow(Trustee::Everyone, kRightsReadAndExecute)}),
       false, true, TakeOverVerdict::FineAsIs},
      {"the running user's own when that user is no administrator",
       owned(Trustee::RunningUser, {allow(Trustee::RunningUser, kRightsFullControl)}), false, false,
       TakeOverVerdict::TakeOver},
      {"a data volume formatted by XP: Everyone full control",
       owned(Trustee::Administrators, {allow(Trustee::Everyone, kRightsFullControl, kBoth)}), false,
       true, TakeOverVerdict::TakeOver},
      {"no access list at all", withoutList(Trustee::Administrators), false, true,
       TakeOverVerdict::TakeOver},
      {"Power Users may modify",
       owned(Trustee::Administrators, {allow(Trustee::PowerUsers, kRightsModify)}), false, true,
       TakeOverVerdict::TakeOver},
      {"Authenticated Users may delete it",
       owned(Trustee::Administrators, {allow(Trustee::AuthenticatedUsers, kRightDelete)}), false,
       true, TakeOverVerdict::TakeOver},
      {"Users may change its list",
       owned(Trustee::Administrators, {allow(Trustee::Users, kRightWriteDac)}), false, true,
       TakeOverVerdict::TakeOver},
      {"Users hold generic write",
       owned(Trustee::Administrators, {allow(Trustee::Users, kRightGenericWrite)}), false, true,
       TakeOverVerdict::TakeOver},
      {"Users hold generic read and run",
       owned(Trustee::Administrators,
             {allow(Trustee::Users, kRightGenericRead | kRightGenericExecute)}),
       false, true, TakeOverVerdict::FineAsIs},
      {"creator owner full control for what is made later only",
       owned(Trustee::Administrators,
             {allow(Trustee::CreatorOwner, kRightsFullControl, kBoth | kInheritOnly)}),
       false, true, TakeOverVerdict::FineAsIs},
      {"Users may create files in what is made later only",
       owned(Trustee::Administrators,
             {allow(Trustee::Users, kAddFile, kInheritToFolders | kInheritOnly)}),
       false, true, TakeOverVerdict::FineAsIs},
      {"writing denied to Users",
       owned(Trustee::Administrators, {{Trustee::Users, EntryKind::Deny, kRightsModify, 0},
                                       allow(Trustee::Users, kRightsReadAndExecute)}),
       false, true, TakeOverVerdict::FineAsIs},
      {"an entry of another kind granting Users to write",
       owned(Trustee::Administrators, {{Trustee::Users, EntryKind::Other, kAddFile, 0}}), false,
       true, TakeOverVerdict::TakeOver},
      {"an unknown account may write",
       owned(Trustee::Administrators, {allow(Trustee::Other, kAddFile)}), false, true,
       TakeOverVerdict::TakeOver},
      {"owner and list unreadable", std::nullopt, false, true, TakeOverVerdict::TakeOver},
      {"a junction, closed as it may be", administratorsOnly(ObjectKind::Folder), true, true,
       TakeOverVerdict::Refuse},
      {"a junction that cannot be read", std::nullopt, true, true, TakeOverVerdict::Refuse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(judgeStagedItem(c.security, c.reparsePoint, c.runningUserIsAdministrator), c.expected)
        << c.name;
  }
}

struct ImageCase {
  const char* name;
  ObjectSecurity image;
  std::vector<ObjectSecurity> folders;  // the image's first, the root last
  bool expected;
};

// The root of a data volume formatted by Vista or later: authenticated
// users may create folders in it and change what is made below it.
ObjectSecurity laterDataRoot() {
  return owned(Trustee::Administrators,
               {allow(Trustee::Administrators, kRightsFullControl, kBoth),
                allow(Trustee::LocalSystem, kRightsFullControl, kBoth),
                allow(Trustee::Users, kRightsReadAndExecute, kBoth),
                allow(Trustee::AuthenticatedUsers, kAddFolder),
                allow(Trustee::AuthenticatedUsers, kRightsModify, kBoth | kInheritOnly)});
}

// What a folder made there by an administrator inherits.
ObjectSecurity laterDataFolder() {
  return owned(Trustee::Administrators,
               {allow(Trustee::Administrators, kRightsFullControl, kBoth | kInherited),
                allow(Trustee::AuthenticatedUsers, kRightsModify, kBoth | kInherited)});
}

ObjectSecurity xpDataRoot() {
  return owned(Trustee::Administrators, {allow(Trustee::Everyone, kRightsFullControl, kBoth)});
}

TEST(ImageReplacedTest, ImagesAndTheFoldersTheyLieIn) {
  const ObjectSecurity ours = administratorsOnly(ObjectKind::File);
  const ObjectSecurity ourFolder = administratorsOnly(ObjectKind::Folder);
  const ImageCase cases[] = {
      {"in a folder the program made, on a later data volume",
       ours,
       {ourFolder, laterDataRoot()},
       false},
      {"in the root of a later data volume", ours, {laterDataRoot()}, false},
      {"on a data volume formatted by XP", ours, {ourFolder, xpDataRoot()}, true},
      {"in a folder an administrator made on a later data volume",
       ours,
       {laterDataFolder(), laterDataRoot()},
       true},
      {"a folder further up lets others rename what is in it",
       ours,
       {ourFolder, owned(Trustee::Administrators, {allow(Trustee::Users, kRightDeleteChild)}),
        laterDataRoot()},
       true},
      {"the image's own folder owned by a user",
       ours,
       {owned(Trustee::Other, ourFolder.entries), laterDataRoot()},
       true},
      {"a folder others may rename",
       ours,
       {owned(Trustee::Administrators, {allow(Trustee::Users, kRightDelete)}), laterDataRoot()},
       true},
      {"a root others may delete, which cannot be renamed",
       ours,
       {ourFolder, owned(Trustee::Administrators, {allow(Trustee::Everyone, kRightsModify)})},
       false},
      {"a folder others may only add to",
       ours,
       {owned(Trustee::Administrators, {allow(Trustee::Users, kAddFile | kAddFolder)}),
        laterDataRoot()},
       false},
      {"a folder whose list others may change",
       ours,
       {owned(Trustee::Administrators, {allow(Trustee::Users, kRightWriteDac)}), laterDataRoot()},
       true},
      {"the image writable for users",
       owned(Trustee::Administrators, {allow(Trustee::Users, kRightsModify)}),
       {ourFolder, laterDataRoot()},
       true},
      {"the image owned by a user",
       owned(Trustee::Other, ours.entries),
       {ourFolder, laterDataRoot()},
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(othersCouldHaveReplacedImage(c.image, c.folders, true), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace pellucor

// The steps around a staging, against a table of what stands on the
// drives: what is taken over and in which order, what is refused, what is
// made, and that a volume without access lists is left as it is.
#include "staging/staged_access.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform_error.h"

namespace pellucor {
namespace {

// Drives by letter: NTFS ones keep access lists. Every change is logged in
// order.
class TableAccessControl : public AccessControl {
 public:
  std::set<char> ntfs = {'C', 'D'};
  bool administrator = true;
  std::map<std::string, FoundObject> objects;
  std::set<std::string> refusing;  // apply and makeFolder fail here
  std::vector<std::string> log;    // "apply <path>", "make <path>", "make-plain <path>"
  std::map<std::string, ObjectSecurity> applied;

  bool keepsAccessLists(const std::string& path) override { return ntfs.count(path.at(0)) != 0; }
  bool runningUserIsAdministrator() override { return administrator; }
  std::optional<FoundObject> find(const std::string& path) override {
    const auto it = objects.find(path);
    if (it == objects.end()) return std::nullopt;
    return it->second;
  }
  void apply(const std::string& path, const ObjectSecurity& security) override {
    if (refusing.count(path)) throw PlatformError("拒绝访问。");
    log.push_back("apply " + path);
    applied[path] = security;
    objects[path].security = security;
  }
  void makeFolder(const std::string& path, const std::optional<ObjectSecurity>& security) override {
    if (refusing.count(path)) throw PlatformError("拒绝访问。");
    log.push_back((security ? "make " : "make-plain ") + path);
    if (security) applied[path] = *security;
    objects[path] = {true, false, security};
  }

  void put(const std::string& path, bool folder, std::optional<ObjectSecurity> security,
           bool reparse = false) {
    objects[path] = {folder, reparse, std::move(security)};
  }
};

ObjectSecurity userOwned() {
  ObjectSecurity security = administratorsOnly(ObjectKind::File);
  security.owner = Trustee::Other;
  return security;
}

ObjectSecurity openToUsers() {
  ObjectSecurity security;
  security.owner = Trustee::Administrators;
  security.entries = {{Trustee::Users, EntryKind::Allow, kRightsModify, 0}};
  return security;
}

const StagingLayout kLayout("C:");

TEST(TakeOverStagingPlacesTest, FreshDriveGetsGhostWithTheListFromItsFirstMoment) {
  TableAccessControl drives;
  const StagingAccess outcome = takeOverStagingPlaces(drives, kLayout, {});
  EXPECT_FALSE(outcome.refused());
  EXPECT_TRUE(outcome.takenOver.empty());
  EXPECT_EQ(drives.log, std::vector<std::string>{"make C:\\ghost"});
  EXPECT_EQ(drives.applied["C:\\ghost"], administratorsOnly(ObjectKind::Folder));
}

TEST(TakeOverStagingPlacesTest, FatSystemDriveIsLeftAsItIs) {
  TableAccessControl drives;
  drives.ntfs = {};
  drives.put("C:\\ghost\\ghost.bat", false, userOwned());
  const StagingAccess outcome = takeOverStagingPlaces(drives, kLayout, {});
  EXPECT_FALSE(outcome.refused());
  EXPECT_TRUE(outcome.takenOver.empty());
  EXPECT_EQ(drives.log, std::vector<std::string>{"make-plain C:\\ghost"});
}

TEST(TakeOverStagingPlacesTest, TakesOverWhatOthersOwnOrMayChangeGhostFirst) {
  TableAccessControl drives;
  drives.put("C:\\ghost", true, openToUsers());
  drives.put("C:\\Avldr.bin", false, administratorsOnly(ObjectKind::File));
  drives.put("C:\\ghost\\Restore.bat", false, userOwned());
  drives.put("C:\\ghost\\boot.bak", false, std::nullopt);
  drives.put("C:\\ghost\\boot.chk", false, administratorsOnly(ObjectKind::File));
  const StagingAccess outcome = takeOverStagingPlaces(drives, kLayout, {});
  EXPECT_FALSE(outcome.refused());
  const std::vector<std::string> expected = {"C:\\ghost", "C:\\ghost\\Restore.bat",
                                             "C:\\ghost\\boot.bak"};
  EXPECT_EQ(outcome.takenOver, expected);
  const std::vector<std::string> log = {"apply C:\\ghost", "apply C:\\ghost\\Restore.bat",
                                        "apply C:\\ghost\\boot.bak"};
  EXPECT_EQ(drives.log, log);
  EXPECT_EQ(drives.applied["C:\\ghost"], administratorsOnly(ObjectKind::Folder));
  EXPECT_EQ(drives.applied["C:\\ghost\\Restore.bat"], administratorsOnly(ObjectKind::File));
}

TEST(TakeOverStagingPlacesTest, EveryStagedFileIsJudged) {
  for (const auto& path : stagedFilePaths(kLayout)) {
    TableAccessControl drives;
    drives.put("C:\\ghost", true, administratorsOnly(ObjectKind::Folder));
    drives.put(path, false, userOwned());
    const StagingAccess outcome = takeOverStagingPlaces(drives, kLayout, {});
    EXPECT_EQ(outcome.takenOver, std::vector<std::string>{path});
  }
  // The loaders, the tool, the scripts, the saved boot.ini copies and what
  // the boot-time side puts in place when an operation cannot run or fails.
  EXPECT_EQ(stagedFilePaths(kLayout).size(), 13u);
}

TEST(TakeOverStagingPlacesTest, WhatCannotBeTakenOverRefusesAndStopsThere) {
  TableAccessControl drives;
  drives.put("C:\\ghost", true, openToUsers());
  drives.put("C:\\ghost\\ghost.exe", false, userOwned());
  drives.put("C:\\ghost\\ghost.bat", false, userOwned());
  drives.refusing = {"C:\\ghost\\ghost.exe"};
  const StagingAccess outcome = takeOverStagingPlaces(drives, kLayout, {});
  ASSERT_TRUE(outcome.refused());
  EXPECT_EQ(outcome.refusedPath, "C:\\ghost\\ghost.exe");
  EXPECT_EQ(outcome.refusalReason, "拒绝访问。");
  EXPECT_EQ(drives.log, std::vector<std::string>{"apply C:\\ghost"});
}

TEST(TakeOverStagingPlacesTest, GhostThatCannotBeTakenOverIsNotMadeOrWrittenInto) {
  TableAccessControl drives;
  drives.put("C:\\ghost", true, userOwned());
  drives.put("C:\\ghost\\ghost.bat", false, userOwned());
  drives.refusing = {"C:\\ghost"};
  const StagingAccess outcome = takeOverStagingPlaces(drives, kLayout, {});
  EXPECT_EQ(outcome.refusedPath, "C:\\ghost");
  EXPECT_TRUE(drives.log.empty());
}

TEST(TakeOverStagingPlacesTest, JunctionAtGhostIsRefusedUntouched) {
  TableAccessControl drives;
  drives.put("C:\\ghost", true, userOwned(), true);
  const StagingAccess outcome = takeOverStagingPlaces(drives, kLayout, {});
  EXPECT_EQ(outcome.refusedPath, "C:\\ghost");
  EXPECT_TRUE(drives.log.empty());
}

TEST(TakeOverStagingPlacesTest, ImageABackupGoesOverIsTakenOverOnNtfsOnly) {
  TableAccessControl drives;
  drives.put("C:\\ghost", true, administratorsOnly(ObjectKind::Folder));
  drives.put("D:\\Ghost\\SysBak.gho", false, openToUsers());
  drives.put("E:\\Ghost\\SysBak.gho", false, openToUsers());
  drives.put("D:\\Ghost\\Closed.gho", false, administratorsOnly(ObjectKind::File));
  const StagingAccess outcome = takeOverStagingPlaces(
      drives, kLayout, {"D:\\Ghost\\SysBak.gho", "E:\\Ghost\\SysBak.gho", "D:\\Ghost\\Closed.gho"});
  EXPECT_EQ(outcome.takenOver, std::vector<std::string>{"D:\\Ghost\\SysBak.gho"});
  EXPECT_EQ(drives.applied["D:\\Ghost\\SysBak.gho"], administratorsOnly(ObjectKind::File));
}

TEST(ProtectStagedFilesTest, EveryStagedFileThereGetsTheList) {
  TableAccessControl drives;
  drives.put("C:\\ghost\\ghost.bat", false, openToUsers());
  drives.put("C:\\Avldr.bin", false, std::nullopt);
  drives.put("C:\\ghost\\other.txt", false, openToUsers());
  protectStagedFiles(drives, kLayout);
  const std::vector<std::string> log = {"apply C:\\Avldr.bin", "apply C:\\ghost\\ghost.bat"};
  EXPECT_EQ(drives.log, log);
  EXPECT_EQ(drives.applied["C:\\Avldr.bin"], administratorsOnly(ObjectKind::File));

  drives.refusing = {"C:\\Avldr.bin"};
  EXPECT_THROW(protectStagedFiles(drives, kLayout), PlatformError);
}

TEST(ProtectStagedFilesTest, NothingOnFat) {
  TableAccessControl drives;
  drives.ntfs = {'D'};
  drives.put("C:\\ghost\\ghost.bat", false, openToUsers());
  protectStagedFiles(drives, kLayout);
  EXPECT_TRUE(drives.log.empty());
}

TEST(FoldersUpToRootTest, Table) {
  const struct {
    const char* folder;
    std::vector<std::string> expected;
  } cases[] = {
      {"D:\\Ghost\\Sys\\", {"D:\\Ghost\\Sys", "D:\\Ghost", "D:\\"}},
      {"D:\\Ghost", {"D:\\Ghost", "D:\\"}},
      {"D:\\", {"D:\\"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(foldersUpToRoot(c.folder), c.expected) << c.folder;
}

TEST(MakeImageFoldersTest, MissingFoldersMadeOutermostFirstWithTheListOnNtfs) {
  TableAccessControl drives;
  drives.put("D:\\", true, std::nullopt);
  drives.put("D:\\Ghost", true, openToUsers());
  EXPECT_TRUE(makeImageFolders(drives, "D:\\Ghost\\A\\B\\"));
  const std::vector<std::string> log = {"make D:\\Ghost\\A", "make D:\\Ghost\\A\\B"};
  EXPECT_EQ(drives.log, log);
  EXPECT_EQ(drives.applied["D:\\Ghost\\A\\B"], administratorsOnly(ObjectKind::Folder));
}

TEST(MakeImageFoldersTest, PlainOnFatAndStopsAtAFailure) {
  TableAccessControl drives;
  drives.put("E:\\", true, std::nullopt);
  EXPECT_TRUE(makeImageFolders(drives, "E:\\Ghost\\"));
  EXPECT_EQ(drives.log, std::vector<std::string>{"make-plain E:\\Ghost"});

  TableAccessControl failing;
  failing.put("D:\\", true, std::nullopt);
  failing.refusing = {"D:\\A"};
  EXPECT_FALSE(makeImageFolders(failing, "D:\\A\\B\\"));
  EXPECT_TRUE(failing.log.empty());
}

TEST(ImageOpenToOthersTest, Table) {
  const ObjectSecurity closedRoot = [] {
    ObjectSecurity root = administratorsOnly(ObjectKind::Folder);
    root.entries.push_back({Trustee::Users, EntryKind::Allow, kRightAppendData, 0});
    return root;
  }();
  const struct {
    const char* name;
    const char* image;
    std::optional<ObjectSecurity> imageSecurity;
    std::optional<ObjectSecurity> folderSecurity;
    std::optional<ObjectSecurity> rootSecurity;
    bool expected;
  } cases[] = {
      {"closed all the way up", "D:\\Ghost\\SysBak.gho", administratorsOnly(ObjectKind::File),
       administratorsOnly(ObjectKind::Folder), closedRoot, false},
      {"image open to users", "D:\\Ghost\\SysBak.gho", openToUsers(),
       administratorsOnly(ObjectKind::Folder), closedRoot, true},
      {"folder a user owns", "D:\\Ghost\\SysBak.gho", administratorsOnly(ObjectKind::File),
       userOwned(), closedRoot, true},
      {"root whose list cannot be read", "D:\\Ghost\\SysBak.gho",
       administratorsOnly(ObjectKind::File), administratorsOnly(ObjectKind::Folder), std::nullopt,
       true},
      {"image whose list cannot be read", "D:\\Ghost\\SysBak.gho", std::nullopt,
       administratorsOnly(ObjectKind::Folder), closedRoot, true},
      {"on FAT, open as it is", "E:\\Ghost\\SysBak.gho", openToUsers(), openToUsers(),
       openToUsers(), false},
  };
  for (const auto& c : cases) {
    TableAccessControl drives;
    const std::string drive = std::string(c.image).substr(0, 2);
    drives.put(drive + "\\", true, c.rootSecurity);
    drives.put(drive + "\\Ghost", true, c.folderSecurity);
    drives.put(c.image, false, c.imageSecurity);
    EXPECT_EQ(imageOpenToOthers(drives, c.image), c.expected) << c.name;
  }
  TableAccessControl empty;
  EXPECT_FALSE(imageOpenToOthers(empty, "D:\\Ghost\\Missing.gho"));
}

}  // namespace
}  // namespace pellucor

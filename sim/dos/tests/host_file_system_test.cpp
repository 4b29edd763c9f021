#include "host_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scratch_machine.h"

namespace sim {
namespace {

class HostFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.addDrive('C');
    machine.addDrive('Z');
    machine.writeFile('C', "boot.ini", "ini");
    machine.writeFile('C', "Avldr.bin", "ldr");
    machine.writeFile('C', "Ghost/Restore.bat", "@echo off\r\n");
    machine.writeFile('C', "Ghost/ghost.exe", "exe");
    fs().setCurrentDrive('C');
  }
  HostFileSystem& fs() { return machine.fs; }
  testing::ScratchMachine machine;
};

TEST_F(HostFileSystemTest, ResolvesNamesWithoutRegardToCase) {
  const std::string restore = machine.hostPath('C', "Ghost/Restore.bat");
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"C:\\GHOST\\RESTORE.BAT", restore},
      {"c:\\ghost\\restore.bat", restore},
      {"C:\\Ghost\\Restore.bat", restore},
      {"\\ghost\\restore.bat", restore},
      {"ghost\\..\\GHOST\\.\\restore.bat", restore},
      // New names are created as written, inside the existing directory.
      {"c:\\GHOST\\New.Txt", machine.hostPath('C', "Ghost/New.Txt")},
      {"C:\\", machine.hostPath('C', "")},
      {"C:\\NoDir\\x.txt", std::nullopt},
      {"C:\\boot.ini\\x", std::nullopt},
      {"Q:\\x", std::nullopt},
      {":\\ghost\\boot.bak", std::nullopt},
  };
  for (const auto& [path, host] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fs().resolve(path), host);
  }
}

TEST_F(HostFileSystemTest, PrefersTheEntrySpelledExactly) {
  machine.writeFile('C', "a.txt", "lower");
  machine.writeFile('C', "A.TXT", "upper");
  EXPECT_EQ(fs().resolve("c:\\a.txt"), machine.hostPath('C', "a.txt"));
  EXPECT_EQ(fs().resolve("c:\\A.TXT"), machine.hostPath('C', "A.TXT"));
}

TEST_F(HostFileSystemTest, KeepsACurrentDirectoryPerDrive) {
  ASSERT_EQ(fs().setCurrentDirectory("\\GHOST"), DosError::kNone);
  EXPECT_EQ(fs().currentDirectory('C'), "\\Ghost");  // named as on disk
  EXPECT_EQ(fs().currentDirectory('Z'), "\\");
  EXPECT_EQ(fs().resolve("restore.bat"), machine.hostPath('C', "Ghost/Restore.bat"));
  EXPECT_EQ(fs().resolve("..\\boot.ini"), machine.hostPath('C', "boot.ini"));
  EXPECT_EQ(fs().absolutePath("restore.bat"), "C:\\Ghost\\Restore.bat");

  fs().setCurrentDrive('Z');
  EXPECT_EQ(fs().resolve("c:restore.bat"), machine.hostPath('C', "Ghost/Restore.bat"));
  EXPECT_EQ(fs().absolutePath("x.bat"), "Z:\\x.bat");
  EXPECT_EQ(fs().setCurrentDirectory("c:\\nodir"), DosError::kPathNotFound);
  EXPECT_EQ(fs().setCurrentDirectory("q:\\"), DosError::kInvalidDrive);
}

TEST_F(HostFileSystemTest, GlobsFilesInNameOrderAndLeavesDirectoriesOutWhenAsked) {
  machine.writeFile('C', "hidden.sys", "h");
  fs().setAttributes("C:\\hidden.sys", kHidden | kSystem);
  EXPECT_EQ(fs().glob("c:\\*.*", false),
            (std::vector<std::string>{"c:\\Avldr.bin", "c:\\boot.ini", "c:\\hidden.sys"}));
  EXPECT_EQ(fs().glob("c:\\*.*", true), (std::vector<std::string>{"c:\\Avldr.bin", "c:\\boot.ini",
                                                                  "c:\\Ghost", "c:\\hidden.sys"}));
  EXPECT_EQ(fs().glob("C:\\GHOST\\*.*", false),
            (std::vector<std::string>{"C:\\GHOST\\ghost.exe", "C:\\GHOST\\Restore.bat"}));
  EXPECT_EQ(fs().glob("c:\\*.BIN", false), (std::vector<std::string>{"c:\\Avldr.bin"}));
  EXPECT_EQ(fs().glob("b??t.*", false), (std::vector<std::string>{"boot.ini"}));
  EXPECT_TRUE(fs().glob("c:\\nodir\\*.*", false).empty());
  EXPECT_TRUE(fs().glob("q:\\*.*", false).empty());
}

TEST_F(HostFileSystemTest, ShowsHostUtf8NamesInCodePage936) {
  machine.writeFile('C', "备份/说明.txt", "x");   // as Wine writes them
  const std::string backup = "\xb1\xb8\xb7\xdd";  // 备份 in code page 936
  EXPECT_EQ(fs().resolve("C:\\" + backup + "\\*.*").has_value(), true);
  EXPECT_EQ(fs().glob("C:\\" + backup + "\\*.TXT", false),
            (std::vector<std::string>{"C:\\" + backup + "\\\xcb\xb5\xc3\xf7.txt"}));
  fs().makeDirectory("C:\\" + backup + "\\\xd0\xc2");  // 新
  EXPECT_TRUE(machine.hostExists('C', "备份/新"));
}

TEST_F(HostFileSystemTest, AttributesRoundTripThroughDosPaths) {
  fs().setAttributes("C:\\BOOT.INI", kReadOnly | kHidden | kSystem);
  EXPECT_EQ(fs().attributes("c:\\boot.ini"), kArchive | kReadOnly | kHidden | kSystem);
  fs().setAttributes("C:\\GHOST", kHidden);
  EXPECT_EQ(fs().attributes("c:\\ghost"), kDirectory | kHidden);
  EXPECT_EQ(fs().attributes("c:\\none"), 0u);
}

TEST_F(HostFileSystemTest, CopiesLikeCopy) {
  EXPECT_EQ(fs().copyFile("c:\\ghost\\ghost.exe", "z:\\"), DosError::kNone);
  EXPECT_EQ(machine.readFile('Z', "ghost.exe"), "exe");

  // The copy has no attributes, also over a hidden file.
  fs().setAttributes("c:\\boot.ini", kHidden);
  machine.writeFile('Z', "BOOT.INI", "old");
  fs().setAttributes("z:\\boot.ini", kHidden | kSystem);
  EXPECT_EQ(fs().copyFile("c:\\boot.ini", "z:\\boot.ini"), DosError::kNone);
  EXPECT_EQ(machine.readFile('Z', "BOOT.INI"), "ini");
  EXPECT_EQ(fs().attributes("z:\\boot.ini"), kArchive);

  fs().setAttributes("z:\\boot.ini", kReadOnly);
  EXPECT_EQ(fs().copyFile("c:\\boot.ini", "z:\\boot.ini"), DosError::kAccessDenied);
  EXPECT_EQ(fs().copyFile("c:\\boot.ini", "c:\\BOOT.INI"), DosError::kSameFile);
  EXPECT_EQ(fs().copyFile("c:\\none", "z:\\"), DosError::kFileNotFound);
  EXPECT_EQ(fs().copyFile("c:\\ghost", "z:\\"), DosError::kFileNotFound);
  EXPECT_EQ(fs().copyFile("c:\\boot.ini", "z:\\nodir\\"), DosError::kPathNotFound);
  EXPECT_EQ(fs().copyFile("c:\\boot.ini", "q:\\"), DosError::kInvalidDrive);
}

TEST_F(HostFileSystemTest, DeletesOnlyWhatDosMayDelete) {
  fs().setAttributes("c:\\avldr.bin", kReadOnly);
  EXPECT_EQ(fs().deleteFile("c:\\avldr.bin"), DosError::kAccessDenied);
  EXPECT_TRUE(machine.hostExists('C', "Avldr.bin"));
  fs().setAttributes("c:\\avldr.bin", kHidden);
  EXPECT_EQ(fs().deleteFile("c:\\AVLDR.BIN"), DosError::kNone);
  EXPECT_FALSE(machine.hostExists('C', "Avldr.bin"));
  EXPECT_EQ(fs().deleteFile("c:\\avldr.bin"), DosError::kFileNotFound);
  EXPECT_EQ(fs().deleteFile("c:\\ghost"), DosError::kAccessDenied);
}

TEST_F(HostFileSystemTest, MovesReplacingTheTargetAndKeepingAttributes) {
  machine.writeFile('C', "Ghost/boot.bak", "bak");
  fs().setAttributes("c:\\ghost\\boot.bak", kHidden);
  EXPECT_EQ(fs().moveFile("c:\\ghost\\boot.bak", "c:\\boot.ini"), DosError::kNone);
  EXPECT_EQ(machine.readFile('C', "boot.ini"), "bak");
  EXPECT_FALSE(machine.hostExists('C', "Ghost/boot.bak"));
  EXPECT_EQ(fs().attributes("c:\\boot.ini"), kArchive | kHidden);

  EXPECT_EQ(fs().moveFile("c:\\avldr.bin", "z:\\"),
            DosError::kNone);  // into a directory, across drives
  EXPECT_EQ(machine.readFile('Z', "Avldr.bin"), "ldr");

  machine.writeFile('C', "x.txt", "x");
  fs().setAttributes("c:\\boot.ini", kReadOnly);
  EXPECT_EQ(fs().moveFile("c:\\x.txt", "c:\\boot.ini"), DosError::kAccessDenied);
  EXPECT_EQ(fs().moveFile("c:\\none", "c:\\boot.ini"), DosError::kFileNotFound);
}

// A file whose data the driver cannot read is not copied, nor moved to
// another drive; a move within its drive only renames it.
TEST_F(HostFileSystemTest, AFileItsDriverCannotReadIsNeitherCopiedNorMovedAway) {
  const std::string unreadable = *fs().resolve("C:\\Ghost\\ghost.exe");
  fs().setUnreadable([&unreadable](const std::string& host) { return host == unreadable; });
  EXPECT_EQ(fs().copyFile("C:\\Ghost\\ghost.exe", "Z:\\"), DosError::kAccessDenied);
  EXPECT_EQ(fs().moveFile("C:\\Ghost\\ghost.exe", "Z:\\ghost.exe"), DosError::kAccessDenied);
  EXPECT_FALSE(fs().exists("Z:\\ghost.exe"));
  EXPECT_EQ(fs().copyFile("C:\\Ghost\\Restore.bat", "Z:\\"), DosError::kNone);
  EXPECT_EQ(fs().moveFile("C:\\Ghost\\ghost.exe", "C:\\ghost.exe"), DosError::kNone);
  EXPECT_TRUE(fs().exists("C:\\ghost.exe"));
}

TEST_F(HostFileSystemTest, RemovesATreeWhateverItsAttributes) {
  fs().setAttributes("c:\\ghost\\ghost.exe", kReadOnly | kHidden | kSystem);
  fs().setAttributes("c:\\ghost", kHidden);
  EXPECT_EQ(fs().removeTree("C:\\GHOST"), DosError::kNone);
  EXPECT_FALSE(machine.hostExists('C', "Ghost"));
  EXPECT_EQ(fs().removeTree("C:\\GHOST"), DosError::kFileNotFound);
}

TEST_F(HostFileSystemTest, MakesDirectoriesAsWritten) {
  EXPECT_EQ(fs().makeDirectory("c:\\NewDir"), DosError::kNone);
  EXPECT_TRUE(machine.hostExists('C', "NewDir"));
  EXPECT_EQ(fs().makeDirectory("c:\\newdir"), DosError::kAccessDenied);
  EXPECT_EQ(fs().makeDirectory("c:\\a\\b"), DosError::kPathNotFound);
}

// Without the long-name services (no driver, or XMSMAN -c has unloaded it)
// DOS cuts every name it is given to 8.3 and sees only 8.3 names and
// aliases; with them an alias still works.
TEST_F(HostFileSystemTest, WithoutLongNamesOnlyEightDotThreeNamesAndAliasesResolve) {
  machine.writeFile('C', "Backups/SystemBackup.gho", "image");
  machine.writeFile('C', "Backups/SystemBa.gho", "other");
  machine.writeFile('C', "Program Files/x.txt", "x");
  const std::string image = machine.hostPath('C', "Backups/SystemBackup.gho");
  const std::string cutName = machine.hostPath('C', "Backups/SystemBa.gho");
  struct Case {
    const char* path;
    std::optional<std::string> withLongNames, withoutLongNames;
  };
  const Case cases[] = {
      {"C:\\Backups\\SystemBackup.gho", image, cutName},  // cut to SYSTEMBA.GHO
      {"C:\\BACKUPS\\SYSTEM~1.GHO", image, image},
      {"C:\\ghost\\restore.bat", machine.hostPath('C', "Ghost/Restore.bat"),
       machine.hostPath('C', "Ghost/Restore.bat")},
      {"C:\\Program Files\\x.txt", machine.hostPath('C', "Program Files/x.txt"), std::nullopt},
      {"C:\\PROGRA~1\\x.txt", machine.hostPath('C', "Program Files/x.txt"),
       machine.hostPath('C', "Program Files/x.txt")},
  };
  for (const bool longNames : {true, false}) {
    fs().setLongNames(longNames);
    for (const Case& row : cases) {
      SCOPED_TRACE(std::string(row.path) + (longNames ? " with" : " without") + " long names");
      EXPECT_EQ(fs().resolve(row.path), longNames ? row.withLongNames : row.withoutLongNames);
    }
  }

  fs().setLongNames(false);
  EXPECT_EQ(fs().absolutePath("c:\\backups\\systemba.gho"), "C:\\BACKUPS\\SYSTEMBA.GHO");
  EXPECT_EQ(fs().glob("c:\\backups\\*.*", false),
            (std::vector<std::string>{"c:\\backups\\SYSTEMBA.GHO", "c:\\backups\\SYSTEM~1.GHO"}));
  EXPECT_FALSE(fs().exists("c:\\my.long.name"));
  // New names are made 8.3 and upper case, as a FAT directory entry holds them.
  EXPECT_EQ(fs().copyFile("c:\\boot.ini", "c:\\Backups\\BootCopy.ini"), DosError::kNone);
  EXPECT_TRUE(machine.hostExists('C', "Backups/BOOTCOPY.INI"));
  EXPECT_EQ(fs().copyFile("c:\\boot.ini", "c:\\a.b.c"), DosError::kPathNotFound);
}

TEST_F(HostFileSystemTest, UnmountedDrivesVanish) {
  fs().unmount('Z');
  EXPECT_EQ(fs().driveRoot('Z'), std::nullopt);
  EXPECT_FALSE(fs().exists("z:\\"));
  EXPECT_TRUE(fs().exists("c:\\"));
  EXPECT_TRUE(fs().exists("c:\\nul"));
}

}  // namespace
}  // namespace sim

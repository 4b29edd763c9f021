// The two imaging batch files as the main window writes them on the test
// machine: C: the system drive, D: and F: fixed, E: a CD-ROM, G: removable,
// Z: fixed (Wine's Unix root, only named here, never written).
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "staging/registry_record.h"
#include "tests/imaging_script_bytes.h"
#include "tests/imaging_script_examples.h"
#include "tests/windows/fake_form1_view.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {
namespace {

constexpr char kSentinel[] = "sentinel left by the test";
constexpr char kUntouchedCaption[] = "撤消操作(&U)";

using examples::headerOnlyScript;
using examples::menuScript;
using examples::oneTimeRestoreScript;
using examples::scriptBytes;

class ImagingScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    wipeDrive('C');
    wipeDrive('D');
    wipeDrive('F');
    ASSERT_TRUE(CreateDirectoryA("C:\\ghost", nullptr));
    writeLastImage(kSentinel);
    t.form.StagingId = examples::kStagingId;
  }

  void writeGhostBat(const std::string& imagePath, bool restore) {
    t.form.WriteGhostBat(imagePath, restore ? ImagingMode::Restore : ImagingMode::Backup);
  }

  FormUnderTest t;
};

TEST_F(ImagingScripts, RestoreScriptsNumberTheImageDriveAndLoadFromIt) {
  const struct {
    const char* imagePath;
    std::int32_t partition;  // 0: no imaging command
  } cases[] = {
      // The worked example: D: is partition 2.
      {examples::kImagePath, 2},
      {"d:\\ghost\\sysbak.gho", 2},
      // The second worked example: D: fixed, E: a CD-ROM, F: fixed. The
      // system numbers F: partition 3; the CD-ROM is no partition.
      {"f:\\backup\\xp.gho", 3},
      // Z: is fixed but without a number, and the CD-ROM lies before it:
      // a letter count is not to be trusted, no imaging command.
      {"Z:\\pellucor-absent\\xp.gho", 0},
      // No fixed drive from D: on: the header alone, 13 bytes.
      {"C:\\Ghost\\SysBak.gho", 0},
      {"E:\\Ghost\\SysBak.gho", 0},
      {"G:\\Ghost\\SysBak.gho", 0},
      {"H:\\Ghost\\SysBak.gho", 0},
  };
  EXPECT_EQ(menuScript(2, examples::kImagePath), examples::kRestoreScript);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.imagePath);
    t.view.cansleCaption = kUntouchedCaption;
    t.form.hf(c.imagePath);
    EXPECT_EQ(readFile("C:\\ghost\\Restore.bat"), menuScript(c.partition, c.imagePath));
    EXPECT_EQ(t.view.cansleCaption, kUntouchedCaption);

    writeGhostBat(c.imagePath, /*restore=*/true);
    EXPECT_EQ(readFile("C:\\ghost\\ghost.bat"), oneTimeRestoreScript(c.partition, c.imagePath));
    const bool matched = c.partition != 0;
    EXPECT_EQ(t.view.cansleCaption, matched ? "撤消还原(&U)" : kUntouchedCaption);
    EXPECT_EQ(readLastImage(), kSentinel);  // a restore never records
  }
  EXPECT_EQ(readFile("C:\\ghost\\Restore.bat").size(), 13u);
}

TEST_F(ImagingScripts, BackupScriptDependsOnWhetherTheImageExistsAndRecordsThePathAsGiven) {
  const struct {
    const char* imagePath;
    const char* existingImage;  // made before the script is written
    std::string expected;
  } cases[] = {
      // The worked examples.
      {examples::kImagePath, examples::kImagePath, examples::kBackupOverExistingImage},
      {examples::kImagePath, nullptr, examples::kBackupToNewImage},
      // F: is partition 4; the image exists under another letter case.
      {"f:\\Backup\\XP.Gho", "F:\\Backup\\XP.gho",
       scriptBytes(
           backupLines(3, "f:\\Backup\\XP.Gho", /*imageExists=*/true, examples::kStagingId))},
      {"Z:\\pellucor-absent\\xp.gho", nullptr, headerOnlyScript()},
      {"G:\\Ghost\\SysBak.gho", nullptr, headerOnlyScript()},
      {"C:\\Ghost\\SysBak.gho", nullptr, headerOnlyScript()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.imagePath);
    writeLastImage(kSentinel);
    t.view.cansleCaption = kUntouchedCaption;
    wipeDrive('D');
    wipeDrive('F');
    if (c.existingImage) {
      const std::string image = c.existingImage;
      ASSERT_TRUE(forceDirectories(image.substr(0, image.rfind('\\'))));
      writeFile(image, "image");
    }
    writeGhostBat(c.imagePath, /*restore=*/false);
    EXPECT_EQ(readFile("C:\\ghost\\ghost.bat"), c.expected);
    const bool matched = c.expected.size() > 13;
    EXPECT_EQ(t.view.cansleCaption, matched ? "撤消备份(&U)" : kUntouchedCaption);
    // The record is the path's exact text, and only when a drive matched.
    EXPECT_EQ(readLastImage(), matched ? c.imagePath : kSentinel);
  }
}

TEST_F(ImagingScripts, ReplacesExistingScriptsWhateverTheirAttributes) {
  const std::string longer(500, 'x');
  for (const char* path : {"C:\\ghost\\Restore.bat", "C:\\ghost\\ghost.bat"}) {
    writeFile(path, longer);
    ASSERT_TRUE(SetFileAttributesA(path, 7));
  }
  t.form.hf(examples::kImagePath);
  writeGhostBat(examples::kImagePath, /*restore=*/true);
  EXPECT_EQ(readFile("C:\\ghost\\Restore.bat"), examples::kRestoreScript);
  EXPECT_EQ(readFile("C:\\ghost\\ghost.bat"), examples::kOneTimeRestoreScript);
  for (const char* path : {"C:\\ghost\\Restore.bat", "C:\\ghost\\ghost.bat"}) {
    EXPECT_EQ(rhsBits(path), 0u) << path;
  }
}

TEST_F(ImagingScripts, RestoreMenuScriptMakesTheGhostDirectoryWhenMissing) {
  wipeDrive('C');
  t.form.hf(examples::kImagePath);
  EXPECT_EQ(readFile("C:\\ghost\\Restore.bat"), examples::kRestoreScript);
}

TEST_F(ImagingScripts, FailuresRaiseThePlatformErrorAndTouchNothingElse) {
  const struct {
    const char* name;
    const char* sysDrive;
    bool restoreMenu;  // hf, otherwise the one-time script in backup mode
    void (*prepare)();
    DWORD systemError;  // whose wording the error carries; 0: left to the system
  } cases[] = {
      {"no \\ghost for the one-time script", "C:", false, [] { wipeDrive('C'); }, 0},
      {"ghost.bat is a directory", "C:", false,
       [] { CreateDirectoryA("C:\\ghost\\ghost.bat", nullptr); }, ERROR_ACCESS_DENIED},
      {"Restore.bat is a directory", "C:", true,
       [] { CreateDirectoryA("C:\\ghost\\Restore.bat", nullptr); }, ERROR_ACCESS_DENIED},
      {"\\ghost cannot be made", "Q:", true, [] {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.prepare();
    FormUnderTest f(c.sysDrive);
    const std::string image = "D:\\Ghost\\SysBak.gho";
    std::string error;
    try {
      if (c.restoreMenu) {
        f.form.hf(image);
      } else {
        f.form.WriteGhostBat(image, ImagingMode::Backup);
      }
    } catch (const PlatformError& e) {
      error = e.what();
    }
    EXPECT_FALSE(error.empty());
    if (c.systemError) {
      // The system's reason, with the file it lies with.
      const std::string file = c.restoreMenu ? "C:\\ghost\\Restore.bat" : "C:\\ghost\\ghost.bat";
      EXPECT_EQ(error, "无法写入" + file + "：" + systemErrorText(c.systemError));
    }
    EXPECT_EQ(f.view.cansleCaption, kUntouchedCaption);
    EXPECT_EQ(readLastImage(), kSentinel);
  }
}

}  // namespace
}  // namespace pellucor::test

#include "staging/imaging_script_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/imaging_script_bytes.h"
#include "tests/imaging_script_examples.h"

namespace pellucor {
namespace {

using examples::kImagePartition;
using examples::kImagePath;
using examples::scriptBytes;

using examples::kStagingId;

TEST(ImagingScriptText, RestoreScriptsAreTheWorkedExamplesByteForByte) {
  EXPECT_EQ(scriptBytes(menuLines(kImagePartition, kImagePath, kStagingId)),
            examples::kRestoreScript);
  EXPECT_EQ(scriptBytes(restoreLines(kImagePartition, kImagePath, kStagingId)),
            examples::kOneTimeRestoreScript);
}

TEST(ImagingScriptText, BackupOverAnExistingImageUnlocksDumpsAndLocksReadOnlyHidden) {
  EXPECT_EQ(scriptBytes(backupLines(kImagePartition, kImagePath, /*imageExists=*/true, kStagingId)),
            examples::kBackupOverExistingImage);
}

TEST(ImagingScriptText, BackupToANewImageDumpsFirstThenLocksReadOnlySystemHidden) {
  EXPECT_EQ(
      scriptBytes(backupLines(kImagePartition, kImagePath, /*imageExists=*/false, kStagingId)),
      examples::kBackupToNewImage);
}

// The boot-time side's record tells a failed dump only when the exit
// status is read before any other program runs: attrib sets its own.
TEST(ImagingScriptText, TheExitStatusIsReadRightAfterTheImagingLine) {
  const std::vector<std::vector<std::string>> scripts = {
      menuLines(kImagePartition, kImagePath, kStagingId),
      restoreLines(kImagePartition, kImagePath, kStagingId),
      backupLines(kImagePartition, kImagePath, true, kStagingId),
      backupLines(kImagePartition, kImagePath, false, kStagingId)};
  for (const auto& lines : scripts) {
    std::size_t imaging = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind("Ghost.exe ", 0) == 0) imaging = i;
    }
    ASSERT_LT(imaging + 1, lines.size());
    EXPECT_EQ(lines[imaging + 1], "if errorlevel 1 set pgerr=1");
    EXPECT_EQ(lines[0], std::string("set pgid=") + kStagingId);
  }
}

TEST(ImagingScriptText, TwoMenusRestoreTheSameImageWhateverTheirIdsAndLetterCase) {
  const std::string menu = scriptBytes(menuLines(2, "D:\\Ghost\\SysBak.gho", kStagingId));
  const struct {
    std::string other;
    bool same;
  } cases[] = {
      {scriptBytes(menuLines(2, "d:\\ghost\\sysbak.GHO", "FFFFFFFFFFFFFFFF")), true},
      {"@echo off\r\n\r\nGhost.exe -nousb -clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,"
       "dst=1:1 -sure -rb\r\n\r\n",
       true},  // written by an earlier release
      {scriptBytes(menuLines(3, "D:\\Ghost\\SysBak.gho", kStagingId)), false},
      {scriptBytes(menuLines(2, "D:\\Ghost\\Other.gho", kStagingId)), false},
      {scriptBytes({}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(imagingLineOf(c.other) == imagingLineOf(menu), c.same);
  EXPECT_EQ(imagingLineOf(scriptBytes({})), "");
}

TEST(ImagingScriptText, HeaderAloneIsThirteenBytes) {
  EXPECT_EQ(scriptBytes({}), "@echo off\r\n\r\n");
  EXPECT_EQ(scriptBytes({}).size(), 13u);
}

TEST(ImagingScriptText, PathsKeepTheirCaseAndThePartitionHasNoLeadingZeros) {
  EXPECT_EQ(loadLine(4, "f:\\backup\\xp.gho"),
            "Ghost.exe -nousb -clone,mode=pload,src=1:4\\backup\\xp.gho:1,dst=1:1 -sure -rb");
  EXPECT_EQ(dumpLine(24, "z:\\Backup\\XP.Gho"),
            "Ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:24\\Backup\\XP.Gho -z9 -sure -fro");
  EXPECT_EQ(unlockLine("d:\\ghost\\sysbak.gho"),
            "attrib -r -s -h %gfile%:\\ghost\\sysbak.gho >nul 2>nul");
}

}  // namespace
}  // namespace pellucor

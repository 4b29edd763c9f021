// Two things a real PC has that the first test machine did not: a HomeDrive
// that is a server's share, and a Windows without shutdown.exe. On the Wine
// test machine H: is a network drive.
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>

#include "app/run_messages.h"
#include "tests/imaging_script_examples.h"
#include "tests/windows/run_fixture.h"
#include "tests/windows/scoped_variable.h"

namespace pellucor::test {
namespace {

using SystemDrive = RunTest;

TEST_F(SystemDrive, HomeDriveCountsOnlyWhenItIsAFixedLocalDrive) {
  ScopedVariable systemDrive("SystemDrive", "C:");
  const struct {
    const char* homeDrive;
    const char* sysDrive;
  } cases[] = {
      {"C:", "C:"},          {"D:", "D:"},  // a fixed drive: the user's home is the system's
      {"H:", "C:"},                         // home folders on a server
      {"E:", "C:"},                         // a CD-ROM
      {"Q:", "C:"},                         // no drive at all
      {"%HomeDrive%", "C:"},
  };
  for (const auto& c : cases) {
    ScopedVariable homeDrive("HomeDrive", c.homeDrive);
    FormUnderTest f;
    f.form.FormCreate();
    EXPECT_EQ(f.form.SysDrive, c.sysDrive) << c.homeDrive;
  }
}

TEST_F(SystemDrive, WithHomeDriveOnANetworkDriveABackupStagesOnC) {
  ScopedVariable homeDrive("HomeDrive", "H:");
  writeFile("H:\\boot.ini", kXpBootIni);  // a server's share may hold anything
  // The recorded image is not there, so no offer comes first.
  answer({IDOK, IDCANCEL});
  t.form.FormCreate();
  EXPECT_EQ(t.form.SysDrive, "C:");
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  t.form.RunClick();
  ASSERT_EQ(t.view.messages.size(), 2u) << ::testing::PrintToString(shownTexts());
  EXPECT_EQ(t.view.messages[1].text, restartQuestion("备份系统"));
  expectBackupStaged(examples::kBackupToNewImage, examples::kRestoreScript, "D:\\Ghost\\SysBak.gho",
                     xpBootIniWith("5", kXpDefault, "\"还原系统\""));
  EXPECT_EQ(readFile("H:\\boot.ini"), kXpBootIni);
  EXPECT_FALSE(pathExists("H:\\ghost"));
}

using Restart = RunTest;

// The restart after OK: shutdown.exe by its full path, hidden; where it does
// not start, ExitWindowsEx through the view (never for real here: under
// Wine it ends every program of the prefix); a word when neither restarts.
TEST_F(Restart, WithoutTheShutdownProgramExitWindowsAndAWordWhenThatFailsToo) {
  const struct {
    bool programStarts;
    bool exitWindowsRestarts;
    int exitWindowsCalls;
    bool warned;
  } cases[] = {
      {true, true, 0, false},
      {false, true, 1, false},
      {false, false, 1, true},
  };
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.programStarts << c.exitWindowsRestarts);
    SetUp();
    t.view.programsStart = c.programStarts;
    t.view.exitWindowsRestarts = c.exitWindowsRestarts;
    CreateDirectoryA("D:\\Ghost", nullptr);
    writeFile("D:\\Ghost\\SysBak.gho", "image");
    restoreFrom("D:\\Ghost\\SysBak.gho");
    answer({IDOK, IDOK});
    t.form.RunClick();
    ASSERT_EQ(t.view.startedHidden.size(), 1u);
    EXPECT_EQ(t.view.startedHidden[0].first, std::string(system) + "\\shutdown.exe");
    EXPECT_EQ(t.view.startedHidden[0].second, "ShutDown.exe -r -t 0");
    EXPECT_EQ(t.view.restartsThroughExitWindows, c.exitWindowsCalls);
    const RunMessage failed = restartFailed("还原系统");
    if (c.warned) {
      ASSERT_EQ(t.view.messages.size(), 3u) << ::testing::PrintToString(shownTexts());
      EXPECT_EQ(t.view.messages[2].text, failed.text);
      EXPECT_EQ(t.view.messages[2].caption, failed.caption);
      EXPECT_EQ(t.view.messages[2].style, static_cast<unsigned>(MB_ICONWARNING));
    } else {
      EXPECT_EQ(t.view.messages.size(), 2u) << ::testing::PrintToString(shownTexts());
    }
    // Staged all the same: the operation waits for the next start.
    expectRestoreStaged(examples::kOneTimeRestoreScript);
  }
}

}  // namespace
}  // namespace pellucor::test

// Undo of a pending operation on the files of the Wine test machine: which
// files, bytes and attributes each outcome leaves, and what the user is told.
#include <windows.h>
#include <gtest/gtest.h>

#include "app/form1.h"
#include "platform/file_system.h"
#include "platform/unique_handle.h"
#include "staging/boot_ini.h"
#include "staging/imaging_script_text.h"
#include "staging/payload_status.h"
#include "staging/registry_record.h"
#include "tests/imaging_script_bytes.h"
#include "tests/windows/boot_ini_text.h"
#include "tests/windows/drive_snapshot.h"
#include "tests/windows/fake_form1_view.h"
#include "tests/windows/scoped_variable.h"
#include "tests/windows/staged_states.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {
namespace {

const std::string kImage = "F:\\Ghost\\SysBak.gho";

class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char drive : {'C', 'D', 'F'}) wipeDrive(drive);
    CreateDirectoryA("F:\\Ghost", nullptr);
  }

  // boot.ini as the user left it: read-only, hidden and system.
  static void setUpBootIni(const std::string& sysDrive, const std::string& text) {
    writeFile(sysDrive + "\\boot.ini", text);
    SetFileAttributesA((sysDrive + "\\boot.ini").c_str(), kAttrLocked);
  }

  static void undo(FormUnderTest& t) {
    t.view.cansleVisible = true;  // as the start-up check or a run left it
    t.form.CansleClick();
  }
};

TEST_F(UndoTest, QuestionNamesTheOperationAndCancelChangesNothing) {
  const struct {
    const char* pending;
    const char* question;
  } cases[] = {{kBackupName, "您确定要撤消“ 备份系统”操作吗？"},
               {kRestoreName, "您确定要撤消“ 还原系统”操作吗？"}};
  for (const auto& c : cases) {
    SetUp();
    setUpBootIni("C:", xpBootIni());
    stagePending(StagingLayout("C:"), c.pending);
    const DriveSnapshot before = snapshotDrive('C');

    FormUnderTest t;
    t.view.messageAnswers = {IDCANCEL};
    undo(t);

    ASSERT_EQ(t.view.messages.size(), 1u);
    EXPECT_EQ(t.view.messages[0].text, c.question);
    EXPECT_EQ(t.view.messages[0].caption, "撤消操作");
    EXPECT_EQ(t.view.messages[0].style, static_cast<unsigned>(MB_ICONQUESTION | MB_OKCANCEL));
    EXPECT_EQ(t.form.BootEntry, c.pending);
    EXPECT_TRUE(t.view.cansleVisible);
    EXPECT_TRUE(t.view.fileOperations.empty());
    EXPECT_EQ(snapshotDrive('C'), before);
  }
}

// A restore menu was in place and its image is still there: only the pending
// operation goes, and the drive is exactly as the restore menu left it.
TEST_F(UndoTest, PartialUndoKeepsTheRestoreMenuAsItWas) {
  for (const char* pending : {kBackupName, kRestoreName}) {
    SetUp();
    writeFile(kImage, "image");
    writeLastImage(kImage);  // the backup that made the menu recorded it
    setUpBootIni("C:", xpBootIni());
    stageRestoreMenu(StagingLayout("C:"), "3");
    const DriveSnapshot restoreMenu = snapshotDrive('C');
    stagePending(StagingLayout("C:"), pending);

    FormUnderTest t;
    t.form.LastImage = kImage;
    undo(t);

    EXPECT_EQ(snapshotDrive('C'), restoreMenu) << pending;
    EXPECT_EQ(readFile("C:\\boot.ini"), xpBootIni("3", kXpDefault, "\"还原系统\""));
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrLocked);
    ASSERT_EQ(t.view.messages.size(), 1u) << "the question only, no completion message";
    EXPECT_FALSE(t.view.cansleVisible);
    EXPECT_TRUE(t.view.fileOperations.empty());
  }
}

// Everything staged goes; boot.ini is the saved copy, locked, and lists no
// entry that would start the deleted loaders.
TEST_F(UndoTest, FullUndoLeavesOnlyTheSavedBootIni) {
  const struct {
    const char* name;
    const char* sysDrive;
    const char* pending;
    bool restoreMenuBefore;
    std::string bootIniBefore;  // before any staging
    bool imageExists;
    std::string bootIniAfter;
  } cases[] = {
      {"nothing staged before, backup", "C:", kBackupName, false, xpBootIni(), true, xpBootIni()},
      {"nothing staged before, restore", "C:", kRestoreName, false, xpBootIni(), true, xpBootIni()},
      {"system drive D:", "D:", kBackupName, false, xpBootIni(), true, xpBootIni()},
      // The restore menu's image is gone, so its loaders go and its entry
      // with them; its menu timeout stays.
      {"restore menu whose image is gone", "C:", kBackupName, true, xpBootIni(), false,
       xpBootIni("3")},
      // Only exactly "还原系统" keeps the loaders.
      {"saved entry other than the restore entry", "C:", kRestoreName, false,
       xpBootIni("30", kXpDefault, "\"备份系统\""), true, xpBootIni()},
  };
  for (const auto& c : cases) {
    SetUp();
    const StagingLayout layout(c.sysDrive);
    if (c.imageExists) writeFile(kImage, "image");
    setUpBootIni(c.sysDrive, c.bootIniBefore);
    if (c.restoreMenuBefore) stageRestoreMenu(layout, "3");
    stagePending(layout, c.pending);

    FormUnderTest t(c.sysDrive);
    t.form.LastImage = kImage;
    undo(t);

    const DriveSnapshot after = snapshotDrive(c.sysDrive[0]);
    ASSERT_EQ(after.size(), 1u) << c.name;
    EXPECT_EQ(after.begin()->first, std::string(c.sysDrive) + "\\BOOT.INI") << c.name;
    EXPECT_EQ(readFile(layout.bootIni()), c.bootIniAfter) << c.name;
    EXPECT_EQ(rhsBits(layout.bootIni()), kAttrLocked) << c.name;

    ASSERT_EQ(t.view.fileOperations.size(), 1u) << c.name;
    const auto& remove = t.view.fileOperations[0];
    EXPECT_EQ(remove.func, static_cast<UINT>(FO_DELETE));
    EXPECT_EQ(remove.from, std::string(c.sysDrive) + "\\Ghost");
    EXPECT_EQ(remove.to, "");
    EXPECT_EQ(remove.flags, FOF_NOCONFIRMATION | FOF_NOERRORUI);
    EXPECT_FALSE(remove.ownedByWindow);

    EXPECT_FALSE(t.view.cansleVisible) << c.name;
    ASSERT_EQ(t.view.messages.size(), 2u) << c.name;
    EXPECT_EQ(t.view.messages[1].text, std::string("撤消“") + c.pending + "”操作完成");
    EXPECT_EQ(t.view.messages[1].caption, "撤消完成");
    EXPECT_EQ(t.view.messages[1].style, static_cast<unsigned>(MB_OK));
  }
}

// A boot.ini that could not be put back still starts the staged loaders
// with timeout 0: then nothing may be deleted, and the user must know.
TEST_F(UndoTest, RefusedMoveOfTheSavedCopyDeletesNothing) {
  const struct {
    bool restoreMenuBefore;
    const char* held;  // a boot.ini held open cannot even be read
  } cases[] = {{false, "C:\\ghost\\boot.chk"},
               {true, "C:\\ghost\\boot.chk"},
               {false, "C:\\boot.ini"},
               {true, "C:\\boot.ini"}};
  for (const auto& c : cases) {
    const bool restoreMenuBefore = c.restoreMenuBefore;
    SetUp();
    writeFile(kImage, "image");
    setUpBootIni("C:", xpBootIni());
    if (restoreMenuBefore) stageRestoreMenu(StagingLayout("C:"), "3");
    stagePending(StagingLayout("C:"), kBackupName);
    // The backup's own script, which names the operation when boot.ini
    // cannot even be read.
    std::string ghostBat = headerLine();
    for (const auto& line : backupLines(4, kImage, true, examples::kStagingId))
      ghostBat += commandLineBytes(line);
    writeFile("C:\\ghost\\ghost.bat", ghostBat);
    const DriveSnapshot before = snapshotDrive('C');

    FormUnderTest t;
    t.form.LastImage = kImage;
    {
      UniqueFileHandle held(CreateFileA(c.held, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(held);
      undo(t);
    }

    EXPECT_EQ(snapshotDrive('C'), before)
        << c.held << " held, restore menu before: " << restoreMenuBefore;
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrHidden);
    EXPECT_TRUE(t.view.fileOperations.empty());
    EXPECT_TRUE(t.view.cansleVisible);
    ASSERT_EQ(t.view.messages.size(), 2u);
    EXPECT_EQ(t.view.messages[1].text,
              "无法用C:\\ghost\\boot.chk替换C:\\boot.ini，“备份系统”操作没有撤消，"
              "没有删除任何文件，下次启动时仍将执行该操作。");
    EXPECT_EQ(t.view.messages[1].caption, "撤消操作");
    EXPECT_EQ(t.view.messages[1].style, static_cast<unsigned>(MB_ICONWARNING));
  }
}

// Without the saved copy boot.ini cannot be put back; deleting the loaders
// its default entry starts would leave Windows unable to start.
TEST_F(UndoTest, MissingSavedCopyChangesNothingAndSaysSo) {
  setUpBootIni("C:", xpBootIni());
  stagePending(StagingLayout("C:"), kBackupName);
  DeleteFileA("C:\\ghost\\boot.chk");
  const DriveSnapshot before = snapshotDrive('C');

  FormUnderTest t;
  undo(t);

  EXPECT_EQ(snapshotDrive('C'), before);
  EXPECT_TRUE(t.view.fileOperations.empty());
  EXPECT_TRUE(t.view.cansleVisible);
  ASSERT_EQ(t.view.messages.size(), 1u) << "no question about an undo that cannot be done";
  EXPECT_EQ(t.view.messages[0].text,
            "找不到C:\\ghost\\boot.chk（保存的原启动菜单），无法撤消“备份系统”操作，"
            "没有更改任何文件。");
  EXPECT_EQ(t.view.messages[0].caption, "撤消操作");
  EXPECT_EQ(t.view.messages[0].style, static_cast<unsigned>(MB_ICONWARNING));
}

// The start-up offer accepted while a backup is pending rewrites boot.ini's
// entry as "还原系统", yet the next start runs the backup: the button and
// the question both name the backup. Staged by the program's own run.
TEST_F(UndoTest, TheButtonAndTheQuestionNameTheOperationTheNextStartRuns) {
  const ScopedVariable homeDrive("HomeDrive", "C:");
  const ScopedVariable simulated(kSimulatedMachineVariable, "1");
  const auto confirmTimeout = [](std::string& menuTimeout, bool& menuConfirmed) {
    menuTimeout = "3";
    menuConfirmed = true;
  };
  setUpBootIni("C:", xpBootIni());
  writeFile(kImage, "an earlier image");
  {
    FormUnderTest run;
    run.view.edit = kImage;
    run.view.timeoutDialog = confirmTimeout;
    run.view.messageAnswers = {IDOK, IDYES, IDCANCEL};  // go, overwrite, no restart
    run.form.RunClick();
    ASSERT_EQ(readBootEntry("C:\\boot.ini"), kBackupName);
  }

  FormUnderTest start;
  start.view.timeoutDialog = confirmTimeout;
  start.view.messageAnswers = {IDOK};  // the offer of the restore menu
  start.form.FormCreate();
  ASSERT_EQ(start.view.messages.size(), 1u);
  ASSERT_EQ(readBootEntry("C:\\boot.ini"), kRestoreName);
  EXPECT_EQ(start.view.cansleCaption, "撤消备份(&U)");

  start.view.messages.clear();
  start.view.messageAnswers = {IDCANCEL};
  start.form.CansleClick();
  ASSERT_EQ(start.view.messages.size(), 1u);
  EXPECT_EQ(start.view.messages[0].text, "您确定要撤消“ 备份系统”操作吗？");

  // A program started afterwards names it the same way.
  FormUnderTest later;
  later.view.messageAnswers = {IDCANCEL};
  later.form.FormCreate();
  EXPECT_EQ(later.view.cansleCaption, "撤消备份(&U)");
  RegDeleteKeyA(HKEY_CURRENT_USER, kRegistryKey);
}

}  // namespace
}  // namespace pellucor::test

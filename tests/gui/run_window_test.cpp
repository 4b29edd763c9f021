// The Run button worked from outside on the real program, as a user works
// it: the questions answered in their message boxes, the timeout dialog,
// the browse and save dialogs, the shell's copy. Each test then reads what
// the run left on the test machine's drives, in boot.ini and the registry.
// The restart question is always answered Cancel: OK would restart Wine.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/control_layout.h"
#include "app/run_messages.h"
#include "dialogs/timeout_rules.h"
#include "dialogs/unit2.h"
#include "tests/gui/driver.h"
#include "tests/windows/built_program.h"
#include "tests/windows/run_fixture.h"

#ifndef PELLUCOR_EXE_RELATIVE
#error "PELLUCOR_EXE_RELATIVE must name the built Pellucor.exe relative to this test program"
#endif

namespace pellucor::gui {
namespace {

using test::kPendingBackupIni;
using test::kPendingRestoreIni;
using test::kXpBootIni;
using test::kXpDefault;
using test::loadScript;
using test::oneTimeRestoreScript;
using test::readFile;
using test::rhsBits;
using test::writeFile;
using test::xpBootIniWith;

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kFileNameCombo = 0x47C;  // cmb13 of the explorer-style file dialogs
constexpr int kFileNameEdit = 0x480;   // edt1 of the older ones

struct Search {
  DWORD processId;
  std::function<bool(HWND)> matches;
  HWND found;
};

BOOL CALLBACK matchWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search->processId || !IsWindowVisible(hwnd) || !search->matches(hwnd)) return TRUE;
  search->found = hwnd;
  return FALSE;
}

bool isDialog(HWND hwnd) { return windowClass(hwnd) == "#32770"; }
bool isMessageBox(HWND hwnd) { return isDialog(hwnd) && GetDlgItem(hwnd, kMessageBoxTextId); }
bool isFileDialog(HWND hwnd) {
  return isDialog(hwnd) && (findControl(hwnd, kFileNameCombo) || findControl(hwnd, kFileNameEdit));
}
bool isTimeoutDialog(HWND hwnd) { return isDialog(hwnd) && windowText(hwnd) == kForm2Caption; }

class RunWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char drive : {'C', 'D', 'E', 'F', 'G', 'H', 'I'}) test::wipeDrive(drive);
    writeFile("C:\\boot.ini", kXpBootIni);
    SetFileAttributesA("C:\\boot.ini", kAttrLocked);
    // No recorded image and nothing staged: the start-up check asks nothing.
    RegDeleteKeyA(HKEY_CURRENT_USER, kRegistryKey);
    // The program inherits it: the stand-in boot image may be staged.
    SetEnvironmentVariableA(kSimulatedMachineVariable, "1");
  }
  void TearDown() override {
    program_.reset();
    SetEnvironmentVariableA(kSimulatedMachineVariable, nullptr);
  }

  void start() {
    program_ = std::make_unique<Program>(test::builtProgramPath(PELLUCOR_EXE_RELATIVE));
    window_ = program_->waitForWindow("TForm1");
    ASSERT_NE(window_, nullptr) << "no main window appeared";
  }

  HWND control(int id) const { return findControl(window_, id); }

  HWND waitForTopLevel(const std::function<bool(HWND)>& matches) const {
    Search search{program_->processId(), matches, nullptr};
    waitUntil([&] {
      search.found = nullptr;
      EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
      return search.found != nullptr || !program_->running();
    });
    return search.found;
  }
  void waitGone(HWND hwnd) const {
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }));
  }

  // Types the path, picks the mode and presses Run.
  void run(const std::string& path, bool restore = false) {
    click(control(restore ? kIdRestore : kIdBackup));
    ASSERT_TRUE(waitUntil([&] {
      return windowText(control(kIdLabel1)) == (restore ? "系统还原来自：" : "系统将备份到：");
    }));
    setText(control(kIdEdit1), path);
    click(control(kIdRun));
  }

  // The next message box must say this; `button` answers it.
  void answer(const std::string& caption, const std::string& text, int button) {
    HWND box = waitForTopLevel(isMessageBox);
    ASSERT_NE(box, nullptr) << "no message box: " << text;
    EXPECT_EQ(windowText(box), caption);
    EXPECT_EQ(windowText(GetDlgItem(box, kMessageBoxTextId)), text);
    ASSERT_TRUE(pressDialogButton(box, button)) << "no button " << button;
    waitGone(box);
  }

  enum class TimeoutAnswer { Ok, Cancel, TitleBar };
  void answerTimeoutDialog(TimeoutAnswer how, const std::string& seconds = "") {
    HWND dialog = waitForTopLevel(isTimeoutDialog);
    ASSERT_NE(dialog, nullptr) << "no timeout dialog";
    if (how == TimeoutAnswer::TitleBar) {
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      if (how == TimeoutAnswer::Ok) setText(findControl(dialog, kIdForm2Time), seconds);
      click(findControl(dialog, how == TimeoutAnswer::Ok ? kIdForm2OK : kIdForm2Exit));
    }
    waitGone(dialog);
  }

  // Types the name into the file dialog and presses its OK button; a save
  // dialog over an existing file first asks, and Yes is the answer.
  void answerFileDialog(const std::string& path, bool confirmReplace = false) {
    HWND dialog = waitForTopLevel(isFileDialog);
    ASSERT_NE(dialog, nullptr) << "no file dialog";
    HWND name = findControl(dialog, kFileNameCombo);
    if (!name) name = findControl(dialog, kFileNameEdit);
    setText(name, path);
    ASSERT_TRUE(pressDialogButton(dialog, IDOK));
    if (confirmReplace) {
      HWND replace = waitForTopLevel(isMessageBox);
      ASSERT_NE(replace, nullptr) << "the save dialog did not ask before replacing";
      ASSERT_TRUE(pressDialogButton(replace, IDYES));
      waitGone(replace);
    }
    waitGone(dialog);
  }

  // The restart question ends every staging; Cancel leaves the operation
  // staged, the undo button shown, and no restart.
  void declineRestart(const std::string& opName) {
    answer(opName, test::restartQuestion(opName), IDCANCEL);
    EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(control(kIdCansle)) != FALSE; }));
    EXPECT_TRUE(program_->running());
  }

  void expectNothingStaged() {
    EXPECT_FALSE(findMessageBox(program_->processId()).has_value());
    for (const char* path : {"C:\\ghost", "C:\\Avldr.bin", "C:\\Avlgo.sys", "C:\\ghost.img"}) {
      EXPECT_FALSE(pathExists(path)) << path;
    }
    EXPECT_EQ(readFile("C:\\boot.ini"), kXpBootIni);
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrLocked);
    EXPECT_EQ(readLastImage(), "");
    EXPECT_FALSE(IsWindowVisible(control(kIdCansle)));
  }

  void expectStagedCommon(const std::string& pendingIni, const std::string& ghostBat,
                          const std::string& undoCaption) {
    for (const char* payload : {"C:\\Avldr.bin", "C:\\Avlgo.sys", "C:\\ghost.img"}) {
      EXPECT_EQ(rhsBits(payload), kAttrHidden) << payload;
    }
    EXPECT_TRUE(fileExists("C:\\ghost\\ghost.exe"));
    EXPECT_EQ(readFile("C:\\ghost\\boot.chk"), kXpBootIni);
    EXPECT_EQ(readFile("C:\\boot.ini"), pendingIni);
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrHidden);
    EXPECT_EQ(examples::withExampleStagingId(readFile("C:\\ghost\\ghost.bat")), ghostBat);
    EXPECT_EQ(rhsBits("C:\\ghost"), kAttrHidden);
    EXPECT_EQ(windowText(control(kIdCansle)), undoCaption);
  }
  void expectBackupStaged(const std::string& ghostBat, const std::string& restoreBat,
                          const std::string& imagePath, const std::string& bootBak) {
    expectStagedCommon(kPendingBackupIni, ghostBat, "撤消备份(&U)");
    EXPECT_EQ(examples::withExampleStagingId(readFile("C:\\ghost\\Restore.bat")), restoreBat);
    EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), bootBak);
    EXPECT_EQ(rhsBits("C:\\ghost\\boot.bak"), 0u);
    EXPECT_EQ(readLastImage(), imagePath);
  }
  void expectRestoreStaged(const std::string& ghostBat) {
    expectStagedCommon(kPendingRestoreIni, ghostBat, "撤消还原(&U)");
    EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), kXpBootIni);
    EXPECT_FALSE(pathExists("C:\\ghost\\Restore.bat"));
    EXPECT_EQ(readLastImage(), "");
  }

  std::unique_ptr<Program> program_;
  HWND window_ = nullptr;
};

TEST_F(RunWindowTest, BackupToANewImage) {
  start();
  run("D:\\Ghost\\SysBak");
  answer("备份系统", "您确定要执行备份系统吗？", IDOK);
  answerTimeoutDialog(TimeoutAnswer::Ok, "5");
  declineRestart("备份系统");
  EXPECT_EQ(windowText(control(kIdEdit1)), "D:\\Ghost\\SysBak.gho");
  expectBackupStaged(test::newImageBackupScript(2, "D:\\Ghost\\SysBak.gho"),
                     loadScript(2, "D:\\Ghost\\SysBak.gho"), "D:\\Ghost\\SysBak.gho",
                     xpBootIniWith("5", kXpDefault, "\"还原系统\""));
}

TEST_F(RunWindowTest, BackupOverAnExistingImageAnsweredYes) {
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "an earlier image");
  start();
  run("D:\\Ghost\\SysBak.gho");
  answer("备份系统", "您确定要执行备份系统吗？", IDOK);
  answer("文件重复", "发现重复文件，是否覆盖此文件？", IDYES);
  answerTimeoutDialog(TimeoutAnswer::Ok, "");
  declineRestart("备份系统");
  expectBackupStaged(test::existingImageBackupScript(2, "D:\\Ghost\\SysBak.gho"),
                     loadScript(2, "D:\\Ghost\\SysBak.gho"), "D:\\Ghost\\SysBak.gho",
                     xpBootIniWith("30", kXpDefault, "\"还原系统\""));
}

TEST_F(RunWindowTest, BackupOverAnExistingImageAnsweredNoThenBrowsed) {
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "an earlier image");
  CreateDirectoryA("F:\\bak", nullptr);
  start();
  run("D:\\Ghost\\SysBak.gho");
  answer("备份系统", "您确定要执行备份系统吗？", IDOK);
  answer("文件重复", "发现重复文件，是否覆盖此文件？", IDNO);
  answerFileDialog("F:\\bak\\xp");
  answerTimeoutDialog(TimeoutAnswer::Ok, "5");
  declineRestart("备份系统");
  EXPECT_EQ(windowText(control(kIdEdit1)), "F:\\bak\\xp.gho");
  expectBackupStaged(test::newImageBackupScript(3, "F:\\bak\\xp.gho"),
                     loadScript(3, "F:\\bak\\xp.gho"), "F:\\bak\\xp.gho",
                     xpBootIniWith("5", kXpDefault, "\"还原系统\""));
  EXPECT_EQ(readFile("D:\\Ghost\\SysBak.gho"), "an earlier image");
}

TEST_F(RunWindowTest, RefusalsAndCancelledTimeoutDialogsStageNothing) {
  start();
  const struct {
    std::string path;
    const char* caption;
    std::string text;
  } refusals[] = {
      {"C:\\img\\sys.gho", "提示", "系统镜像文件不能备份在C:盘"},
      {"c:\\img\\sys.gho", "镜像位置不正确", imageNotOnImagingDrive("备份系统").text},
      {"G:\\new\\sys.gho", "G: 是可移动磁盘驱动器", "提示：系统镜像只能备份到硬盘驱动器！"},
      {"E:\\new\\sys.gho", "E: 是光盘驱动器", "提示：系统镜像只能备份到硬盘驱动器！"},
      {"H:\\new\\sys.gho", "H: 是内存磁盘驱动器", "提示：系统镜像只能备份到硬盘驱动器！"},
      {"I:\\new\\sys.gho", "I: 是", "提示：系统镜像只能备份到硬盘驱动器！"},
      {"D:\\" + std::string(41, 'a') + ".gho", "路径太长", imagePathTooLong().text},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.path);
    run(r.path);
    answer(r.caption, r.text, IDOK);
  }
  EXPECT_FALSE(pathExists("G:\\new"));  // a refused path writes nothing

  // The timeout dialog cancelled, then closed by its title bar at its first
  // use in this program run: both end the run.
  for (const TimeoutAnswer how : {TimeoutAnswer::Cancel, TimeoutAnswer::TitleBar}) {
    run("D:\\Ghost\\SysBak.gho");
    answer("备份系统", "您确定要执行备份系统吗？", IDOK);
    answerTimeoutDialog(how);
  }
  // Cancel at the confirmation.
  run("D:\\Ghost\\SysBak.gho");
  answer("备份系统", "您确定要执行备份系统吗？", IDCANCEL);
  EXPECT_TRUE(waitUntil([&] { return !findMessageBox(program_->processId()); }));
  expectNothingStaged();
}

TEST_F(RunWindowTest, TimeoutDialogClosedByItsTitleBarAfterAnOkGoesOnWithThatTimeout) {
  start();
  run("D:\\Ghost\\SysBak.gho");
  answer("备份系统", "您确定要执行备份系统吗？", IDOK);
  answerTimeoutDialog(TimeoutAnswer::Ok, "7");
  declineRestart("备份系统");
  // Run again in the same program run, the dialog closed by its title bar.
  click(control(kIdRun));
  answer("备份系统", "您确定要执行备份系统吗？", IDOK);
  answerTimeoutDialog(TimeoutAnswer::TitleBar);
  declineRestart("备份系统");
  EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), xpBootIniWith("7", kXpDefault, "\"还原系统\""));
  EXPECT_EQ(readFile("C:\\ghost\\boot.chk"), kXpBootIni);
}

// A text that is no timeout: the dialog's own message box over it, the
// dialog still open with the text selected, and nothing of it staged.
TEST_F(RunWindowTest, ATimeoutOfAbcNeverReachesAStagedFile) {
  start();
  run("D:\\Ghost\\SysBak.gho");
  answer("备份系统", "您确定要执行备份系统吗？", IDOK);
  HWND dialog = waitForTopLevel(isTimeoutDialog);
  ASSERT_NE(dialog, nullptr) << "no timeout dialog";
  HWND time = findControl(dialog, kIdForm2Time);
  setText(time, "abc");
  click(findControl(dialog, kIdForm2OK));
  answer("显示时间不正确", timeoutProblemText(TimeoutProblem::NotASetting), IDOK);
  ASSERT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(waitUntil([&] {
    const DWORD selection = static_cast<DWORD>(SendMessageA(time, EM_GETSEL, 0, 0));
    return LOWORD(selection) == 0 && HIWORD(selection) == 3;
  }));
  EXPECT_FALSE(pathExists("C:\\ghost"));
  setText(time, "9");
  click(findControl(dialog, kIdForm2OK));
  waitGone(dialog);
  declineRestart("备份系统");
  EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), xpBootIniWith("9", kXpDefault, "\"还原系统\""));
}

TEST_F(RunWindowTest, RestoreFromAFixedDriveAsksOneQuestion) {
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "image");
  start();
  run("D:\\Ghost\\SysBak.gho", true);
  answer("还原系统", "您确定要执行还原系统吗？", IDOK);
  declineRestart("还原系统");
  expectRestoreStaged(oneTimeRestoreScript(2, "D:\\Ghost\\SysBak.gho"));
}

TEST_F(RunWindowTest, RestoreFromACdCopiesTheImageFirst) {
  const std::string image(300000, 'i');
  CreateDirectoryA("E:\\Ghost", nullptr);
  writeFile("E:\\Ghost\\SysBak.gho", image);
  // A copy already there: the save dialog asks, and the copy replaces it.
  writeFile("F:\\SysBak.gho", "an older copy");
  start();
  run("E:\\Ghost\\SysBak.gho", true);
  answer("E: 是光盘驱动器", "提示： E:为光盘驱动器，是否将镜像文件拷贝到磁盘？", IDOK);
  answerFileDialog("F:\\SysBak.gho", true);
  declineRestart("还原系统");
  EXPECT_EQ(windowText(control(kIdEdit1)), "F:\\SysBak.gho");
  EXPECT_EQ(readFile("F:\\SysBak.gho"), image);
  EXPECT_EQ(readFile("E:\\Ghost\\SysBak.gho"), image);
  expectRestoreStaged(oneTimeRestoreScript(3, "F:\\SysBak.gho"));
}

TEST_F(RunWindowTest, RestoreFromACdDeclinedOrItsDialogCancelledStagesNothing) {
  CreateDirectoryA("E:\\Ghost", nullptr);
  writeFile("E:\\Ghost\\SysBak.gho", "image");
  start();
  run("E:\\Ghost\\SysBak.gho", true);
  answer("E: 是光盘驱动器", "提示： E:为光盘驱动器，是否将镜像文件拷贝到磁盘？", IDCANCEL);
  click(control(kIdRun));
  answer("E: 是光盘驱动器", "提示： E:为光盘驱动器，是否将镜像文件拷贝到磁盘？", IDOK);
  HWND dialog = waitForTopLevel(isFileDialog);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(pressDialogButton(dialog, IDCANCEL));
  waitGone(dialog);
  EXPECT_EQ(windowText(control(kIdEdit1)), "E:\\Ghost\\SysBak.gho");
  expectNothingStaged();
}

}  // namespace
}  // namespace pellucor::gui

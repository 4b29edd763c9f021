// RunClick through every place a run can end: what it shows, in order, and
// what it leaves on the drives, in boot.ini, the registry and the window.
#include <windows.h>
#include <gtest/gtest.h>

#include "platform/file_compression.h"
#include "platform/platform_error.h"
#include "staging/boot_ini.h"
#include "staging/menu_target.h"
#include "tests/windows/run_fixture.h"
#include "tests/windows/staged_states.h"

namespace pellucor::test {
namespace {

using RunClick = RunTest;

TEST_F(RunClick, EmptyPathEndsAtTheFirstCheckWithItsMessage) {
  backupTo("");
  t.form.RunClick();
  expectOnlyMessage("Ghost 镜像地址不能为空!", "错误", MB_ICONWARNING);
  EXPECT_EQ(t.view.edit, "");
  expectNothingStaged();
}

TEST_F(RunClick, PathsRefusedBeforeTheDriveIsLookedAtGainOnlyTheSuffix) {
  const struct {
    const char* typed;
    const char* after;
    const char* message;
  } cases[] = {
      {"D:sys", "D:sys.gho", "输入的路径不正确，请检查是否填写错误！"},
      {"sys.gho", "sys.gho", "输入的路径不正确，请检查是否填写错误！"},
      {"\\\\server\\share\\sys.gho", "\\\\server\\share\\sys.gho",
       "输入的路径不正确，请检查是否填写错误！"},
      {"D:\\备份\\sys", "D:\\备份\\sys.gho",
       "Ghost 是DOS下运行的可执行程序，不支持中文目录和中文文件名！"},
      {"D:\\my ghost\\sys.Gho", "D:\\my ghost\\sys.Gho",
       "Ghost 是DOS下运行的可执行程序，目录和文件名中不能含有空格或 % , ; = 等符号！"},
  };
  for (const bool restore : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (restore ? " restore" : " backup"));
      SetUp();
      t.view.messages.clear();
      t.view.backupChecked = !restore;
      t.view.edit = c.typed;
      t.form.RunClick();
      ASSERT_EQ(t.view.messages.size(), 1u);
      EXPECT_EQ(t.view.messages[0].text, c.message);
      EXPECT_EQ(t.view.edit, c.after);
      expectNothingStaged();
      EXPECT_FALSE(pathExists("D:\\备份"));
      EXPECT_FALSE(pathExists("D:\\my ghost"));
    }
  }
}

// Refused before anything is written: the image's directory is made only
// for a path every rule takes.
TEST_F(RunClick, BackupToADriveThatIsNotFixedIsRefusedBeforeItsDirectoryIsMade) {
  const struct {
    const char* path;
    const char* caption;
  } cases[] = {
      {"G:\\new\\sys.gho", "G: 是可移动磁盘驱动器"},
      {"E:\\new\\sys.gho", "E: 是光盘驱动器"},
      // The words for a RAM disk go with the network drive's type code; a
      // real RAM disk gets none.
      {"H:\\new\\sys.gho", "H: 是内存磁盘驱动器"},
      {"I:\\new\\sys.gho", "I: 是"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SetUp();
    t.view.messages.clear();
    backupTo(c.path);
    t.form.RunClick();
    expectOnlyMessage("提示：系统镜像只能备份到硬盘驱动器！", c.caption, MB_ICONINFORMATION);
    EXPECT_FALSE(pathExists(std::string(c.path).substr(0, 6)));
    expectNothingStaged();
  }
}

TEST_F(RunClick, BackupOnTheSystemDriveIsRefusedByName) {
  backupTo("C:\\img\\sys.gho");
  t.form.RunClick();
  expectOnlyMessage("系统镜像文件不能备份在C:盘", "提示", MB_TOPMOST | MB_ICONERROR);
  expectNothingStaged();
}

TEST_F(RunClick, BackupToANewImageStagesEverythingAndOffersTheRestart) {
  backupTo("D:\\Ghost\\SysBak");
  timeoutAnswered("5");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();

  ASSERT_EQ(t.view.messages.size(), 2u);
  EXPECT_EQ(t.view.messages[0].text, "您确定要执行备份系统吗？");
  EXPECT_EQ(t.view.messages[0].caption, "备份系统");
  EXPECT_EQ(t.view.messages[0].style, kQuestion);
  EXPECT_EQ(t.view.messages[1].text, restartQuestion("备份系统"));
  EXPECT_EQ(t.view.messages[1].caption, "备份系统");
  EXPECT_EQ(t.view.messages[1].style, kRestartQuestion);
  EXPECT_EQ(t.view.timeoutDialogShown, 1);
  EXPECT_EQ(t.view.edit, "D:\\Ghost\\SysBak.gho");
  // The worked examples: 261 and 96 bytes.
  expectBackupStaged(newImageBackupScript(2, "D:\\Ghost\\SysBak.gho"),
                     loadScript(2, "D:\\Ghost\\SysBak.gho"), "D:\\Ghost\\SysBak.gho",
                     xpBootIniWith("5", kXpDefault, "\"还原系统\""));
  EXPECT_EQ(readFile("C:\\ghost\\ghost.bat").size(), 340u);
  // Cancel at the restart question: staged, undo offered, no restart.
  EXPECT_TRUE(t.view.startedHidden.empty());
}

// The field is where the user types; a run stages what its checks accepted.
// A path and mode changed in the window once the checks have passed (here
// while the timeout dialog is open) reach no staged file, no record and
// no boot.ini entry.
TEST_F(RunClick, ABackupStagesTheCheckedPathAndModeNotTheFieldChangedAfterTheChecks) {
  backupTo("D:\\Ghost\\SysBak");
  answer({IDOK, IDCANCEL});
  t.view.timeoutDialog = [this](std::string& menuTimeout, bool& confirmed) {
    menuTimeout = "5";
    confirmed = true;
    t.view.edit = "F:\\Elsewhere\\Other.gho";
    t.view.backupChecked = false;
  };
  t.form.RunClick();

  expectBackupStaged(newImageBackupScript(2, "D:\\Ghost\\SysBak.gho"),
                     loadScript(2, "D:\\Ghost\\SysBak.gho"), "D:\\Ghost\\SysBak.gho",
                     xpBootIniWith("5", kXpDefault, "\"还原系统\""));
  const auto target = readMenuTarget(StagingLayout("C:"));
  ASSERT_TRUE(target);
  EXPECT_EQ(target->stagedImage, "D:\\Ghost\\SysBak.gho");
  EXPECT_FALSE(pathExists("F:\\Elsewhere"));
}

// What the boot-time side puts in place when the dump fails: the restore
// menu of before, unless the dump goes into that menu's own image, which a
// failed dump leaves cut off; and boot.ini of before outside \ghost, for a
// start that finds \ghost gone.
TEST_F(RunClick, ABackupStagesTheMenuOfBeforeForAFailedDump) {
  const std::string image = "D:\\Ghost\\SysBak.gho";
  const struct {
    const char* name;
    const char* menuImage;  // the restore menu's image before ("" none)
    bool menuSurvives;
  } cases[] = {
      {"no menu before", "", false},
      {"a menu of another image", "D:\\Ghost\\Old.gho", true},
      {"a menu of the very image", "D:\\Ghost\\SysBak.gho", false},
      {"a menu of the very image in another letter case", "d:\\ghost\\SYSBAK.gho", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const StagingLayout layout("C:");
    const std::string menuImage = c.menuImage;
    const std::string menuScript =
        menuImage.empty() ? std::string() : stageRestoreMenuFor(layout, "3", menuImage);
    const std::string bootIniBefore = readFile(layout.bootIni());
    const bool imageExists = fileExists(image);
    backupTo(image);
    timeoutAnswered("5");
    if (imageExists) {
      answer({IDOK, IDYES, IDCANCEL});
    } else {
      answer({IDOK, IDCANCEL});
    }
    t.form.RunClick();

    ASSERT_TRUE(t.view.cansleVisible) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(readFile(layout.bootPrev()), bootIniBefore);
    EXPECT_EQ(readBootEntry(layout.bootErr()), c.menuSurvives ? kRestoreName : "");
    if (c.menuSurvives) {
      EXPECT_EQ(readFile(layout.restoreErr()), menuScript);
    } else {
      EXPECT_FALSE(pathExists(layout.restoreErr()));
    }
    EXPECT_EQ(readMenuTarget(layout)->menuKeptOnFailure, c.menuSurvives);
  }
}

// The dump must never meet a locked image: the boot-time side cannot unlock
// one on a drive that only the file-system driver serves. The undo gives
// the image and its spans their attributes back.
TEST_F(RunClick, ABackupUnlocksTheImageItReplacesAndTheUndoLocksItAgain) {
  forceDirectories("D:\\Ghost");
  const std::vector<std::pair<std::string, std::uint32_t>> files = {
      {"D:\\Ghost\\SysBak.gho", kAttrLocked},
      {"D:\\Ghost\\SysBa001.ghs", FILE_ATTRIBUTE_READONLY},
      {"D:\\Ghost\\Other.gho", kAttrLocked}};  // not the image's: stays as it is
  for (const auto& [path, attributes] : files) {
    writeFile(path, "image");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
  }
  backupTo(files[0].first);
  timeoutAnswered("5");
  answer({IDOK, IDYES, IDCANCEL});
  t.form.RunClick();
  ASSERT_TRUE(t.view.cansleVisible) << ::testing::PrintToString(shownTexts());
  EXPECT_EQ(rhsBits(files[0].first), 0u);
  EXPECT_EQ(rhsBits(files[1].first), 0u);
  EXPECT_EQ(rhsBits(files[2].first), kAttrLocked);

  t.view.messageAnswers = {IDOK, IDOK};
  t.form.CansleClick();
  for (const auto& [path, attributes] : files) EXPECT_EQ(rhsBits(path), attributes) << path;
}

TEST_F(RunClick, BackupOverAnExistingImageAnsweredYesWritesTheFiveLineScript) {
  CreateDirectoryA("F:\\bak", nullptr);
  writeFile("F:\\bak\\xp.gho", "an earlier image");
  backupTo("f:\\bak\\xp.gho");
  timeoutAnswered("");
  answer({IDOK, IDYES, IDCANCEL});
  t.form.RunClick();

  ASSERT_EQ(t.view.messages.size(), 3u);
  EXPECT_EQ(t.view.messages[1].text, "发现重复文件，是否覆盖此文件？");
  EXPECT_EQ(t.view.messages[1].caption, "文件重复");
  EXPECT_EQ(t.view.messages[1].style, static_cast<unsigned>(MB_ICONINFORMATION | MB_YESNO));
  // F: is partition 3, as the system numbers it (the CD-ROM at E: is no
  // partition); an empty timeout
  // keeps the user's own.
  expectBackupStaged(existingImageBackupScript(3, "f:\\bak\\xp.gho"),
                     loadScript(3, "f:\\bak\\xp.gho"), "f:\\bak\\xp.gho",
                     xpBootIniWith("30", kXpDefault, "\"还原系统\""));
}

TEST_F(RunClick, BackupOverAnExistingImageAnsweredNoStagesTheBrowsedPath) {
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "an earlier image");
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  answer({IDOK, IDNO, IDCANCEL});
  t.view.openDialogAnswers.push_back(std::string("F:\\other"));
  t.form.RunClick();

  EXPECT_EQ(t.view.edit, "F:\\other.gho");
  ASSERT_EQ(t.view.messages.size(), 3u);
  EXPECT_EQ(t.view.messages[2].text, restartQuestion("备份系统"));
  expectBackupStaged(newImageBackupScript(3, "F:\\other.gho"), loadScript(3, "F:\\other.gho"),
                     "F:\\other.gho", xpBootIniWith("5", kXpDefault, "\"还原系统\""));
  EXPECT_EQ(readFile("D:\\Ghost\\SysBak.gho"), "an earlier image");
}

// A file browsed to after No is overwritten as well, so it gets the same
// question: No browses again, Yes stages it.
TEST_F(RunClick, ABrowsedFileThatExistsGetsTheOverwriteQuestionToo) {
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "an earlier image");
  CreateDirectoryA("F:\\Ghost", nullptr);
  writeFile("F:\\Ghost\\Kept.gho", "an image to keep");
  writeFile("F:\\Ghost\\Spare.gho", "an image that may go");
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  answer({IDOK, IDNO, IDNO, IDYES, IDCANCEL});
  t.view.openDialogAnswers.push_back(std::string("F:\\Ghost\\Kept.gho"));
  t.view.openDialogAnswers.push_back(std::string("F:\\Ghost\\Spare.gho"));
  t.form.RunClick();

  ASSERT_EQ(t.view.messages.size(), 5u) << ::testing::PrintToString(shownTexts());
  for (std::size_t i : {1u, 2u, 3u}) {
    EXPECT_EQ(t.view.messages[i].text, "发现重复文件，是否覆盖此文件？") << i;
    EXPECT_EQ(t.view.messages[i].caption, "文件重复") << i;
  }
  EXPECT_EQ(t.view.openDialogRequests.size(), 2u);
  EXPECT_EQ(t.view.edit, "F:\\Ghost\\Spare.gho");
  EXPECT_EQ(readLastImage(), "F:\\Ghost\\Spare.gho");
  EXPECT_EQ(t.view.messages[4].text, restartQuestion("备份系统"));
  EXPECT_EQ(readFile("F:\\Ghost\\Kept.gho"), "an image to keep");
}

TEST_F(RunClick, BackupOverAnExistingImageAnsweredNoThenBrowseCancelledStagesNothing) {
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "an earlier image");
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  answer({IDOK, IDNO});
  t.form.RunClick();

  EXPECT_EQ(t.view.edit, "");
  ASSERT_EQ(t.view.messages.size(), 3u);
  EXPECT_EQ(t.view.messages[2].text, "Ghost 镜像地址不能为空!");
  EXPECT_EQ(t.view.timeoutDialogShown, 0);
  expectNothingStaged();
}

TEST_F(RunClick, CancelledQuestionsAndTimeoutDialogEndSilentlyWithOnlyTheDirectoryMade) {
  const struct {
    const char* name;
    bool restore;
    int answer;
    bool timeoutConfirmed;
    std::size_t messages;
  } cases[] = {
      {"backup confirmation cancelled", false, IDCANCEL, true, 1},
      {"timeout dialog cancelled", false, IDOK, false, 1},
      {"restore confirmation cancelled", true, IDCANCEL, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    t.view.messages.clear();
    t.view.backupChecked = true;
    if (c.restore) {
      CreateDirectoryA("D:\\Ghost", nullptr);
      writeFile("D:\\Ghost\\SysBak.gho", "image");
      restoreFrom("D:\\Ghost\\SysBak.gho");
    } else {
      backupTo("D:\\New\\SysBak.gho");
    }
    answer({c.answer});
    const bool confirmed = c.timeoutConfirmed;
    t.view.timeoutDialog = [confirmed](std::string&, bool& menuConfirmed) {
      menuConfirmed = confirmed;
    };
    t.form.RunClick();
    EXPECT_EQ(t.view.messages.size(), c.messages);
    if (!c.restore) {
      EXPECT_TRUE(directoryExists("D:\\New"));
    }
    expectNothingStaged();
  }
}

TEST_F(RunClick, TimeoutDialogClosedByItsTitleBarGoesByWhatItsLastUseLeft) {
  backupTo("D:\\Ghost\\SysBak.gho");
  answer({IDOK});
  t.view.timeoutDialog = [](std::string&, bool&) {};  // closed by the title bar
  t.form.RunClick();
  expectNothingStaged();

  // An earlier use of the dialog ended with OK and "7".
  t.form.MenuTimeout = "7";
  t.form.MenuConfirmed = true;
  answer({IDOK, IDCANCEL});
  t.form.RunClick();
  EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), xpBootIniWith("7", kXpDefault, "\"还原系统\""));
}

TEST_F(RunClick, RestoreFromAFixedDriveAsksOneQuestionAndLeavesTheRecordAndMenuScriptAlone) {
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "image");
  CreateDirectoryA("C:\\ghost", nullptr);
  writeFile("C:\\ghost\\Restore.bat", "the restore menu's script");
  restoreFrom("D:\\Ghost\\SysBak.gho");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();

  ASSERT_EQ(t.view.messages.size(), 2u);
  EXPECT_EQ(t.view.messages[0].text, "您确定要执行还原系统吗？");
  EXPECT_EQ(t.view.messages[0].caption, "还原系统");
  EXPECT_EQ(t.view.messages[1].text, restartQuestion("还原系统"));
  EXPECT_EQ(t.view.timeoutDialogShown, 0);
  expectRestoreStaged(oneTimeRestoreScript(2, "D:\\Ghost\\SysBak.gho"));
  EXPECT_EQ(readFile("C:\\ghost\\Restore.bat"), "the restore menu's script");
}

TEST_F(RunClick, RestoreOfAMissingFileIsRefused) {
  restoreFrom("D:\\Ghost\\None.gho");
  t.form.RunClick();
  expectOnlyMessage("没有找到文件，请确定文件名是否正确或该文件是否存在？", "还原系统",
                    MB_ICONWARNING);
  expectNothingStaged();
}

class RestoreFromCd : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    CreateDirectoryA("E:\\Ghost", nullptr);
    writeFile(kSource, std::string(100000, 'i'));
    restoreFrom(kSource);
  }
  static constexpr char kSource[] = "E:\\Ghost\\SysBak.gho";
  const std::string copyQuestion = "提示： E:为光盘驱动器，是否将镜像文件拷贝到磁盘？";
};

TEST_F(RestoreFromCd, AsksOnlyTheCopyQuestionThenCopiesAndStagesTheCopy) {
  answer({IDOK, IDCANCEL});
  t.view.saveDialogAnswers.push_back(std::string("F:\\Copy\\SysBak"));
  t.form.RunClick();

  ASSERT_EQ(t.view.messages.size(), 2u);
  EXPECT_EQ(t.view.messages[0].text, copyQuestion);
  EXPECT_EQ(t.view.messages[0].caption, "E: 是光盘驱动器");
  EXPECT_EQ(t.view.messages[0].style, static_cast<unsigned>(MB_ICONINFORMATION | MB_OKCANCEL));
  EXPECT_EQ(t.view.messages[1].text, restartQuestion("还原系统"));
  ASSERT_EQ(t.view.saveDialogRequests.size(), 1u);
  EXPECT_EQ(t.view.saveDialogRequests[0].first, "Ghost 镜像文件(*.gho)|*.gho");
  EXPECT_EQ(t.view.saveDialogRequests[0].second, "D:\\");
  ASSERT_EQ(t.view.fileOperations.size(), 1u);
  const auto& op = t.view.fileOperations[0];
  EXPECT_EQ(op.func, static_cast<UINT>(FO_COPY));
  EXPECT_EQ(op.from, kSource);
  EXPECT_EQ(op.to, "F:\\Copy\\SysBak.gho");
  EXPECT_TRUE(op.ownedByWindow);
  EXPECT_EQ(t.form.CopySource, kSource);
  EXPECT_EQ(t.view.edit, "F:\\Copy\\SysBak.gho");
  EXPECT_EQ(readFile("F:\\Copy\\SysBak.gho"), readFile(kSource));
  expectRestoreStaged(oneTimeRestoreScript(3, "F:\\Copy\\SysBak.gho"));
}

// After the copy the run stages the copy: the copy hands it on, and the
// field only shows it, from the moment the destination is chosen.
TEST_F(RestoreFromCd, TheCopyIsStagedEvenWhenTheFieldChangesDuringTheCopy) {
  answer({IDOK, IDCANCEL});
  t.view.saveDialogAnswers.push_back(std::string("F:\\Copy\\SysBak"));
  std::string shownDuringTheCopy;
  t.view.fileOperation = [this, &shownDuringTheCopy](SHFILEOPSTRUCTA& op) {
    shownDuringTheCopy = t.view.edit;
    t.view.edit = "D:\\Elsewhere\\Other.gho";
    SHFILEOPSTRUCTA silent = op;
    silent.fFlags |= FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationA(&silent);
  };
  t.form.RunClick();

  EXPECT_EQ(shownDuringTheCopy, "F:\\Copy\\SysBak.gho");
  EXPECT_EQ(readFile("F:\\Copy\\SysBak.gho"), readFile(kSource));
  expectRestoreStaged(oneTimeRestoreScript(3, "F:\\Copy\\SysBak.gho"));
}

TEST_F(RestoreFromCd, DecliningTheCopyCancellingTheDialogOrAbortingTheCopyStagesNothing) {
  const struct {
    const char* name;
    int answer;
    bool dialogAnswered;
    bool aborted;
  } cases[] = {
      {"copy question declined", IDCANCEL, false, false},
      {"save dialog cancelled", IDOK, false, false},
      {"copy aborted", IDOK, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    t.view.messages.clear();
    t.view.fileOperations.clear();
    answer({c.answer});
    if (c.dialogAnswered) t.view.saveDialogAnswers.push_back(std::string("F:\\SysBak.gho"));
    t.view.fileOperation = [](SHFILEOPSTRUCTA& op) {
      op.fAnyOperationsAborted = TRUE;
      return static_cast<int>(ERROR_CANCELLED);
    };
    t.form.RunClick();
    ASSERT_EQ(t.view.messages.size(), 1u) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(t.view.messages[0].text, copyQuestion);
    EXPECT_EQ(t.view.fileOperations.size(), c.aborted ? 1u : 0u);
    EXPECT_EQ(t.view.edit, c.aborted ? "F:\\SysBak.gho" : kSource);
    expectNothingStaged();
  }
}

TEST_F(RunClick, RestartAtTheEndStartsTheSystemsShutdownHidden) {
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  answer({IDOK, IDOK});
  t.form.RunClick();
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  ASSERT_EQ(t.view.startedHidden.size(), 1u);
  EXPECT_EQ(t.view.startedHidden[0].first, std::string(system) + "\\shutdown.exe");
  EXPECT_EQ(t.view.startedHidden[0].second, "ShutDown.exe -r -t 0");
  EXPECT_TRUE(t.view.cansleVisible);
}

TEST_F(RunClick, SecondBackupBeforeTheFirstRanKeepsBothSavedCopiesAndRewritesTheMenuKeys) {
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();
  timeoutAnswered("9");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();
  EXPECT_EQ(readFile("C:\\ghost\\boot.chk"), kXpBootIni);
  EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), xpBootIniWith("9", kXpDefault, "\"还原系统\""));
  EXPECT_EQ(readFile("C:\\boot.ini"), kPendingBackupIni);
}

// A second staging before the first has run keeps what the first saved of
// the restore menu: an undo then gives the menu back the image it restored
// before either staging, not the first staging's.
TEST_F(RunClick, ASecondStagingKeepsTheFirstStagingsSavedMenuTarget) {
  const StagingLayout layout("C:");
  const std::string earlier = "D:\\Ghost\\Old.gho";
  const std::string menuScript = stageRestoreMenuFor(layout, "3", earlier);
  writeLastImage(earlier);
  for (const char* image : {"D:\\Ghost\\First.gho", "D:\\Ghost\\Second.gho"}) {
    t.view.messages.clear();
    backupTo(image);
    timeoutAnswered("5");
    answer({IDOK, IDCANCEL});
    t.form.RunClick();
    ASSERT_TRUE(t.view.cansleVisible) << ::testing::PrintToString(shownTexts());
  }
  ASSERT_TRUE(readMenuTarget(layout));
  EXPECT_EQ(readMenuTarget(layout)->previousImage, earlier);
  EXPECT_EQ(readFile(layout.restoreChk()), menuScript);

  t.view.messageAnswers = {IDOK, IDOK};
  t.form.CansleClick();
  EXPECT_EQ(readFile(layout.restoreBat()), menuScript);
  EXPECT_EQ(readLastImage(), earlier);
  EXPECT_EQ(readBootEntry(layout.bootIni()), kRestoreName);
}

// A system drive that compresses and refuses to store ghost.bat
// uncompressed: the staging stops after the registry record of the new
// image was written, and must put the record back.
class RefusingVolume final : public VolumeCompression {
 public:
  bool compressesFiles(const std::string&) const override { return true; }
  void storeUncompressed(HANDLE, const std::string& path) const override { refuse(path); }
  void storeUncompressed(const std::string& path) const override { refuse(path); }

 private:
  static void refuse(const std::string& path) {
    const std::string name = "ghost.bat";
    if (path.size() >= name.size() &&
        _stricmp(path.c_str() + path.size() - name.size(), name.c_str()) == 0) {
      throw PlatformError("无法将" + path + "设为不压缩存储。");
    }
  }
};

TEST_F(RunClick, AStagingStoppedAfterTheRegistryRecordPutsTheRecordBack) {
  RefusingVolume volume;
  t.form.useVolume(volume);
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  answer({IDOK, IDOK});
  t.form.RunClick();
  EXPECT_FALSE(t.view.cansleVisible);
  ASSERT_FALSE(t.view.messages.empty());
  EXPECT_EQ(t.view.messages.back().caption, "暂存失败") << ::testing::PrintToString(shownTexts());
  EXPECT_EQ(readLastImage(), kRecordedBefore);
  EXPECT_EQ(readFile("C:\\boot.ini"), kXpBootIni);
}

}  // namespace
}  // namespace pellucor::test

// What a run refuses and checks before and while it stages: paths the next
// start could not use, a system without boot.ini, an incomplete boot image,
// saved copies that are missing, the copy from media, and the undo button
// after a run that stopped half-way.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "app/run_messages.h"
#include "platform/platform_error.h"
#include "platform/unique_handle.h"
#include "staging/menu_target.h"
#include "tests/windows/run_fixture.h"
#include "tests/windows/staged_states.h"

namespace pellucor::test {
namespace {

using RunRefuses = RunTest;
using RunSavedCopies = RunTest;

// "D:\" and `belowRoot` bytes, ending in ".gho".
std::string pathBelowD(std::size_t belowRoot) {
  return "D:\\" + std::string(belowRoot - 4, 'a') + ".gho";
}

TEST_F(RunRefuses, ImagesNoFixedDriveFromDToZHolds) {
  const RunMessage refusal = imageNotOnImagingDrive("备份系统");
  // A lower-case c: passes the case-sensitive "C:" test of the backup drive.
  backupTo("c:\\img\\sys.gho");
  answer({IDOK, IDOK});
  t.form.RunClick();
  expectOnlyMessage(refusal.text, refusal.caption, MB_ICONWARNING);
  EXPECT_EQ(t.view.timeoutDialogShown, 0);
  expectNothingStaged();

  // A restore from C:, a fixed drive, would ask and stage a script without
  // an imaging command.
  SetUp();
  t.view.messages.clear();
  CreateDirectoryA("C:\\img", nullptr);
  writeFile("C:\\img\\sys.gho", "image");
  restoreFrom("C:\\img\\sys.gho");
  t.form.RunClick();
  const RunMessage restoreRefusal = imageNotOnImagingDrive("还原系统");
  expectOnlyMessage(restoreRefusal.text, restoreRefusal.caption, MB_ICONWARNING);
  EXPECT_FALSE(pathExists("C:\\ghost"));
  EXPECT_EQ(readFile("C:\\boot.ini"), kXpBootIni);
}

TEST_F(RunRefuses, PathsWhoseLongestBatchLineWouldPass127Bytes) {
  // A backup's find line holds 83 bytes as COMMAND.COM reads them besides
  // the path below the root, a restore's load line 63 for an image on D:.
  const struct {
    bool restore;
    std::size_t belowRoot;
    bool staged;
  } cases[] = {{false, 44, true}, {false, 45, false}, {true, 64, true}, {true, 65, false}};
  const RunMessage refusal = imagePathTooLong();
  for (const auto& c : cases) {
    const std::string path = pathBelowD(c.belowRoot);
    SCOPED_TRACE(path);
    SetUp();
    t.view.messages.clear();
    t.view.backupChecked = true;
    if (c.restore) {
      writeFile(path, "image");
      restoreFrom(path);
    } else {
      backupTo(path);
    }
    timeoutAnswered("5");
    answer({IDOK, IDCANCEL});
    t.form.RunClick();
    if (c.staged) {
      EXPECT_EQ(t.view.messages.size(), 2u);
      EXPECT_TRUE(fileExists("C:\\ghost\\ghost.bat"));
    } else {
      expectOnlyMessage(refusal.text, refusal.caption, MB_ICONWARNING);
      expectNothingStaged();
    }
  }
}

TEST_F(RunRefuses, ASystemThatDoesNotStartThroughBootIni) {
  SetFileAttributesA("C:\\boot.ini", 0);
  DeleteFileA("C:\\boot.ini");
  ASSERT_FALSE(pathExists("C:\\boot.ini"));
  backupTo("D:\\Ghost\\SysBak.gho");
  answer({IDOK, IDOK});
  t.form.RunClick();
  const RunMessage refusal = noBootIni("C:\\boot.ini", "备份系统");
  expectOnlyMessage(refusal.text, refusal.caption, MB_ICONWARNING);
  EXPECT_FALSE(pathExists("C:\\boot.ini"));
  EXPECT_FALSE(pathExists("C:\\ghost"));
}

TEST_F(RunRefuses, ABootImageOfStandInsOutsideTheSimulatedMachine) {
  SetEnvironmentVariableA(kSimulatedMachineVariable, nullptr);
  ASSERT_NE(payloadStatus(GetModuleHandleA(nullptr)), "complete");
  for (const bool restore : {false, true}) {
    SetUp();
    SetEnvironmentVariableA(kSimulatedMachineVariable, nullptr);
    t.view.messages.clear();
    CreateDirectoryA("D:\\Ghost", nullptr);
    writeFile("D:\\Ghost\\SysBak.gho", "image");
    t.view.backupChecked = !restore;
    t.form.OpName = restore ? kRestoreName : kBackupName;
    t.view.edit = "D:\\Ghost\\SysBak.gho";
    answer({IDOK, IDYES, IDOK});
    t.form.RunClick();
    const RunMessage refusal = incompleteBootImage(t.form.OpName);
    expectOnlyMessage(refusal.text, refusal.caption, MB_ICONWARNING);
    expectNothingStaged();
  }
}

TEST_F(RunRefuses, ABrowsedPathAfterNoIsHeldToEveryCheck) {
  const struct {
    const char* browsed;
    std::string message;
  } cases[] = {
      {"F:\\my bak.gho",
       "Ghost 是DOS下运行的可执行程序，目录和文件名中不能含有空格或 % , ; = 等符号！"},
      {"F:\\备份.gho", "Ghost 是DOS下运行的可执行程序，不支持中文目录和中文文件名！"},
      {"G:\\bak.gho", "提示：系统镜像只能备份到硬盘驱动器！"},
      {"c:\\bak.gho", imageNotOnImagingDrive("备份系统").text},
      {"F:\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.gho", imagePathTooLong().text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.browsed);
    SetUp();
    t.view.messages.clear();
    CreateDirectoryA("D:\\Ghost", nullptr);
    writeFile("D:\\Ghost\\SysBak.gho", "an earlier image");
    backupTo("D:\\Ghost\\SysBak.gho");
    timeoutAnswered("5");
    answer({IDOK, IDNO, IDOK});
    t.view.openDialogAnswers.push_back(std::string(c.browsed));
    t.form.RunClick();
    ASSERT_EQ(t.view.messages.size(), 3u) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(t.view.messages[2].text, c.message);
    EXPECT_EQ(t.view.timeoutDialogShown, 0);
    expectNothingStaged();
  }
}

TEST_F(RunRefuses, ACopyDestinationHeldToEveryCheckBeforeAnythingIsCopied) {
  const struct {
    const char* chosen;
    std::string message;
  } cases[] = {
      {"C:\\SysBak.gho", imageNotOnImagingDrive("还原系统").text},
      {"G:\\SysBak.gho", imageNotOnImagingDrive("还原系统").text},
      {"F:\\my copy.gho",
       "Ghost 是DOS下运行的可执行程序，目录和文件名中不能含有空格或 % , ; = 等符号！"},
      {"F:\\拷贝.gho", "Ghost 是DOS下运行的可执行程序，不支持中文目录和中文文件名！"},
      {"F:\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.gho",
       imagePathTooLong().text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    SetUp();
    t.view.messages.clear();
    t.view.fileOperations.clear();
    CreateDirectoryA("E:\\Ghost", nullptr);
    writeFile("E:\\Ghost\\SysBak.gho", "image");
    restoreFrom("E:\\Ghost\\SysBak.gho");
    answer({IDOK, IDOK});
    t.view.saveDialogAnswers.push_back(std::string(c.chosen));
    t.form.RunClick();
    ASSERT_EQ(t.view.messages.size(), 2u) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(t.view.messages[1].text, c.message);
    EXPECT_TRUE(t.view.fileOperations.empty());
    EXPECT_FALSE(pathExists(c.chosen));
    expectNothingStaged();
  }
}

TEST_F(RunSavedCopies, ARestoreSavesBootIniForTheBootTimeScriptsAndKeepsAnEarlierSavedCopy) {
  // Over a pending backup: its boot.bak (with the restore entry) and its
  // boot.chk stay, so the boot-time scripts put back the backup's boot.ini.
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "image");
  backupTo("D:\\Ghost\\New.gho");
  timeoutAnswered("5");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();
  const std::string backupsBak = readFile("C:\\ghost\\boot.bak");
  restoreFrom("D:\\Ghost\\SysBak.gho");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();
  EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), backupsBak);
  EXPECT_EQ(readFile("C:\\ghost\\boot.chk"), kXpBootIni);
  EXPECT_EQ(readFile("C:\\boot.ini"), kPendingRestoreIni);

  // A backup over a pending restore edits the boot.ini saved before the
  // restore, not the pending one that starts the loaders.
  SetUp();
  t.view.messages.clear();
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "image");
  restoreFrom("D:\\Ghost\\SysBak.gho");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();
  t.view.backupChecked = true;
  t.form.BackupClick();
  backupTo("D:\\Ghost\\New.gho");
  timeoutAnswered("5");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();
  EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), xpBootIniWith("5", kXpDefault, "\"还原系统\""));
  EXPECT_EQ(readFile("C:\\boot.ini"), kPendingBackupIni);
}

TEST_F(RunSavedCopies, ALeftoverBootBakWithoutBootChkIsReplacedNotKept) {
  for (const bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "restore" : "backup");
    SetUp();
    CreateDirectoryA("C:\\ghost", nullptr);
    writeFile("C:\\ghost\\boot.bak", "[operating systems]\r\nC:\\Avldr.bin=\"还原系统\"\r\n");
    SetFileAttributesA("C:\\ghost\\boot.bak", kAttrLocked);
    CreateDirectoryA("D:\\Ghost", nullptr);
    writeFile("D:\\Ghost\\SysBak.gho", "image");
    t.view.backupChecked = !restore;
    t.form.OpName = restore ? kRestoreName : kBackupName;
    t.view.edit = restore ? "D:\\Ghost\\SysBak.gho" : "D:\\Ghost\\New.gho";
    timeoutAnswered("5");
    answer({IDOK, IDCANCEL});
    t.form.RunClick();
    EXPECT_EQ(readFile("C:\\ghost\\boot.bak"),
              restore ? kXpBootIni : xpBootIniWith("5", kXpDefault, "\"还原系统\""));
  }
}

TEST_F(RunSavedCopies, AMissingSavedCopyStopsTheRunBeforeBootIniIsEdited) {
  // A directory in a saved copy's place makes the copy fail.
  const struct {
    const char* name;
    bool restore;
    const char* blocked;    // made a directory
    const char* chkBefore;  // boot.chk left by an earlier staging, or null
    std::string message;
    bool undoOffered;
  } cases[] = {
      {"boot.bak of a backup", false, "C:\\ghost\\boot.bak", "C:\\ghost\\boot.chk",
       savedCopyMissing("C:\\ghost\\boot.bak", "备份系统").text, true},
      {"boot.chk", false, "C:\\ghost\\boot.chk", nullptr,
       savedCopyMissing("C:\\ghost\\boot.chk", "备份系统").text, false},
      {"boot.bak of a restore", true, "C:\\ghost\\boot.bak", "C:\\ghost\\boot.chk",
       savedCopyMissing("C:\\ghost\\boot.bak", "还原系统").text, true},
      {"a leftover boot.bak that cannot go", true, "C:\\ghost\\boot.bak", nullptr,
       leftoverCopyStays("C:\\ghost\\boot.bak", "还原系统").text, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    t.view.messages.clear();
    t.view.cansleVisible = false;
    CreateDirectoryA("C:\\ghost", nullptr);
    CreateDirectoryA(c.blocked, nullptr);
    writeFile(std::string(c.blocked) + "\\keep", "x");
    if (c.chkBefore) writeFile(c.chkBefore, kXpBootIni);
    CreateDirectoryA("D:\\Ghost", nullptr);
    writeFile("D:\\Ghost\\SysBak.gho", "image");
    t.view.backupChecked = !c.restore;
    t.form.OpName = c.restore ? kRestoreName : kBackupName;
    t.view.edit = c.restore ? "D:\\Ghost\\SysBak.gho" : "D:\\Ghost\\New.gho";
    timeoutAnswered("5");
    answer({IDOK, IDOK});
    t.form.RunClick();
    ASSERT_EQ(t.view.messages.size(), 2u) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(t.view.messages[1].text, c.message);
    EXPECT_EQ(t.view.messages[1].style, static_cast<unsigned>(MB_ICONWARNING));
    EXPECT_EQ(readFile("C:\\boot.ini"), kXpBootIni);
    EXPECT_FALSE(pathExists("C:\\ghost\\ghost.bat"));
    EXPECT_TRUE(t.view.startedHidden.empty());
    EXPECT_EQ(t.view.cansleVisible, c.undoOffered);
  }
}

// An error part-way through a staging, before boot.ini is armed, puts back
// what the staging changed: the next start does what it would have done
// without it, and the undo button and the message say so.
TEST_F(RunSavedCopies, AnErrorWhileStagingPutsBackWhatItChanged) {
  const StagingLayout layout("C:");
  const std::string menuScript = "rem restore menu of D:\\Ghost\\Old.gho\r\n";
  const struct {
    const char* name;
    bool menuBefore;         // a restore menu for the recorded image
    bool restorePending;     // a restore staged before this run
    const char* lockedFile;  // held open without sharing during the run
    const char* blocked;     // a folder where the run writes a file
  } cases[] = {
      {"ghost.bat blocked, nothing before", false, false, nullptr, "C:\\ghost\\ghost.bat"},
      {"ghost.img locked after Restore.bat is written", true, false, "C:\\ghost.img", nullptr},
      {"ghost.bat locked while a restore is pending", true, true, "C:\\ghost\\ghost.bat", nullptr},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.menuBefore) {
      stageRestoreMenu(layout, "");
      writeFile(layout.restoreBat(), menuScript);
    }
    if (c.restorePending) stagePending(layout, kRestoreName);
    if (c.blocked) {
      CreateDirectoryA("C:\\ghost", nullptr);
      CreateDirectoryA(c.blocked, nullptr);
    }
    const std::string iniBefore = readFile("C:\\boot.ini");
    const bool chkBefore = fileExists(layout.bootChk());
    const bool bakBefore = fileExists(layout.bootBak());
    UniqueFileHandle lock;
    if (c.lockedFile) {
      lock.reset(CreateFileA(c.lockedFile, GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(lock.valid()) << c.name;
    }
    backupTo("D:\\Ghost\\SysBak.gho");
    timeoutAnswered("5");
    answer({IDOK, IDOK});
    EXPECT_NO_THROW(t.form.RunClick()) << c.name;
    lock.reset();

    EXPECT_EQ(readFile("C:\\boot.ini"), iniBefore) << c.name;
    EXPECT_EQ(fileExists(layout.bootChk()), chkBefore) << c.name;
    EXPECT_EQ(fileExists(layout.bootBak()), bakBefore) << c.name;
    EXPECT_EQ(readLastImage(), kRecordedBefore) << c.name;
    if (c.menuBefore) {
      EXPECT_EQ(readFile(layout.restoreBat()), menuScript) << c.name;
    } else {
      EXPECT_FALSE(pathExists(layout.restoreBat())) << c.name;
      for (const char* payload : {"C:\\Avldr.bin", "C:\\Avlgo.sys", "C:\\ghost.img"}) {
        EXPECT_FALSE(pathExists(payload)) << c.name << " " << payload;
      }
    }
    if (!chkBefore) {
      EXPECT_FALSE(pathExists(layout.menuTarget())) << c.name;
    }
    EXPECT_EQ(t.view.cansleVisible, c.restorePending) << c.name;
    if (c.restorePending) {
      EXPECT_EQ(t.view.cansleCaption, "撤消还原(&U)") << c.name;
    }
    EXPECT_TRUE(t.view.startedHidden.empty()) << c.name;
    ASSERT_EQ(t.view.messages.size(), 2u) << c.name << ::testing::PrintToString(shownTexts());
    const RunMessage expected =
        stagingStopped("x", kBackupName, c.restorePending ? kRestoreName : "", {});
    const std::string tail = expected.text.substr(expected.text.find("\n\n"));
    const std::string& shown = t.view.messages[1].text;
    EXPECT_EQ(shown.rfind(std::string(kBackupName) + "没有完成暂存：", 0), 0u) << c.name;
    EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), tail.size())), tail) << c.name;
    EXPECT_EQ(t.view.messages[1].caption, "暂存失败") << c.name;
    EXPECT_EQ(t.view.messages[1].style, static_cast<unsigned>(MB_ICONWARNING)) << c.name;
  }
}

// Fills the drive with one file until `leftBytes` or less stay free.
void fillDriveLeaving(char letter, std::uint64_t leftBytes) {
  const std::string root = std::string(1, letter) + ":\\";
  const std::string filler = root + "filler.bin";
  UniqueFileHandle file(CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file.valid());
  const std::string chunk(64 * 1024, 'f');
  for (;;) {
    ULARGE_INTEGER available{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(root.c_str(), &available, nullptr, nullptr));
    if (available.QuadPart <= leftBytes) return;
    const std::uint64_t over = available.QuadPart - leftBytes;
    const DWORD size = static_cast<DWORD>(over < chunk.size() ? over : chunk.size());
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), chunk.data(), size, &written, nullptr));
    ASSERT_EQ(written, size);
  }
}

// The system drive fills while the payloads are written over a restore
// menu's: the boot image fails, and the earlier one, which the menu starts,
// must be whole afterwards, not cut short; the message names it.
TEST_F(RunSavedCopies, APayloadThatCannotBeRewrittenLeavesTheEarlierOneWhole) {
  const StagingLayout layout("C:");
  stageRestoreMenu(layout, "3");
  const std::string menuIni = readFile("C:\\boot.ini");
  std::map<std::string, std::string> earlier;
  for (const auto& payload :
       {layout.avldr(), layout.avlgo(), layout.ghostImg(), layout.ghostExe()}) {
    earlier[payload] = readFile(payload);
  }
  // Room for the two loaders beside their earlier copies, not for the boot
  // image's 1.44 MB.
  fillDriveLeaving('C', 700 * 1024);
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  answer({IDOK, IDOK});
  EXPECT_NO_THROW(t.form.RunClick());
  DeleteFileA("C:\\filler.bin");

  for (const auto& [payload, bytes] : earlier) {
    EXPECT_EQ(readFile(payload), bytes) << payload;
    EXPECT_FALSE(pathExists(payload + ".part")) << payload;
  }
  EXPECT_EQ(rhsBits(layout.ghostImg()), kAttrHidden);
  EXPECT_EQ(readFile("C:\\boot.ini"), menuIni);
  EXPECT_EQ(readFile(layout.restoreBat()), kRestoreScript);
  ASSERT_EQ(t.view.messages.size(), 2u) << ::testing::PrintToString(shownTexts());
  const std::string& shown = t.view.messages[1].text;
  EXPECT_EQ(shown.rfind("备份系统没有完成暂存：Cannot create file \"C:\\ghost.img\". ", 0), 0u)
      << shown;
  EXPECT_NE(shown.find("本次暂存写入系统盘的文件已删除或恢复原样"), std::string::npos) << shown;
}

using RunCopiesFromMedia = RunTest;

TEST_F(RunCopiesFromMedia, AnExistingDestinationIsOverwrittenNotRenamed) {
  CreateDirectoryA("E:\\Ghost", nullptr);
  writeFile("E:\\Ghost\\SysBak.gho", "the image on the CD");
  CreateDirectoryA("F:\\Ghost", nullptr);
  writeFile("F:\\Ghost\\SysBak.gho", "an older image that is longer");
  SetFileAttributesA("F:\\Ghost\\SysBak.gho", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  restoreFrom("E:\\Ghost\\SysBak.gho");
  answer({IDOK, IDCANCEL});
  t.view.saveDialogAnswers.push_back(std::string("F:\\Ghost\\SysBak.gho"));
  t.form.RunClick();
  ASSERT_EQ(t.view.fileOperations.size(), 1u);
  EXPECT_EQ(t.view.fileOperations[0].flags, static_cast<FILEOP_FLAGS>(FOF_NOCONFIRMATION));
  EXPECT_EQ(readFile("F:\\Ghost\\SysBak.gho"), "the image on the CD");
  WIN32_FIND_DATAA found;
  int files = 0;
  HANDLE find = FindFirstFileA("F:\\Ghost\\*", &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (FindNextFileA(find, &found));
  FindClose(find);
  EXPECT_EQ(files, 1);
  expectRestoreStaged(oneTimeRestoreScript(3, "F:\\Ghost\\SysBak.gho"));
}

TEST_F(RunCopiesFromMedia, ACopyThatFailedOrCameOutShortStagesNothing) {
  const struct {
    const char* name;
    int result;
    bool writesWhole;
  } cases[] = {{"shell reports an error", 0x75, true}, {"destination short", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    t.view.messages.clear();
    CreateDirectoryA("E:\\Ghost", nullptr);
    writeFile("E:\\Ghost\\SysBak.gho", "the image on the CD");
    restoreFrom("E:\\Ghost\\SysBak.gho");
    answer({IDOK, IDOK});
    t.view.saveDialogAnswers.push_back(std::string("F:\\SysBak.gho"));
    const bool whole = c.writesWhole;
    const int result = c.result;
    t.view.fileOperation = [whole, result](SHFILEOPSTRUCTA&) {
      writeFile("F:\\SysBak.gho", whole ? "the image on the CD" : "the image");
      return result;
    };
    t.form.RunClick();
    const RunMessage failed =
        mediaCopyFailed("E:\\Ghost\\SysBak.gho", "F:\\SysBak.gho", "还原系统");
    ASSERT_EQ(t.view.messages.size(), 2u) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(t.view.messages[1].text, failed.text);
    EXPECT_EQ(t.view.messages[1].caption, failed.caption);
    EXPECT_EQ(t.view.messages[1].style, static_cast<unsigned>(MB_ICONWARNING));
    expectNothingStaged();
  }
}

TEST_F(RunCopiesFromMedia, PathsLongerThanMaxPathAreCopiedWhole) {
  const std::string dir = "E:\\" + std::string(150, 'd');
  const std::string source = dir + "\\SysBak.gho";
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  writeFile(source, "the image on the CD");
  restoreFrom(source);
  answer({IDOK, IDCANCEL});
  t.view.saveDialogAnswers.push_back(std::string("F:\\SysBak.gho"));
  t.form.RunClick();
  ASSERT_EQ(t.view.fileOperations.size(), 1u);
  EXPECT_EQ(t.view.fileOperations[0].from, source);
  ASSERT_EQ(t.form.CopyFrom.size(), source.size() + 2);
  EXPECT_EQ(t.form.CopyFrom[source.size() + 1], '\0');
  EXPECT_EQ(readFile("F:\\SysBak.gho"), "the image on the CD");
  expectRestoreStaged(oneTimeRestoreScript(3, "F:\\SysBak.gho"));
}

}  // namespace
}  // namespace pellucor::test

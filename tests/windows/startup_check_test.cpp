// The start-up check on the files and the registry of the Wine test machine:
// the window's state for each state of the system drive, the restore-menu
// offer and what accepting it installs.
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>

#include "app/access_messages.h"
#include "app/form1.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/unique_handle.h"
#include "staging/boot_ini.h"
#include "staging/menu_target.h"
#include "staging/payload_status.h"
#include "staging/registry_record.h"
#include "tests/windows/boot_ini_text.h"
#include "tests/windows/drive_snapshot.h"
#include "tests/windows/fake_form1_view.h"
#include "tests/windows/open_to_everyone.h"
#include "tests/windows/scoped_variable.h"
#include "tests/windows/staged_states.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {
namespace {

const std::string kImage = "D:\\Ghost\\SysBak.gho";
const std::string kOfferForImage =
    "本程序检查到D:\\Ghost\\SysBak.gho备份镜像，您是否将它添加到系统启动菜单以便在系统时选择恢复？";
const std::string kRestoreEntry = "\"还原系统\"";

class StartupCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char drive : {'C', 'D', 'F'}) wipeDrive(drive);
    RegDeleteKeyA(HKEY_CURRENT_USER, kRegistryKey);
    writeFile("C:\\boot.ini", xpBootIni());
    SetFileAttributesA("C:\\boot.ini", kAttrLocked);
  }
  void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kRegistryKey); }

  // The restore menu's script for `image`, as the program writes it.
  static void t_hf(const StagingLayout& layout, const std::string& image) {
    FormUnderTest form;
    form.form.SysDrive = layout.sysDrive();
    form.form.StagingId = "0000000000000003";
    form.form.hf(image);
  }

  static void record(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kRegistryKey, &key), ERROR_SUCCESS);
    UniqueRegKey owned(key);
    RegSetValueExA(key, kRegistryValue, 0, type, static_cast<const BYTE*>(data), size);
  }
  static void writeImage(const std::string& path) {
    forceDirectories(path.substr(0, path.find_last_of('\\')));
    writeFile(path, "image");
  }
  static void confirmTimeout(FakeForm1View& view, std::string timeout) {
    view.timeoutDialog = [timeout](std::string& menuTimeout, bool& menuConfirmed) {
      menuTimeout = timeout;
      menuConfirmed = true;
    };
  }

  ScopedVariable homeDrive_{"HomeDrive", "C:"};
  // The build's boot image is a stand-in; the test machine may stage it.
  ScopedVariable simulated_{kSimulatedMachineVariable, "1"};
};

TEST_F(StartupCheckTest, WindowStateFollowsWhatIsFoundOnTheSystemDrive) {
  const struct {
    const char* name;
    std::string recorded;
    bool imageExists;
    std::string entryInBootIni;  // stored value, "" for none
    const char* pending;         // nullptr, or the operation staged
    bool restoreMode;
    std::string edit;
    const char* cansle;  // nullptr when hidden
    bool offer;
  } cases[] = {
      {"no record", "", false, "", nullptr, false, "D:\\Ghost\\SysBak.gho", nullptr, false},
      {"record with its file", kImage, true, "", nullptr, true, kImage, nullptr, true},
      // A menu for a missing image could only fail.
      {"record without its file", kImage, false, "", nullptr, false, kImage, nullptr, false},
      {"restore menu, image there", kImage, true, kRestoreEntry, nullptr, true, kImage, nullptr,
       false},
      {"restore menu, image gone", kImage, false, kRestoreEntry, nullptr, false, kImage, nullptr,
       false},
      {"pending backup", kImage, true, "", kBackupName, true, kImage, "撤消备份(&U)", true},
      {"pending backup, no record", "", false, "", kBackupName, false, "D:\\Ghost\\SysBak.gho",
       "撤消备份(&U)", false},
      {"pending restore", kImage, false, "", kRestoreName, false, kImage, "撤消还原(&U)", false},
  };
  for (const auto& c : cases) {
    SetUp();
    if (!c.recorded.empty()) writeLastImage(c.recorded);
    if (c.imageExists) writeImage(kImage);
    if (!c.entryInBootIni.empty()) stageRestoreMenu(StagingLayout("C:"), "");
    if (c.pending) stagePending(StagingLayout("C:"), c.pending);

    FormUnderTest t;
    t.view.messageAnswers = {IDCANCEL};
    t.form.FormCreate();

    EXPECT_EQ(t.form.SysDrive, "C:") << c.name;
    EXPECT_EQ(t.form.LastImage, c.recorded) << c.name;
    EXPECT_EQ(t.view.backupChecked, !c.restoreMode) << c.name;
    EXPECT_EQ(t.form.OpName, c.restoreMode ? kRestoreName : kBackupName) << c.name;
    EXPECT_EQ(t.view.label1, c.restoreMode ? "系统还原来自：" : "系统将备份到：") << c.name;
    EXPECT_EQ(t.view.runCaption, c.restoreMode ? "还 原(&R)" : "备 份(&B)") << c.name;
    EXPECT_EQ(t.view.edit, c.edit) << c.name;
    EXPECT_EQ(t.view.cansleVisible, c.cansle != nullptr) << c.name;
    EXPECT_EQ(t.view.cansleCaption, c.cansle ? c.cansle : "撤消操作(&U)") << c.name;
    EXPECT_EQ(t.form.BootEntry, c.pending ? c.pending : "") << c.name;
    ASSERT_EQ(t.view.messages.size(), c.offer ? 1u : 0u) << c.name;
    if (c.offer) {
      EXPECT_EQ(t.view.messages[0].text, kOfferForImage);
      EXPECT_EQ(t.view.messages[0].caption, "添加启动还原菜单");
      EXPECT_EQ(t.view.messages[0].style, static_cast<unsigned>(MB_ICONWARNING | MB_OKCANCEL));
    }
    EXPECT_EQ(t.view.timeoutDialogShown, 0) << c.name;
  }
}

TEST_F(StartupCheckTest, SavedCopyWithoutEntryInBootIniCountsAsPendingRestore) {
  writeLastImage(kImage);
  writeImage(kImage);
  CreateDirectoryA("C:\\ghost", nullptr);
  writeFile("C:\\ghost\\boot.chk", xpBootIni());

  FormUnderTest t;
  t.view.messageAnswers = {IDCANCEL};
  t.form.FormCreate();

  EXPECT_TRUE(t.view.cansleVisible);
  EXPECT_EQ(t.view.cansleCaption, "撤消还原(&U)");
  // The undo's messages name what the button names.
  EXPECT_EQ(t.form.BootEntry, kRestoreName);
  EXPECT_EQ(t.view.messages.size(), 1u) << "no restore entry, so the offer is made";
}

// Declining at either question, or closing the timeout dialog from its title
// bar, leaves every drive as it was.
TEST_F(StartupCheckTest, DecliningTheOfferWritesNothing) {
  const struct {
    const char* name;
    int answer;
    bool dialogAnswers;
    bool confirmed;
  } cases[] = {{"Cancel to the offer", IDCANCEL, false, false},
               {"timeout dialog closed from its title bar", IDOK, false, false},
               {"timeout dialog cancelled", IDOK, true, false}};
  for (const auto& c : cases) {
    SetUp();
    writeLastImage(kImage);
    writeImage(kImage);
    const DriveSnapshot beforeC = snapshotDrive('C');
    const DriveSnapshot beforeD = snapshotDrive('D');

    FormUnderTest t;
    t.view.messageAnswers = {c.answer};
    if (c.dialogAnswers) {
      t.view.timeoutDialog = [&c](std::string&, bool& menuConfirmed) {
        menuConfirmed = c.confirmed;
      };
    }
    t.form.FormCreate();

    EXPECT_EQ(t.view.messages.size(), 1u) << c.name;
    EXPECT_EQ(t.view.timeoutDialogShown, c.answer == IDOK ? 1 : 0) << c.name;
    EXPECT_EQ(t.view.edit, kImage) << c.name;
    EXPECT_EQ(snapshotDrive('C'), beforeC) << c.name;
    EXPECT_EQ(snapshotDrive('D'), beforeD) << c.name;
  }
}

// An image others could have replaced is named before the offer; No
// offers nothing and writes nothing.
TEST_F(StartupCheckTest, AnImageOthersCouldHaveReplacedIsNamedBeforeTheOffer) {
  writeLastImage(kImage);
  writeImage(kImage);
  openToEveryone("D:\\Ghost");
  const DriveSnapshot beforeC = snapshotDrive('C');

  FormUnderTest t;
  t.view.messageAnswers = {IDNO};
  t.form.FormCreate();

  ASSERT_EQ(t.view.messages.size(), 1u);
  EXPECT_EQ(
      t.view.messages[0].text,
      imageOpenToOthersQuestion(kImage, "仍然要把它添加到启动菜单吗？", "添加启动还原菜单").text);
  EXPECT_EQ(t.view.messages[0].caption, "添加启动还原菜单");
  EXPECT_EQ(t.view.timeoutDialogShown, 0);
  EXPECT_EQ(snapshotDrive('C'), beforeC);
}

TEST_F(StartupCheckTest, AcceptingInstallsTheRestoreMenuAndTheNextStartOffersNoMore) {
  const struct {
    const char* timeout;
    const char* timeoutAfter;
  } cases[] = {{"3", "3"}, {"", "30"}};
  for (const auto& c : cases) {
    SetUp();
    writeLastImage(kImage);
    writeImage(kImage);

    FormUnderTest t;
    confirmTimeout(t.view, c.timeout);
    t.form.FormCreate();

    EXPECT_EQ(t.view.timeoutDialogShown, 1);
    EXPECT_EQ(readFile("C:\\boot.ini"), xpBootIni(c.timeoutAfter, kXpDefault, kRestoreEntry));
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrLocked);
    EXPECT_NE(readFile("C:\\ghost\\Restore.bat").find("\\Ghost\\SysBak.gho"), std::string::npos);
    for (const char* loader : {"C:\\Avldr.bin", "C:\\Avlgo.sys", "C:\\ghost.img"}) {
      EXPECT_EQ(rhsBits(loader), kAttrHidden) << loader;
    }
    EXPECT_TRUE(fileExists("C:\\ghost\\ghost.exe"));
    EXPECT_FALSE(fileExists("C:\\ghost\\boot.chk")) << "nothing is pending";
    EXPECT_FALSE(t.view.cansleVisible);
    EXPECT_EQ(t.view.messages.size(), 1u) << "no message confirms the installation";

    FormUnderTest next;
    next.form.FormCreate();
    EXPECT_TRUE(next.view.messages.empty()) << "timeout " << c.timeout;
  }
}

TEST_F(StartupCheckTest, AcceptingWhileABackupIsPendingMakesTheEntryTheRestoreEntry) {
  writeLastImage(kImage);
  writeImage(kImage);
  stagePending(StagingLayout("C:"), kBackupName);

  FormUnderTest t;
  confirmTimeout(t.view, "3");
  t.form.FormCreate();

  EXPECT_EQ(readFile("C:\\boot.ini"), xpBootIni("3", "C:\\Avldr.bin", kRestoreEntry));
  EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrLocked);
  EXPECT_TRUE(fileExists("C:\\ghost\\boot.chk"));
  EXPECT_TRUE(t.view.cansleVisible);
  EXPECT_EQ(t.view.cansleCaption, "撤消备份(&U)");
}

// The install stops at the failed write: what was written stays, and
// boot.ini keeps the attributes it had cleared for the write.
TEST_F(StartupCheckTest, ARefusedWriteOfBootIniEndsTheInstallWhereItFailed) {
  writeLastImage(kImage);
  writeImage(kImage);
  FormUnderTest t;
  confirmTimeout(t.view, "3");
  {
    UniqueFileHandle held(CreateFileA("C:\\boot.ini", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    try {
      t.form.FormCreate();
      FAIL() << "no error raised";
    } catch (const PlatformError& error) {
      EXPECT_STREQ(error.what(), "Unable to write to C:\\boot.ini");
    }
  }
  EXPECT_EQ(readFile("C:\\boot.ini"), xpBootIni());
  EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrCleared);
  EXPECT_TRUE(fileExists("C:\\ghost\\Restore.bat"));
  EXPECT_TRUE(fileExists("C:\\Avldr.bin"));
}

// D: is a fixed drive, so the system drive; Wine numbers it partition 2 of
// its disk, where the boot chain cannot start the boot image: the pending
// backup on D: is found, and no restore menu is offered.
TEST_F(StartupCheckTest, HomeDriveDPutsEverythingOnDAndTheKeysStillNameC) {
  ScopedVariable homeD("HomeDrive", "D:");
  const std::string image = "F:\\Ghost\\SysBak.gho";
  writeFile("D:\\boot.ini", xpBootIni());
  stagePending(StagingLayout("D:"), kBackupName);
  writeLastImage(image);
  writeImage(image);
  const DriveSnapshot beforeC = snapshotDrive('C');
  const DriveSnapshot beforeD = snapshotDrive('D');

  FormUnderTest t;
  confirmTimeout(t.view, "3");
  t.form.FormCreate();

  EXPECT_EQ(t.form.SysDrive, "D:");
  EXPECT_EQ(t.view.cansleCaption, "撤消备份(&U)");
  EXPECT_TRUE(t.view.messages.empty());
  EXPECT_EQ(snapshotDrive('C'), beforeC);
  EXPECT_EQ(snapshotDrive('D'), beforeD);
}

// Without HomeDrive "%HomeDrive%" stays unexpanded and would make "%H" the
// system drive: nothing would be found and every staged path would be wrong.
TEST_F(StartupCheckTest, WithoutHomeDriveTheSystemDriveComesFromSystemDrive) {
  CreateDirectoryA("D:\\ghost", nullptr);
  writeFile("D:\\ghost\\boot.chk", xpBootIni());
  ScopedVariable noHome("HomeDrive", nullptr);
  {
    ScopedVariable systemD("SystemDrive", "D:");
    FormUnderTest t;
    t.form.FormCreate();
    EXPECT_EQ(t.form.SysDrive, "D:");
    EXPECT_TRUE(t.view.cansleVisible) << "the saved copy on D: is found";
  }
  ScopedVariable noSystem("SystemDrive", nullptr);
  FormUnderTest t;
  t.form.FormCreate();
  EXPECT_EQ(t.form.SysDrive, "C:") << "the drive of the Windows directory";
}

// The offer writes the recorded path into Restore.bat as a run would; a path
// a run would refuse for a restore from a fixed drive gives a restore entry
// that cannot work.
TEST_F(StartupCheckTest, OfferOnlyForAnImageARunWouldRestoreFromAFixedDrive) {
  const struct {
    const char* name;
    std::string recorded;
    bool bootIniThere;
    bool offer;
  } cases[] = {
      {"fixed drive D:", kImage, true, true},
      // Only a backup's script mistakes another drive's file for the image.
      {"the same path on F: too", kImage, true, true},
      {"system drive C:", "C:\\Ghost\\SysBak.gho", true, false},
      {"a blank in the path", "D:\\My Ghost\\SysBak.gho", true, false},
      {"too long for a batch line", "D:\\" + std::string(120, 'a') + ".gho", true, false},
      {"removable drive G:", "G:\\SysBak.gho", true, false},
      {"CD-ROM drive E:", "E:\\SysBak.gho", true, false},
      {"no boot.ini on the system drive", kImage, false, false},
  };
  for (const auto& c : cases) {
    SetUp();
    writeLastImage(c.recorded);
    // The image is there wherever it can be written: each refusal below is
    // for where it lies, not for its being missing.
    if (c.recorded.rfind("D:", 0) == 0) writeImage(c.recorded);
    if (std::string(c.name) == "the same path on F: too") writeImage("F:" + c.recorded.substr(2));
    if (!c.bootIniThere) {
      SetFileAttributesA("C:\\boot.ini", kAttrCleared);
      DeleteFileA("C:\\boot.ini");
    }
    const DriveSnapshot before = snapshotDrive('C');

    FormUnderTest t;
    t.view.messageAnswers = {IDCANCEL};
    t.form.FormCreate();

    EXPECT_EQ(t.view.messages.size(), c.offer ? 1u : 0u) << c.name;
    EXPECT_EQ(t.view.edit, c.recorded) << c.name;
    EXPECT_EQ(snapshotDrive('C'), before) << c.name;
  }
}

// A build with a stand-in boot image stages nothing outside the simulated
// machine, so it offers nothing either.
TEST_F(StartupCheckTest, NoOfferFromAStandInBuildOutsideTheSimulatedMachine) {
  if (payloadStatus(GetModuleHandleA(nullptr)) == "complete") {
    GTEST_SKIP() << "this build carries the complete boot image";
  }
  ScopedVariable notSimulated(kSimulatedMachineVariable, nullptr);
  writeLastImage(kImage);
  writeImage(kImage);

  FormUnderTest t;
  t.form.FormCreate();

  EXPECT_TRUE(t.view.messages.empty());
  EXPECT_EQ(t.view.edit, kImage);
  EXPECT_FALSE(t.view.backupChecked) << "the image exists: restore mode all the same";
}

TEST_F(StartupCheckTest, RecordIsReadUnexpandedUpToItsFirstNulFromEitherStringType) {
  const char text[] = "%HOMEDRIVE%\\a.gho\0tail";
  for (DWORD type : {DWORD{REG_EXPAND_SZ}, DWORD{REG_SZ}}) {
    SetUp();
    record(type, text, sizeof text);
    FormUnderTest t;
    t.form.FormCreate();
    EXPECT_EQ(t.form.LastImage, "%HOMEDRIVE%\\a.gho") << "type " << type;
    EXPECT_EQ(t.view.edit, "%HOMEDRIVE%\\a.gho");
    EXPECT_TRUE(t.view.backupChecked);
  }
}

// The error ends the check where it arises: the window keeps its built-in
// path, backup mode and a hidden undo button even with an operation pending.
TEST_F(StartupCheckTest, ARecordOfAnotherTypeEndsTheCheckWithItsError) {
  stagePending(StagingLayout("C:"), kBackupName);
  const DWORD number = 7;
  record(REG_DWORD, &number, sizeof number);

  FormUnderTest t;
  try {
    t.form.FormCreate();
    FAIL() << "no error raised";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Invalid data type for 'Backup'");
  }
  EXPECT_EQ(t.form.SysDrive, "C:");
  EXPECT_EQ(t.view.edit, kInitialImagePath);
  EXPECT_TRUE(t.view.backupChecked);
  EXPECT_FALSE(t.view.cansleVisible);
  EXPECT_TRUE(t.view.messages.empty());
}

}  // namespace
// What the boot-time side writes after the imaging tool has run (its
// RECORD.BAT echoes these lines).
void writeRunRecord(const StagingLayout& layout, const std::string& id, const char* operation,
                    bool failed) {
  writeFile(layout.runRecord(), "[result]\r\nid=" + id + "\r\noperation=" + operation +
                                    "\r\nfailed=" + (failed ? "1" : "0") + "\r\n");
}

// After a staged operation has run, the next start reports from the record
// the boot-time side left, and only from a record of that very staging: the
// registry record follows the restore menu the boot-time side left.
TEST_F(StartupCheckTest, TheNextStartReportsFromTheRecordOnlyAndTheRegistryFollowsTheMenu) {
  const StagingLayout layout("C:");
  const std::string earlier = "D:\\Ghost\\Earlier.gho";
  const struct {
    const char* name;
    const char* menuBefore;  // the image of the restore menu before ("" none)
    const char* operation;   // of the record
    bool failed;
    bool sameStaging;
    const char* told;       // a piece of the warning ("" none)
    const char* lastImage;  // the registry record afterwards
  } cases[] = {
      {"completed", earlier.c_str(), "backup", false, true, "", kImage.c_str()},
      {"failed, the earlier menu stays", earlier.c_str(), "backup", true, true,
       "仍然还原之前的镜像D:\\Ghost\\Earlier.gho", earlier.c_str()},
      {"failed into the menu's own image", kImage.c_str(), "backup", true, true,
       "已被这次没有完成的备份改写", ""},
      {"failed, no menu before", "", "backup", true, true, "启动菜单中没有“还原系统”", ""},
      {"a record of another staging", earlier.c_str(), "backup", true, false, "", kImage.c_str()},
      {"a staged restore failed", earlier.c_str(), "restore", true, true,
       "最近一次暂存的系统还原没有完成", earlier.c_str()},
  };
  for (const auto& c : cases) {
    SetUp();
    const std::string menuBefore = c.menuBefore;
    if (!menuBefore.empty()) {
      writeImage(menuBefore);
      writeLastImage(menuBefore);
      t_hf(layout, menuBefore);
      addRestoreEntryToBootIni(layout, "3");
    }
    const bool backup = std::string(c.operation) == "backup";
    stagePending(layout, backup ? kBackupName : kRestoreName, kImage);
    const std::string id = readMenuTarget(layout)->stagingId;
    runPendingPathAtStart(layout);
    writeImage(kImage);
    writeRunRecord(layout, c.sameStaging ? id : "0000000000000001", c.operation, c.failed);

    FormUnderTest t;
    t.view.messageAnswers = {IDCANCEL};
    t.form.FormCreate();

    const std::string told = c.told;
    if (told.empty()) {
      for (const auto& box : t.view.messages) {
        EXPECT_EQ(box.text.find("没有完成"), std::string::npos) << c.name;
      }
    } else {
      ASSERT_FALSE(t.view.messages.empty()) << c.name;
      EXPECT_NE(t.view.messages[0].text.find(told), std::string::npos) << c.name;
      EXPECT_NE(t.view.messages[0].text.find(kImage), std::string::npos) << c.name;
      EXPECT_EQ(t.view.messages[0].style, static_cast<unsigned>(MB_ICONWARNING)) << c.name;
      EXPECT_EQ(t.view.messages[0].text.find("没有已知完好的镜像"), std::string::npos);
    }
    EXPECT_EQ(readLastImage(), c.lastImage) << c.name;
    EXPECT_FALSE(pathExists(layout.runRecord())) << c.name;
    EXPECT_FALSE(pathExists(layout.menuTarget())) << c.name;
    EXPECT_FALSE(pathExists(layout.bootPrev())) << c.name;

    // Once for each operation.
    FormUnderTest again;
    again.view.messageAnswers = {IDCANCEL};
    again.form.FormCreate();
    for (const auto& box : again.view.messages) {
      EXPECT_EQ(box.text.find("没有完成"), std::string::npos) << c.name;
    }
  }
}

// A restore from the menu that the tool did not complete is told once, with
// the menu's image, whatever staging its script came from.
TEST_F(StartupCheckTest, AFailedRestoreFromTheMenuIsToldOnce) {
  const StagingLayout layout("C:");
  writeImage(kImage);
  writeLastImage(kImage);
  writeRunRecord(layout, "0000000000000002", "menu", true);
  FormUnderTest t;
  t.view.messageAnswers = {IDCANCEL};
  t.form.FormCreate();
  ASSERT_FALSE(t.view.messages.empty());
  EXPECT_EQ(t.view.messages[0].caption, "还原没有成功");
  EXPECT_NE(
      t.view.messages[0].text.find("从启动菜单的“还原系统”还原系统没有完成：镜像工具从" + kImage),
      std::string::npos);
  EXPECT_EQ(readLastImage(), kImage);
  EXPECT_FALSE(pathExists(layout.runRecord()));
}

// While the backup is still pending nothing has run: nothing is said, and
// the saved target stays for the undo.
TEST_F(StartupCheckTest, APendingBackupIsNotJudged) {
  const StagingLayout layout("C:");
  stagePending(layout, kBackupName, kImage);
  FormUnderTest t;
  t.view.messageAnswers = {IDCANCEL};
  t.form.FormCreate();
  EXPECT_TRUE(t.view.messages.empty());
  EXPECT_TRUE(fileExists(layout.menuTarget()));
}

}  // namespace pellucor::test

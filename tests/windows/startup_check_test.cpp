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
  EXPECT_EQ(t.form.BootEntry, "");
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
// a run would refuse for a backup gives a restore entry that cannot work.
TEST_F(StartupCheckTest, OfferOnlyForAnImageARunWouldBackUpTo) {
  const struct {
    const char* name;
    std::string recorded;
    bool bootIniThere;
    bool offer;
  } cases[] = {
      {"fixed drive D:", kImage, true, true},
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
// After a staged backup has run, the next start checks its image once: a
// backup that made none gives the restore menu its earlier image back, when
// that is still as it was, or removes the menu, and says so.
TEST_F(StartupCheckTest, ABackupThatMadeNoUsableImageIsToldOnceAndTheMenuFollows) {
  const StagingLayout layout("C:");
  const std::string earlier = "D:\\Ghost\\Earlier.gho";
  const std::string earlierScript = "rem restore menu of the earlier image\r\n";
  const struct {
    const char* name;
    bool earlierMenu;       // a restore menu for `earlier` before the backup
    bool imageWritten;      // the dump wrote the new image
    int answer;             // to the question, when one is asked
    const char* menuImage;  // what the menu restores afterwards ("" none)
  } cases[] = {
      {"a usable image", true, true, 0, kImage.c_str()},
      {"no image, the earlier one taken back", true, false, IDYES, earlier.c_str()},
      {"no image, the earlier one declined", true, false, IDNO, ""},
      {"no image and none before", false, false, 0, ""},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.earlierMenu) {
      writeImage(earlier);
      writeLastImage(earlier);
      stageRestoreMenu(layout, "3");
      writeFile(layout.restoreBat(), earlierScript);
    }
    stagePending(layout, kBackupName, kImage);
    runPendingPathAtStart(layout);
    if (c.imageWritten) writeImage(kImage);

    FormUnderTest t;
    t.view.messageAnswers = {c.answer ? c.answer : IDOK};
    t.form.FormCreate();

    const bool failed = !c.imageWritten;
    const std::size_t boxes = !failed ? 0 : c.answer == IDNO ? 2 : 1;
    ASSERT_EQ(t.view.messages.size(), boxes) << c.name;
    for (const auto& box : t.view.messages) {
      EXPECT_EQ(box.caption, "备份没有成功") << c.name;
      EXPECT_NE(box.text.find(kImage + "（镜像文件不存在）"), std::string::npos) << c.name;
    }
    if (c.answer) {
      EXPECT_EQ(t.view.messages[0].style, static_cast<unsigned>(MB_ICONWARNING | MB_YESNO));
      EXPECT_NE(t.view.messages[0].text.find(earlier), std::string::npos) << c.name;
    }
    const std::string menuImage = c.menuImage;
    EXPECT_EQ(readLastImage(), menuImage) << c.name;
    EXPECT_EQ(t.form.LastImage, menuImage) << c.name;
    EXPECT_EQ(readBootEntry(layout.bootIni()), menuImage.empty() ? "" : kRestoreName) << c.name;
    if (menuImage == earlier) EXPECT_EQ(readFile(layout.restoreBat()), earlierScript) << c.name;
    if (menuImage.empty()) EXPECT_FALSE(pathExists(layout.restoreBat())) << c.name;
    EXPECT_FALSE(pathExists(layout.menuTarget())) << c.name;

    // Once for each backup.
    FormUnderTest again;
    again.view.messageAnswers = {IDCANCEL};
    again.form.FormCreate();
    EXPECT_TRUE(again.view.messages.empty()) << c.name;
  }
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

// boot.ini edits, the saved copies and the registry record, on the files of
// the Wine test machine.
#include <windows.h>
#include <gtest/gtest.h>

#include "app/form1.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/unique_handle.h"
#include "staging/boot_ini.h"
#include "staging/registry_record.h"
#include "tests/windows/boot_ini_text.h"
#include "tests/windows/fake_form1_view.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {
namespace {

// The unedited boot.ini text that SetUp writes before each test; the saved-copy test expects
// boot.chk to equal it exactly.
const std::string kXpBootIni = xpBootIni();

std::string xpBootIniWith(const std::string& timeout, const std::string& defaultEntry,
                          const std::string& entryValue) {
  return xpBootIni(timeout, defaultEntry, entryValue);
}

class StagingLayoutTest : public ::testing::Test {
 protected:
  // Both drives are wiped and boot.ini is rewritten and locked (kAttrLocked), so the code under
  // test must clear its attributes before any edit can land.
  void SetUp() override {
    wipeDrive('C');
    wipeDrive('D');
    writeFile("C:\\boot.ini", kXpBootIni);
    SetFileAttributesA("C:\\boot.ini", kAttrLocked);
  }
};

TEST_F(StagingLayoutTest, WriteToIniMakesTheOperationTheDefaultAndLeavesBootIniHidden) {
  const struct {
    bool restore;
    const char* entry;
  } cases[] = {{false, "\"备份系统\""}, {true, "\"还原系统\""}};
  for (const auto& c : cases) {
    // TEST_F runs SetUp only once before the body, so each case calls it again; otherwise the
    // second case would start from the first case's edited boot.ini.
    SetUp();
    FormUnderTest t;
    t.form.WriteToIni(c.restore ? ImagingMode::Restore : ImagingMode::Backup);
    // A backup and a restore differ only in the entry's value: both set the timeout to "0" and
    // make C:\Avldr.bin the default.
    EXPECT_EQ(readFile("C:\\boot.ini"), xpBootIniWith("0", "C:\\Avldr.bin", c.entry));
    // Wine adds the archive bit when it stores attributes: compare R, H, S.
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrHidden);
    EXPECT_EQ(readBootEntry("C:\\boot.ini"), c.restore ? kRestoreName : kBackupName);
  }
}

TEST_F(StagingLayoutTest, SystemDriveDSetsFilesOnDButKeysStillNameC) {
  // C: is wiped so that only D: holds a boot.ini; the expected default entry still names
  // C:\Avldr.bin, as the test's name says.
  wipeDrive('C');
  writeFile("D:\\boot.ini", kXpBootIni);
  FormUnderTest t("D:");
  t.form.WriteToIni(ImagingMode::Backup);
  EXPECT_FALSE(fileExists("C:\\boot.ini"));
  EXPECT_EQ(readFile("D:\\boot.ini"), xpBootIniWith("0", "C:\\Avldr.bin", "\"备份系统\""));
}

TEST_F(StagingLayoutTest, RestoreEntryInBootIniEndsLockedAndKeepsTimeoutWhenNoneGiven) {
  const struct {
    const char* menuTimeout;
    const char* timeoutAfter;
  } cases[] = {{"3", "3"}, {"", "30"}, {"abc", "abc"}};
  for (const auto& c : cases) {
    SetUp();
    addRestoreEntryToBootIni(StagingLayout("C:"), c.menuTimeout);
    EXPECT_EQ(readFile("C:\\boot.ini"),
              xpBootIniWith(c.timeoutAfter, "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS",
                            "\"还原系统\""))
        << "timeout " << c.menuTimeout;
    // Unlike WriteToIni, which leaves only the hidden bit, this edit restores the full locked set.
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrLocked);
  }
}

TEST_F(StagingLayoutTest, SavedCopiesKeepTheFirstStateAcrossASecondStaging) {
  const StagingLayout layout("C:");
  CreateDirectoryA("C:\\ghost", nullptr);

  // The first staging saves the untouched boot.ini as boot.chk, and boot.bak gets timeout 5 and
  // the restore entry.
  ASSERT_TRUE(makePostBackupCopy(layout, "5"));
  ASSERT_TRUE(makePreOperationCopy(layout));
  writePendingEntry(layout, kBackupName);
  const std::string firstChk = readFile("C:\\ghost\\boot.chk");
  EXPECT_EQ(firstChk, kXpBootIni);
  EXPECT_EQ(readFile("C:\\ghost\\boot.bak"),
            xpBootIniWith("5", "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS", "\"还原系统\""));
  // Neither saved copy keeps read-only, hidden or system.
  EXPECT_EQ(rhsBits("C:\\ghost\\boot.bak"), 0u);
  EXPECT_EQ(rhsBits("C:\\ghost\\boot.chk"), 0u);  // boot.ini was cleared before the copy

  // A second staging, now over the edited boot.ini: boot.chk stays, boot.bak
  // keeps its content and gets the entry and the new timeout again.
  ASSERT_TRUE(makePostBackupCopy(layout, "9"));
  ASSERT_TRUE(makePreOperationCopy(layout));
  writePendingEntry(layout, kRestoreName);
  // boot.chk still equals the first boot.ini after the second staging, while boot.bak now carries
  // timeout 9.
  EXPECT_EQ(readFile("C:\\ghost\\boot.chk"), firstChk);
  EXPECT_EQ(readFile("C:\\ghost\\boot.bak"),
            xpBootIniWith("9", "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS", "\"还原系统\""));
}

TEST_F(StagingLayoutTest, EntryReadsBackWithoutQuotesAndMissingReadsEmpty) {
  EXPECT_EQ(readBootEntry("C:\\boot.ini"), "");
  writeFile("C:\\x.ini", "[operating systems]\r\nC:\\Avldr.bin=\"还原系统\"\r\n");
  EXPECT_EQ(readBootEntry("C:\\x.ini"), kRestoreName);
  EXPECT_EQ(readBootEntry("C:\\missing.ini"), "");
}

TEST_F(StagingLayoutTest, RefusedProfileWriteNamesTheFile) {
  try {
    // The missing directory makes the profile write fail, and the PlatformError names the full
    // path it tried.
    writeRestoreEntry("C:\\no such dir\\boot.ini", "", RestoreEditOrder::EntryFirst);
    FAIL() << "no error raised";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Unable to write to C:\\no such dir\\boot.ini");
  }
}

class RegistryRecordTest : public ::testing::Test {
 protected:
  // The key is deleted before and after each test, so a value written by one test cannot reach the
  // next; the results are not checked because the key may not exist.
  void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Corvanta"); }
  void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Corvanta"); }

  // Writes any type and bytes under "Backup" directly, giving readLastImage shapes that
  // writeLastImage would not store.
  static void setRaw(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Corvanta", &key), ERROR_SUCCESS);
    UniqueRegKey owned(key);
    RegSetValueExA(key, "Backup", 0, type, static_cast<const BYTE*>(data), size);
  }
};

TEST_F(RegistryRecordTest, BackupPathIsStoredAsExpandStringWithOneNul) {
  writeLastImage("D:\\Ghost\\SysBak.gho");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Corvanta", &key), ERROR_SUCCESS);
  UniqueRegKey owned(key);
  DWORD type = 0;
  char data[64] = {};
  // size goes in as the buffer's capacity and comes back as the number of bytes stored.
  DWORD size = sizeof data;
  ASSERT_EQ(RegQueryValueExA(key, "Backup", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_EQ(size, 20u);  // 19 characters and one NUL
  EXPECT_STREQ(data, "D:\\Ghost\\SysBak.gho");
  EXPECT_EQ(readLastImage(), "D:\\Ghost\\SysBak.gho");
}

TEST_F(RegistryRecordTest, ReadingAcceptsBothStringTypesUnexpanded) {
  EXPECT_EQ(readLastImage(), "");
  // sizeof counts the embedded NUL and "tail", so the stored bytes run past the first NUL; reading
  // must stop there and leave %HOMEDRIVE% unexpanded.
  const char text[] = "%HOMEDRIVE%\\a.gho\0tail";
  for (DWORD type : {DWORD{REG_SZ}, DWORD{REG_EXPAND_SZ}}) {
    setRaw(type, text, sizeof text);
    EXPECT_EQ(readLastImage(), "%HOMEDRIVE%\\a.gho") << "type " << type;
  }
}

TEST_F(RegistryRecordTest, AValueOfAnotherTypeIsAnError) {
  const DWORD number = 7;
  setRaw(REG_DWORD, &number, sizeof number);
  try {
    readLastImage();
    FAIL() << "no error raised";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Invalid data type for 'Backup'");
  }
}

}  // namespace
}  // namespace pellucor::test

// The Run button's handler on the Wine test machine (C: the system drive,
// D: and F: fixed, E: a CD-ROM, G: removable), with a fake view answering
// for the user. Every test starts from empty drives, an XP boot.ini that is
// read-only, hidden and system, and a registry record left by an earlier
// run, on a "simulated machine" so the stand-in boot image may be staged.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "staging/boot_ini.h"
#include "staging/payload_status.h"
#include "staging/registry_record.h"
#include "tests/imaging_script_bytes.h"
#include "tests/windows/boot_ini_text.h"
#include "tests/windows/fake_form1_view.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {

inline const std::string kXpBootIni = xpBootIni();

// The XP boot.ini after edits of the three keys the system writes.
inline std::string xpBootIniWith(const std::string& timeout, const std::string& defaultEntry,
                                 const std::string& entryValue) {
  return xpBootIni(timeout, defaultEntry, entryValue);
}
inline const std::string kPendingBackupIni = xpBootIniWith("0", "C:\\Avldr.bin", "\"备份系统\"");
inline const std::string kPendingRestoreIni = xpBootIniWith("0", "C:\\Avldr.bin", "\"还原系统\"");

inline constexpr char kRecordedBefore[] = "D:\\recorded\\before.gho";
inline constexpr unsigned kQuestion = MB_ICONQUESTION | MB_OKCANCEL;
inline constexpr unsigned kRestartQuestion = MB_TOPMOST | MB_ICONQUESTION | MB_OKCANCEL;

// The one-time and restore-menu scripts for the image on partition
// `partitionNo`, as the text builders make them.
// Each carries the examples' staging id; compare with withExampleStagingId.
inline std::string loadScript(std::int32_t partitionNo, const std::string& imagePath) {
  return examples::menuScript(partitionNo, imagePath);
}
using examples::oneTimeRestoreScript;
inline std::string newImageBackupScript(std::int32_t partitionNo, const std::string& imagePath) {
  return examples::backupScript(partitionNo, imagePath, /*imageExists=*/false);
}
inline std::string existingImageBackupScript(std::int32_t partitionNo,
                                             const std::string& imagePath) {
  return examples::backupScript(partitionNo, imagePath, /*imageExists=*/true);
}

inline std::string restartQuestion(const std::string& opName) {
  return "处理完成！您是否现在重启计算机进行" + opName + "？";
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char drive : {'C', 'D', 'E', 'F', 'G', 'H', 'I'}) wipeDrive(drive);
    writeFile("C:\\boot.ini", kXpBootIni);
    SetFileAttributesA("C:\\boot.ini", kAttrLocked);
    writeLastImage(kRecordedBefore);
    SetEnvironmentVariableA(kSimulatedMachineVariable, "1");
    // Tables of cases call SetUp again: each case starts with a fresh user.
    t.view = FakeForm1View{};
    t.view.form = &t.form;
    t.form.OpName = kBackupName;
    t.form.MenuTimeout.clear();
    t.form.MenuConfirmed = false;
  }
  void TearDown() override { SetEnvironmentVariableA(kSimulatedMachineVariable, nullptr); }

  void backupTo(const std::string& path) { t.view.edit = path; }
  void restoreFrom(const std::string& path) {
    t.view.checkRestore();
    t.view.edit = path;
  }
  void answer(std::initializer_list<int> answers) { t.view.messageAnswers = answers; }
  void timeoutAnswered(const std::string& timeout) {
    t.view.timeoutDialog = [timeout](std::string& menuTimeout, bool& confirmed) {
      menuTimeout = timeout;
      confirmed = true;
    };
  }

  std::vector<std::string> shownTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : t.view.messages) texts.push_back(m.text);
    return texts;
  }
  void expectOnlyMessage(const std::string& text, const std::string& caption, unsigned style) {
    ASSERT_EQ(t.view.messages.size(), 1u) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(t.view.messages[0].text, text);
    EXPECT_EQ(t.view.messages[0].caption, caption);
    EXPECT_EQ(t.view.messages[0].style, style);
  }

  // Nothing of the layout written, boot.ini as it was, the record kept.
  void expectNothingStaged() {
    for (const char* path : {"C:\\ghost", "C:\\Avldr.bin", "C:\\Avlgo.sys", "C:\\ghost.img"}) {
      EXPECT_FALSE(pathExists(path)) << path;
    }
    EXPECT_EQ(readFile("C:\\boot.ini"), kXpBootIni);
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrLocked);
    EXPECT_EQ(readLastImage(), kRecordedBefore);
    EXPECT_FALSE(t.view.cansleVisible);
    EXPECT_TRUE(t.view.startedHidden.empty());
  }

  // What every staged operation leaves: the payloads, the saved boot.ini,
  // boot.ini pending, the one-time script, "\ghost" hidden, Cansle shown.
  void expectStagedCommon(const std::string& pendingIni, const std::string& ghostBat) {
    for (const char* payload : {"C:\\Avldr.bin", "C:\\Avlgo.sys", "C:\\ghost.img"}) {
      EXPECT_EQ(rhsBits(payload), kAttrHidden) << payload;
    }
    EXPECT_TRUE(fileExists("C:\\ghost\\ghost.exe"));
    EXPECT_EQ(readFile("C:\\ghost\\boot.chk"), kXpBootIni);
    EXPECT_EQ(rhsBits("C:\\ghost\\boot.chk"), 0u);
    EXPECT_EQ(readFile("C:\\boot.ini"), pendingIni);
    EXPECT_EQ(rhsBits("C:\\boot.ini"), kAttrHidden);
    EXPECT_EQ(examples::withExampleStagingId(readFile("C:\\ghost\\ghost.bat")), ghostBat);
    // boot.ini of before, outside \ghost, for when \ghost is lost.
    EXPECT_EQ(readFile("C:\\bootprev.ini"), kXpBootIni);
    EXPECT_EQ(rhsBits("C:\\ghost"), kAttrHidden);
    EXPECT_TRUE(t.view.cansleVisible);
  }

  void expectBackupStaged(const std::string& ghostBat, const std::string& restoreBat,
                          const std::string& imagePath, const std::string& bootBak) {
    expectStagedCommon(kPendingBackupIni, ghostBat);
    EXPECT_EQ(examples::withExampleStagingId(readFile("C:\\ghost\\Restore.bat")), restoreBat);
    EXPECT_TRUE(fileExists("C:\\ghost\\boot.err"));
    EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), bootBak);
    EXPECT_EQ(rhsBits("C:\\ghost\\boot.bak"), 0u);
    EXPECT_EQ(readLastImage(), imagePath);
    EXPECT_EQ(t.view.cansleCaption, "撤消备份(&U)");
  }

  void expectRestoreStaged(const std::string& ghostBat) {
    expectStagedCommon(kPendingRestoreIni, ghostBat);
    // boot.ini as it was, saved for every boot-time path to put back.
    EXPECT_EQ(readFile("C:\\ghost\\boot.bak"), kXpBootIni);
    EXPECT_EQ(rhsBits("C:\\ghost\\boot.bak"), 0u);
    EXPECT_EQ(readLastImage(), kRecordedBefore);
    EXPECT_EQ(t.view.cansleCaption, "撤消还原(&U)");
  }

  FormUnderTest t;
};

}  // namespace pellucor::test

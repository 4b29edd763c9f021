// Which path the start-up scripts take on the system drive, chosen by
// \ghost\restore.bat and \ghost\boot.bak alone, and what each path leaves;
// then every state the Windows side leaves, booted until Windows starts.
#include <gtest/gtest.h>

#include <ostream>

#include "dos/dos.h"
#include "host/host_files.h"
#include "scenarios.h"
#include "staging_by_hand.h"

namespace sim::testing {
namespace {

constexpr unsigned kRHS = kReadOnly | kHidden | kSystem;

class BootPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestPayloads::instance().available())
      GTEST_SKIP() << TestPayloads::instance().whyMissing();
  }

  // Every file in the root of partition 1 carries `attrs`; directories keep
  // what they had.
  static void expectRootFiles(const MachineFixture& machine, unsigned attrs) {
    for (const auto& name : machine.rootFilesButTheRecord()) {
      EXPECT_EQ(machine.attributes(1, "\\" + name), attrs) << name;
    }
  }

  static bool ghostRan(const Trace& trace) {
    return trace.contains(TraceKind::kScreen, "Symantec Ghost");
  }
};

// --- the choice rule ------------------------------------------------------

enum class ScriptPath { kOneTime, kPendingOperation, kRestoreMenu, kCannotRun };

struct ChoiceCase {
  const char* name;
  bool restoreBat;
  bool bootBak;
  ScriptPath expected;
};
void PrintTo(const ChoiceCase& row, std::ostream* out) { *out << row.name; }

class ChoiceRule : public BootPaths, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceRule, PathAndItsEffectsOnTheSystemDrive) {
  const ChoiceCase& row = GetParam();
  MachineFixture machine("FF");
  HandStaging staging(machine);
  // payloads, ghost.exe, ghost.bat (an image that does not exist), boot.chk;
  // the row decides whether boot.bak is there.
  staging.stageRestore(HandStaging::RestoreSaves::BootChkOnly);
  const std::string bakText = writeProfileString(freshBootIni(), "boot loader", "timeout", "7");
  if (row.restoreBat) machine.write(1, "\\ghost\\Restore.bat", staging.restoreBat());
  if (row.bootBak) machine.write(1, "\\ghost\\boot.bak", bakText);
  machine.write(1, "\\ROOTFILE.TXT", "plain root file\r\n", 0);
  const std::string pendingIni = machine.read(1, "\\boot.ini");
  const std::string savedIni = machine.read(1, "\\ghost\\boot.chk");
  machine.user.addMenuAnswer("esc");

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);

  switch (row.expected) {
    case ScriptPath::kOneTime:
      // Without boot.bak the saved boot.ini goes back, so a restore that
      // fails cannot leave boot.ini starting the deleted loaders.
      EXPECT_EQ(machine.read(1, "\\boot.ini"), row.bootBak ? bakText : savedIni);
      EXPECT_NE(savedIni, pendingIni);
      for (const char* gone : {"\\Avldr.bin", "\\Avlgo.sys", "\\ghost.img", "\\ghost"}) {
        EXPECT_FALSE(machine.exists(1, gone)) << gone;
      }
      expectRootFiles(machine, kRHS);
      EXPECT_TRUE(ghostRan(machine.trace));
      break;
    case ScriptPath::kPendingOperation:
      EXPECT_EQ(machine.read(1, "\\boot.ini"), bakText);
      for (const char* gone : {"\\ghost\\ghost.bat", "\\ghost\\boot.chk", "\\ghost\\boot.bak"}) {
        EXPECT_FALSE(machine.exists(1, gone)) << gone;
      }
      for (const char* kept : {"\\Avldr.bin", "\\Avlgo.sys", "\\ghost.img", "\\ghost\\ghost.exe",
                               "\\ghost\\Restore.bat"}) {
        EXPECT_TRUE(machine.exists(1, kept)) << kept;
      }
      expectRootFiles(machine, kRHS);
      EXPECT_TRUE(ghostRan(machine.trace));
      break;
    case ScriptPath::kRestoreMenu:
      EXPECT_EQ(machine.read(1, "\\boot.ini"), pendingIni);
      for (const char* kept : {"\\Avldr.bin", "\\Avlgo.sys", "\\ghost.img", "\\ghost\\ghost.exe",
                               "\\ghost\\Restore.bat", "\\ghost\\ghost.bat", "\\ghost\\boot.chk"}) {
        EXPECT_TRUE(machine.exists(1, kept)) << kept;
      }
      expectRootFiles(machine, kRHS);
      EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "WBAT: Esc"));
      EXPECT_FALSE(ghostRan(machine.trace));
      break;
    case ScriptPath::kCannotRun:
      // A pending operation over the restore menu without its boot.bak
      // would run the menu instead, and boot.ini would start it again at
      // every start: the operation does not run, boot.ini goes back.
      EXPECT_EQ(machine.read(1, "\\boot.ini"), savedIni);
      for (const char* gone : {"\\ghost\\ghost.bat", "\\ghost\\boot.chk"}) {
        EXPECT_FALSE(machine.exists(1, gone)) << gone;
      }
      expectRootFiles(machine, kRHS);
      EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "找不到暂存的文件"));
      EXPECT_FALSE(ghostRan(machine.trace));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByStagedFiles, ChoiceRule,
    ::testing::Values(ChoiceCase{"NeitherFile", false, false, ScriptPath::kOneTime},
                      ChoiceCase{"BootBakAlone", false, true, ScriptPath::kOneTime},
                      ChoiceCase{"Both", true, true, ScriptPath::kPendingOperation},
                      ChoiceCase{"RestoreBatAlone", true, false, ScriptPath::kCannotRun}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// --- the states the Windows side leaves -----------------------------------

class WindowsStates : public BootPaths {
 protected:
  // The menu entries the NT loader shows at the last start.
  static bool menuListsRestoreEntry(const Trace& trace) {
    return trace.contains(TraceKind::kScreen, "2. 还原系统");
  }
};

TEST_F(WindowsStates, PendingBackupLeavesTheRestoreMenuAndAnImageOfTheNewState) {
  for (bool menuBefore : {false, true}) {
    SCOPED_TRACE(menuBefore ? "restore menu before" : "no restore menu before");
    MachineFixture machine("FF");
    if (menuBefore) {
      HandStaging(machine).addRestoreMenu();
      imagePartition1(machine);  // the image an earlier backup left
    }
    HandStaging staging(machine);
    staging.stageBackup();
    const std::string bootBak = machine.read(1, "\\ghost\\boot.bak");

    const RunResult result = machine.boot();
    SCOPED_TRACE(traceText(machine.trace));
    ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
    ASSERT_EQ(result.starts.size(), 2u);
    EXPECT_TRUE(menuListsRestoreEntry(machine.trace));
    EXPECT_TRUE(machine.trace.contains(
        TraceKind::kScreen, "Seconds until highlighted choice will be started automatically: 5"));

    EXPECT_EQ(machine.read(1, "\\boot.ini"), bootBak);
    EXPECT_EQ(machine.attributes(1, "\\boot.ini"), kRHS);
    for (const char* kept : {"\\Avldr.bin", "\\Avlgo.sys", "\\ghost.img", "\\ghost\\ghost.exe",
                             "\\ghost\\Restore.bat"}) {
      EXPECT_TRUE(machine.exists(1, kept)) << kept;
    }
    for (const char* gone : {"\\ghost\\ghost.bat", "\\ghost\\boot.chk", "\\ghost\\boot.bak"}) {
      EXPECT_FALSE(machine.exists(1, gone)) << gone;
    }
    // The image holds partition 1 as the backup left it: the restore menu's
    // files and the new boot.ini, not the one-time files.
    ASSERT_TRUE(machine.exists(2, kImageOnD));
    EXPECT_EQ(listing(imageContents(machine.hostPath(2, kImageOnD))), listing(machine.snapshot(1)));
    EXPECT_EQ(imageContents(machine.hostPath(2, kImageOnD)), machine.snapshot(1));
    // A new image gets read-only, system and hidden; an existing one
    // read-only and hidden.
    EXPECT_EQ(machine.attributes(2, kImageOnD), menuBefore ? (kReadOnly | kHidden) : kRHS);
  }
}

TEST_F(WindowsStates, PendingRestoreWithoutMenuCleansUpThenRestoresAndWindowsStarts) {
  MachineFixture machine("FF");
  imagePartition1(machine);
  const DiskSnapshot imaged = machine.snapshot(1);
  machine.write(1, "\\AFTER.TXT", "made after the backup\r\n");
  HandStaging(machine).stageRestore();

  const RunResult result = machine.boot();
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
  ASSERT_EQ(result.starts.size(), 2u);
  EXPECT_EQ(result.starts[0].detail, "the imaging tool (-rb)");
  // The clean-up ran before the restore; the restored partition then
  // brought its own boot.ini and files.
  EXPECT_TRUE(machine.trace.contains(TraceKind::kCommand, "deltree /y c:\\ghost"));
  EXPECT_EQ(machine.snapshot(1), imaged);
}

TEST_F(WindowsStates, PendingRestoreOverPendingBackupPutsBootBakBackThenRestores) {
  MachineFixture machine("FF");
  imagePartition1(machine);
  const DiskSnapshot imaged = machine.snapshot(1);
  HandStaging staging(machine);
  staging.stageBackup();
  staging.stageRestore();
  ASSERT_TRUE(machine.exists(1, "\\ghost\\boot.bak"));

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kCommand, "Move c:\\ghost\\boot.bak c:\\boot.ini"));
  EXPECT_EQ(result.starts[0].detail, "the imaging tool (-rb)");
  EXPECT_EQ(machine.snapshot(1), imaged);
}

TEST_F(WindowsStates, RestoreMenuChosenAtBootRestoresTheLastBackup) {
  MachineFixture machine("FF");
  HandStaging(machine).addRestoreMenu();
  imagePartition1(machine);
  const DiskSnapshot imaged = machine.snapshot(1);
  machine.write(1, "\\WINDOWS\\CHANGED.TXT", "a change after the backup\r\n");
  machine.user.addBootChoice(2);

  const RunResult result = machine.boot();
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
  ASSERT_EQ(result.starts.size(), 2u);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "WBAT: the countdown runs out: button 1"));
  // The restart went through the attribute commands before the image came
  // back, so the image's own attributes are what remains.
  EXPECT_EQ(machine.snapshot(1), imaged);
}

TEST_F(WindowsStates, NothingStagedStartsWindowsWithoutTheChain) {
  MachineFixture machine("FF");
  const DiskSnapshot before = machine.snapshot(1);
  const RunResult result = machine.boot();
  ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
  EXPECT_EQ(result.starts.size(), 1u);
  EXPECT_FALSE(machine.trace.contains(TraceKind::kStage, "first stage"));
  EXPECT_EQ(machine.snapshot(1), before);
}

// A restore staged with boot.chk as its only saved copy while the restore
// menu exists leaves Restore.bat but no boot.bak, so the start goes to the
// menu. The countdown restores the image Restore.bat names, not the one
// chosen for the restore; Esc restarts into the same menu, for ever. That is
// why the program saves boot.bak for a restore too
// (pending_operations_test.cpp).
TEST_F(WindowsStates, RestoreStagedOverTheMenuWithoutItsBootBakDoesNotRunAndWindowsStarts) {
  MachineFixture machine("FF");
  HandStaging(machine).addRestoreMenu();
  imagePartition1(machine);
  machine.write(1, "\\OTHER.TXT", "only in the other image\r\n");
  imagePartition1(machine, 2, "\\Ghost\\Other.gho");
  HandStaging(machine, "D:\\Ghost\\Other.gho").stageRestore(HandStaging::RestoreSaves::BootChkOnly);
  const std::string menuIni = machine.read(1, "\\ghost\\boot.chk");
  // The menu's script, kept by the staging beside boot.chk.
  const std::string menuScript = machine.read(1, "\\ghost\\Restore.bat");
  machine.write(1, "\\ghost\\Restore.chk", menuScript);

  const RunResult result = machine.boot(true, 3);
  SCOPED_TRACE(traceText(machine.trace));
  EXPECT_EQ(result.outcome, RunOutcome::kWindowsStarted);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "找不到暂存的文件"));
  EXPECT_FALSE(machine.trace.contains(TraceKind::kStage, "WBAT: the countdown runs out"));
  EXPECT_TRUE(machine.exists(1, "\\OTHER.TXT"));  // nothing was restored
  EXPECT_EQ(machine.read(1, "\\boot.ini"), menuIni);
  EXPECT_FALSE(machine.exists(1, "\\ghost\\ghost.bat"));
  EXPECT_EQ(machine.read(1, "\\ghost\\Restore.bat"), menuScript);
}

}  // namespace
}  // namespace sim::testing

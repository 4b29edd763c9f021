// The restore menu at boot: every way the person at the machine can answer
// it, and what each leaves on the system drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "programs/image_spans.h"
#include "scenarios.h"
#include "staging_by_hand.h"

namespace fs = std::filesystem;

namespace sim::testing {
namespace {

enum class MenuEffect { kRestores, kRestartsUnchanged, kWaits };

struct MenuCase {
  const char* name;
  const char* answer;  // nullptr: no scripted answer
  MenuEffect effect;
};
void PrintTo(const MenuCase& row, std::ostream* out) { *out << row.name; }

class RestoreMenu : public ::testing::TestWithParam<MenuCase> {
 protected:
  void SetUp() override {
    if (!TestPayloads::instance().available())
      GTEST_SKIP() << TestPayloads::instance().whyMissing();
    HandStaging(machine).addRestoreMenu();
    // Root files as any earlier boot-time run leaves them, so that the menu
    // start's own attribute commands change nothing.
    for (const auto& entry : fs::directory_iterator(machine.partitionDir(1))) {
      if (!entry.is_directory()) {
        machine.setAttributes(1, "\\" + entry.path().filename().string(),
                              kReadOnly | kHidden | kSystem);
      }
    }
    imagePartition1(machine);
    imaged = machine.snapshot(1);
    machine.write(1, "\\WINDOWS\\CHANGED.TXT", "a change after the backup\r\n");
    changed = machine.snapshot(1);
  }

  MachineFixture machine{"FF"};
  DiskSnapshot imaged;
  DiskSnapshot changed;
};

TEST_P(RestoreMenu, AnswerDecidesBetweenRestoreRestartAndWaiting) {
  const MenuCase& row = GetParam();
  machine.user.addBootChoice(2);  // the restore entry; later starts take the default
  if (row.answer) machine.user.addMenuAnswer(row.answer);

  const RunResult result = machine.boot(true);
  SCOPED_TRACE(traceText(machine.trace));
  EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "[ 还原(R) ]           [ 重启(C) ]"));
  switch (row.effect) {
    case MenuEffect::kRestores:
      ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
      ASSERT_EQ(result.starts.size(), 2u);
      EXPECT_EQ(result.starts[0].detail, "the imaging tool (-rb)");
      EXPECT_EQ(machine.snapshot(1), imaged);
      break;
    case MenuEffect::kRestartsUnchanged:
      ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
      ASSERT_EQ(result.starts.size(), 2u);
      EXPECT_EQ(result.starts[0].detail, "warm restart (RESTART.COM)");
      EXPECT_EQ(machine.snapshot(1), changed);
      break;
    case MenuEffect::kWaits:
      EXPECT_EQ(result.outcome, RunOutcome::kWaiting);
      EXPECT_EQ(result.starts.size(), 1u);
      EXPECT_EQ(machine.snapshot(1), changed);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RestoreMenu,
    ::testing::Values(MenuCase{"CountdownRunsOut", "wait", MenuEffect::kRestores},
                      MenuCase{"NobodyThere", nullptr, MenuEffect::kRestores},
                      MenuCase{"HotKeyR", "r", MenuEffect::kRestores},
                      MenuCase{"KeyThenHotKeyR", "key,r", MenuEffect::kRestores},
                      MenuCase{"EnterOnTheDefault", "key,enter", MenuEffect::kRestores},
                      MenuCase{"ClickButton1", "button1", MenuEffect::kRestores},
                      MenuCase{"KeyStopsTheCountdown", "key", MenuEffect::kWaits},
                      MenuCase{"KeyThenWaitingLonger", "key,wait", MenuEffect::kWaits},
                      MenuCase{"Esc", "esc", MenuEffect::kRestartsUnchanged},
                      MenuCase{"CloseMark", "close", MenuEffect::kRestartsUnchanged},
                      MenuCase{"RightClickOutside", "rightclick", MenuEffect::kRestartsUnchanged},
                      MenuCase{"Button2", "button2", MenuEffect::kRestartsUnchanged},
                      MenuCase{"HotKeyC", "key,c", MenuEffect::kRestartsUnchanged}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

TEST_F(RestoreMenu, CountdownIsFifteenSecondsOnTheBiosClock) {
  machine.user.addBootChoice(2);
  machine.boot(false);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "15 秒后自动进行还原系统"));
  EXPECT_TRUE(
      machine.trace.contains(TraceKind::kStage, "countdown 15 s on the BIOS clock (273 ticks"));
}

// A backup, then changes on C:, then a restore from the menu: partition 1
// comes back file for file, attributes included.
TEST(BackupAndRestore, RestoreFromTheMenuBringsBackTheBackedUpPartition) {
  if (!TestPayloads::instance().available()) GTEST_SKIP() << TestPayloads::instance().whyMissing();
  MachineFixture machine("FF");
  machine.makeDirectory(1, "\\DATA", kHidden);
  machine.write(1, "\\DATA\\keep.txt", "kept\r\n", kReadOnly);
  machine.write(1, "\\DATA\\gone.txt", "deleted later\r\n", kSystem);
  HandStaging(machine).stageBackup();
  ASSERT_EQ(machine.boot().outcome, RunOutcome::kWindowsStarted);
  const DiskSnapshot backedUp = machine.snapshot(1);

  machine.write(1, "\\DATA\\keep.txt", "changed\r\n", 0);
  fs::remove(machine.hostPath(1, "\\DATA\\gone.txt"));
  machine.write(1, "\\DATA\\new.txt", "new\r\n");
  machine.setAttributes(1, "\\boot.ini", 0);
  machine.setAttributes(1, "\\DATA", 0);
  ASSERT_NE(machine.snapshot(1), backedUp);

  machine.user.addBootChoice(2);
  machine.user.addMenuAnswer("r");
  const RunResult result = machine.boot();
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
  EXPECT_EQ(listing(machine.snapshot(1)), listing(backedUp));
  EXPECT_EQ(machine.snapshot(1), backedUp);
}

// On a machine whose imaging tool writes spans: a backup in spans, a second
// one over it in fewer spans (the ones left over go), then a restore from
// the menu out of the image and its spans.
TEST(BackupAndRestore, ABackupInSpansIsReplacedAndRestoredFromTheMenu) {
  if (!TestPayloads::instance().available()) GTEST_SKIP() << TestPayloads::instance().whyMissing();
  CreateOptions options;
  options.drives = drivesFrom("FF");
  options.spanSizeBytes = 64 * 1024;
  MachineFixture machine(options);
  std::mt19937 random(11);
  std::string noise(256 * 1024, '\0');
  for (auto& byte : noise) byte = static_cast<char>(random());
  machine.write(1, "\\noise.bin", noise);  // no codec shrinks it
  HandStaging(machine).stageBackup();
  ASSERT_EQ(machine.boot().outcome, RunOutcome::kWindowsStarted);
  const std::string image = machine.hostPath(2, kImageOnD);
  const std::vector<std::string> first = existingSpanFiles(image);
  ASSERT_GE(first.size(), 4u) << traceText(machine.trace);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "span files of 64K at most: SYSBA001.GHS"));

  machine.write(1, "\\noise.bin", noise.substr(0, 100 * 1024));
  machine.trace = Trace();
  HandStaging(machine).stageBackup();
  ASSERT_EQ(machine.boot().outcome, RunOutcome::kWindowsStarted);
  const std::vector<std::string> second = existingSpanFiles(image);
  EXPECT_GE(second.size(), 1u);
  EXPECT_LT(second.size(), first.size());
  for (std::size_t i = second.size(); i < first.size(); ++i) {
    EXPECT_FALSE(fs::exists(first[i])) << first[i];
  }
  const DiskSnapshot backedUp = machine.snapshot(1);

  machine.write(1, "\\new.txt", "made after the backup\r\n");
  machine.user.addBootChoice(2);
  machine.user.addMenuAnswer("r");
  machine.trace = Trace();
  const RunResult result = machine.boot();
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
  EXPECT_EQ(machine.snapshot(1), backedUp);
}

}  // namespace
}  // namespace sim::testing

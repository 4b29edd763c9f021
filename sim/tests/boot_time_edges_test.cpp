// Edge cases of the start-up scripts on whole machines: which drive they
// take for the system drive, the attributes they leave, the order of the
// one-time path, DOS drive letters and the imaging tool's partition numbers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dos/dos.h"
#include "scenarios.h"
#include "staging_by_hand.h"

namespace sim::testing {
namespace {

constexpr unsigned kRHS = kReadOnly | kHidden | kSystem;

class BootTimeEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestPayloads::instance().available())
      GTEST_SKIP() << TestPayloads::instance().whyMissing();
  }
};

size_t firstLineWith(const Trace& trace, const std::string& text) {
  for (size_t i = 0; i < trace.lines().size(); ++i) {
    if (trace.lines()[i].text.find(text) != std::string::npos) return i;
  }
  return std::string::npos;
}

TEST_F(BootTimeEdges, TwoDrivesWithGhostExeTheLaterLetterWins) {
  MachineFixture machine("FF");
  HandStaging(machine).stageBackup();
  machine.makeDirectory(2, "\\ghost");
  machine.write(2, "\\ghost\\ghost.exe", machine.read(1, "\\ghost\\ghost.exe"));
  const DiskSnapshot systemBefore = machine.snapshot(1);

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kCommand, "copy d:\\ghost\\*.* z:\\"));
  // D: has no restore.bat: the one-time path cleans D: up, C: is untouched.
  EXPECT_FALSE(machine.exists(2, "\\ghost"));
  EXPECT_EQ(machine.snapshot(1), systemBefore);
}

struct LetterCase {
  const char* name;
  int fatPartitionsAfter;  // partitions 2.. that DOS letters before the driver runs
  const char* dosSees;     // the driver's report for partition 1
};
void PrintTo(const LetterCase& row, std::ostream* out) { *out << row.name; }

class SystemDriveLetter : public BootTimeEdges, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(SystemDriveLetter, BeyondWIsNotFoundAndTheMachineLoops) {
  // So many partitions are logical drives after the primary system partition.
  MachineFixture machine("N" +
                         std::string(static_cast<size_t>(GetParam().fatPartitionsAfter), 'f'));
  HandStaging(machine).stageBackup();
  const DiskSnapshot before = machine.snapshot(1);

  const RunResult result = machine.boot(true, 3);
  SCOPED_TRACE(traceText(machine.trace));
  EXPECT_EQ(result.outcome, RunOutcome::kBootLoop);
  EXPECT_EQ(result.starts.size(), 3u);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, GetParam().dosSees));
  EXPECT_EQ(machine.snapshot(1), before);  // nothing on the system drive changes
}

INSTANTIATE_TEST_SUITE_P(
    XYOrNone, SystemDriveLetter,
    ::testing::Values(LetterCase{"X", 21, "X: partition 1 (NTFS)"},
                      LetterCase{"Y", 22, "Y: partition 1 (NTFS)"},
                      LetterCase{"NoLetterLeft", 23, "no free letter for partition 1"}),
    [](const ::testing::TestParamInfo<LetterCase>& info) { return info.param.name; });

struct RootAttributeCase {
  const char* name;
  const char* layout;
  bool restoreMenu;    // else a pending backup
  unsigned rootFiles;  // what every root file carries afterwards
  bool driverUnloadRefused = false;
};
void PrintTo(const RootAttributeCase& row, std::ostream* out) { *out << row.name; }

class RootAttributes : public BootTimeEdges,
                       public ::testing::WithParamInterface<RootAttributeCase> {};

TEST_P(RootAttributes, EveryRootFileTheSameDirectoriesKeepTheirs) {
  const RootAttributeCase& row = GetParam();
  MachineFixture machine(row.layout, row.driverUnloadRefused);
  if (row.restoreMenu) {
    HandStaging(machine).addRestoreMenu();
    machine.user.addBootChoice(2);
    machine.user.addMenuAnswer("esc");
  } else {
    HandStaging(machine).stageBackup();
  }
  machine.write(1, "\\PLAIN.TXT", "none\r\n", 0);
  machine.write(1, "\\READONLY.TXT", "r\r\n", kReadOnly);
  machine.makeDirectory(1, "\\HIDDENDIR", kHidden | kSystem);

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  for (const auto& name : machine.rootFilesButTheRecord()) {
    EXPECT_EQ(machine.attributes(1, "\\" + name), row.rootFiles) << name;
  }
  EXPECT_EQ(machine.attributes(1, "\\WINDOWS"), 0u);
  EXPECT_EQ(machine.attributes(1, "\\HIDDENDIR"), kHidden | kSystem);
  EXPECT_EQ(machine.attributes(1, "\\ghost"), unsigned{kHidden});
}

INSTANTIATE_TEST_SUITE_P(
    ByPathAndFileSystem, RootAttributes,
    ::testing::Values(RootAttributeCase{"Fat32PendingBackup", "FF", false, kRHS},
                      RootAttributeCase{"Fat32RestoreMenu", "FF", true, kRHS},
                      RootAttributeCase{"NtfsPendingBackup", "NF", false, kRHS},
                      // The driver is unloaded before "attrib +r +s +h": on an
                      // NTFS system drive the restore menu leaves every root
                      // file, boot.ini included, with none of the three.
                      RootAttributeCase{"NtfsRestoreMenu", "NF", true, 0u},
                      // A driver that answers "Access denied!" keeps the drive.
                      RootAttributeCase{"NtfsPendingBackupDriverStays", "NF", false, kRHS, true},
                      RootAttributeCase{"NtfsRestoreMenuDriverStays", "NF", true, kRHS, true}),
    [](const ::testing::TestParamInfo<RootAttributeCase>& info) { return info.param.name; });

TEST_F(BootTimeEdges, OneTimePathDeletesGhostBeforeTheCopiesOnZRun) {
  MachineFixture machine("FF");
  imagePartition1(machine);
  const DiskSnapshot imaged = machine.snapshot(1);
  HandStaging(machine).stageRestore();

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  const size_t deleted = firstLineWith(machine.trace, "deltree /y c:\\ghost");
  // After XMSMAN -c DOS names the batch file by its 8.3 name.
  const size_t ran = firstLineWith(machine.trace, "[Z:\\GHOST.BAT]");
  ASSERT_NE(deleted, std::string::npos);
  ASSERT_NE(ran, std::string::npos);
  EXPECT_LT(deleted, ran);
  EXPECT_EQ(machine.snapshot(1), imaged);  // the copy on Z: restored the partition
}

TEST_F(BootTimeEdges, DosLettersFatAtStartNtfsFromTheDriverUntilItIsUnloaded) {
  MachineFixture machine("FNcF");  // C: FAT32, D: NTFS, E: CD-ROM, F: FAT32 under Windows
  HandStaging(machine, "F:\\img\\sys.gho").stageBackup();
  machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  EXPECT_TRUE(machine.trace.contains(
      TraceKind::kStage,
      "DOS drives: A: boot image, C: partition 1 (FAT32), D: partition 3 (FAT32)"));
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage,
                                     "NDOS: file-system driver loaded; E: partition 2 (NTFS)"));
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage,
                                     "XMSMAN -c: file-system driver unloaded, the DPMI host leaves "
                                     "with it; its drives lose their letters: E:"));
}

// DOS letters the first primary partition, then the logical drives, then
// the other primary partitions; Windows letters primary partitions first.
// The scripts find the system drive and the image by their files, so the
// backup still lands on partition 2 and is locked through DOS's E:.
TEST_F(BootTimeEdges, DosLettersLogicalDrivesBeforeTheSecondPrimaryPartition) {
  MachineFixture machine(
      "FFf");  // Windows: C: partition 1, D: partition 2, E: partition 3 (logical)
  HandStaging(machine).stageBackup();
  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage,
                                     "DOS drives: A: boot image, C: partition 1 (FAT32), D: "
                                     "partition 3 (FAT32, logical), E: partition 2 (FAT32)"));
  EXPECT_TRUE(machine.trace.contains(TraceKind::kCommand, "attrib +r +s +h e:\\Ghost\\SysBak.gho"));
  EXPECT_EQ(machine.attributes(2, kImageOnD), kRHS);
}

// The Windows side names the partition the system numbers, as the imaging
// tool counts the partitions of the disk: an image on the drive after a
// CD-ROM lands on its own partition, not on one the disk lacks.
TEST_F(BootTimeEdges, ImageDriveAfterACdromLandsOnItsOwnPartition) {
  MachineFixture machine("FFcF");
  machine.makeDirectory(3, "\\backup");
  HandStaging staging(machine, "F:\\backup\\xp.gho");
  ASSERT_EQ(staging.partitionNo(), 3);
  staging.stageBackup();

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_FALSE(machine.trace.contains(TraceKind::kScreen, "Ghost error"));
  EXPECT_TRUE(machine.exists(3, "\\backup\\xp.gho"));
}

// A restore whose imaging fails on the one-time path. boot.ini would keep
// starting C:\Avldr.bin at once: on FAT32 after the clean-up removed the
// loaders (the machine stops in the NT loader), on NTFS with the staged
// files unreachable (the failing restore runs at every start). The scripts
// put the saved boot.ini back first, while the drive still has its letter:
// boot.bak, which a restore saves, or boot.chk where a staging saved
// nothing else. The next start is Windows as before the staging.
struct FailedRestoreCase {
  const char* name;
  const char* layout;
  bool loadersKept;  // an NTFS drive has no letter left for the clean-up
  HandStaging::RestoreSaves saves;
  bool driverUnloadRefused = false;
};
void PrintTo(const FailedRestoreCase& row, std::ostream* out) { *out << row.name; }

class FailedRestore : public BootTimeEdges,
                      public ::testing::WithParamInterface<FailedRestoreCase> {};

TEST_P(FailedRestore, OnTheOneTimePathStartsWindowsAsBefore) {
  MachineFixture machine(GetParam().layout, GetParam().driverUnloadRefused);
  const std::string bootIniBefore = machine.read(1, "\\boot.ini");
  HandStaging(machine).stageRestore(
      GetParam().saves);  // the image D:\Ghost\SysBak.gho does not exist

  const RunResult result = machine.boot(true, 3);
  SCOPED_TRACE(traceText(machine.trace));
  EXPECT_EQ(result.outcome, RunOutcome::kWindowsStarted);
  EXPECT_EQ(result.starts.size(), 2u);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "Ghost error: Unable to open image file"));
  EXPECT_EQ(machine.read(1, "\\boot.ini"), bootIniBefore);
  EXPECT_FALSE(machine.exists(1, "\\ghost\\boot.chk"));
  EXPECT_EQ(machine.exists(1, "\\Avldr.bin"), GetParam().loadersKept);
}

constexpr auto kBothSaved = HandStaging::RestoreSaves::BootChkAndBootBak;
constexpr auto kChkOnly = HandStaging::RestoreSaves::BootChkOnly;
INSTANTIATE_TEST_SUITE_P(
    ByFileSystem, FailedRestore,
    ::testing::Values(FailedRestoreCase{"Fat32", "FF", false, kBothSaved},
                      FailedRestoreCase{"Ntfs", "NF", true, kBothSaved},
                      FailedRestoreCase{"Fat32BootChkOnly", "FF", false, kChkOnly},
                      FailedRestoreCase{"NtfsBootChkOnly", "NF", true, kChkOnly},
                      // The driver stays, so the clean-up reaches the NTFS drive.
                      FailedRestoreCase{"NtfsDriverStays", "NF", false, kBothSaved, true}),
    [](const ::testing::TestParamInfo<FailedRestoreCase>& info) { return info.param.name; });

// The lock line of a backup finds the image through a DOS letter; the NTFS
// driver is gone by then, so an image on an NTFS drive keeps no attributes.
TEST_F(BootTimeEdges, ImageOnAnNtfsDriveIsNotLocked) {
  MachineFixture machine("FN");
  HandStaging(machine).stageBackup();
  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  ASSERT_TRUE(machine.exists(2, kImageOnD));
  EXPECT_EQ(machine.attributes(2, kImageOnD), 0u);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kCommand, "attrib +r +s +h :\\Ghost\\SysBak.gho"));
}

}  // namespace
}  // namespace sim::testing

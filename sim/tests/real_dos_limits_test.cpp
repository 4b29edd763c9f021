// What a real start refuses that a lenient stand-in would let through:
// COMMAND.COM's 127-byte batch lines, long names that vanish with the
// file-system driver, and a driver that will not unload.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

#include "dos/dos.h"
#include "host/host_files.h"
#include "machine/compressed_mark.h"
#include "machine/run_process.h"
#include "scenarios.h"
#include "staging_by_hand.h"

namespace fs = std::filesystem;

namespace sim::testing {
namespace {

constexpr unsigned kRHS = kReadOnly | kHidden | kSystem;

class RealDosLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestPayloads::instance().available())
      GTEST_SKIP() << TestPayloads::instance().whyMissing();
  }
};

// An image path of 81 characters on its drive: the dump line is cut inside
// the file name, so the image lands beside the one asked for, under the
// name cut short, and the find and lock lines lose "set gfile" as well.
TEST_F(RealDosLimits, ADumpLineCutShortWritesTheImageUnderAnotherName) {
  const std::string folder =
      "\\IMAGES\\OFFICE01\\PC000001\\WINXPSP3\\WEEKLY\\Y2026\\DECEMBER\\WEEK50\\MONDAY";
  const std::string image = folder + "\\SYSBAK.GHO";
  ASSERT_EQ(image.size(), 81u);
  MachineFixture machine("FF");
  HandStaging(machine, "D:" + image).stageBackup();

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_TRUE(
      machine.trace.contains(TraceKind::kStage, "the rest is dropped: .GHO -z9 -sure -fro"));
  EXPECT_FALSE(machine.exists(2, image));
  ASSERT_TRUE(machine.exists(2, folder + "\\SYSBAK"));
  EXPECT_EQ(machine.attributes(2, folder + "\\SYSBAK"), 0u);
  // Without -sure the tool asks before it writes.
  EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "Proceed with partition image creation?"));
}

// The restore menu's load line is cut the same way: from 84 characters on
// the image's partition and the destination are gone and the tool refuses.
TEST_F(RealDosLimits, ARestoreLineCutShortRestoresNothing) {
  const std::string image =
      "\\IMAGES\\OFFICE01\\PC000001\\WINXPSP3\\WEEKLY\\Y2026\\DECEMBER\\WEEK50\\MONDAY\\MORNING\\SY"
      "SBAK.GHO";
  ASSERT_EQ(image.size(), 89u);
  MachineFixture machine("FF");
  HandStaging(machine, "D:" + image).addRestoreMenu();
  std::string folder = image.substr(1, image.rfind('\\') - 1);
  std::replace(folder.begin(), folder.end(), '\\', '/');
  fs::create_directories(fs::path(machine.partitionDir(2)) / folder);
  imagePartition1(machine, 2, image);
  machine.write(1, "\\AFTER.TXT", "made after the backup\r\n");
  machine.user.addBootChoice(2);

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  EXPECT_TRUE(
      machine.trace.contains(TraceKind::kScreen, "Ghost error: -clone needs mode, src and dst"));
  EXPECT_TRUE(machine.exists(1, "\\AFTER.TXT"));
}

// ghost.bat finds and locks the image through DOS after "xmsman -c". Once
// the driver is gone DOS knows 8.3 names only: a long name is cut to
// SYSTEMBA.GHO, which is not the file's alias SYSTEM~1.GHO, so the image
// keeps no attributes. A driver that refuses to unload keeps long names and
// NTFS letters, and the image is locked.
struct ImageLockCase {
  const char* name;
  const char* layout;
  bool driverUnloadRefused;
  const char* imagePath;
  unsigned imageAttributes;
};
void PrintTo(const ImageLockCase& row, std::ostream* out) { *out << row.name; }

class ImageLock : public RealDosLimits, public ::testing::WithParamInterface<ImageLockCase> {};

TEST_P(ImageLock, DependsOnWhatDosStillSeesAfterXmsman) {
  const ImageLockCase& row = GetParam();
  MachineFixture machine(row.layout, row.driverUnloadRefused);
  HandStaging(machine, row.imagePath).stageBackup();

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  const std::string onDrive = std::string(row.imagePath).substr(2);
  ASSERT_TRUE(machine.exists(2, onDrive));
  EXPECT_EQ(machine.attributes(2, onDrive), row.imageAttributes);
  EXPECT_EQ(machine.trace.contains(TraceKind::kStage, "XMSMAN -c: Access denied!"),
            row.driverUnloadRefused);
}

INSTANTIATE_TEST_SUITE_P(
    ByNameFileSystemAndDriver, ImageLock,
    ::testing::Values(
        ImageLockCase{"Fat32ShortName", "FF", false, "D:\\Ghost\\SysBak.gho", kRHS},
        ImageLockCase{"Fat32LongName", "FF", false, "D:\\Backups\\SystemBackup.gho", 0u},
        ImageLockCase{"Fat32LongNameDriverStays", "FF", true, "D:\\Backups\\SystemBackup.gho",
                      kRHS},
        ImageLockCase{"NtfsShortName", "FN", false, "D:\\Ghost\\SysBak.gho", 0u},
        ImageLockCase{"NtfsShortNameDriverStays", "FN", true, "D:\\Ghost\\SysBak.gho", kRHS},
        ImageLockCase{"NtfsLongNameDriverStays", "FN", true, "D:\\Backups\\SystemBackup.gho",
                      kRHS}),
    [](const ::testing::TestParamInfo<ImageLockCase>& info) { return info.param.name; });

// A backup over an image with a long name: the find line no longer finds
// it, so the unlock misses too, and the imaging tool meets the image still
// read-only and hidden: it is not replaced, and no backup is made.
TEST_F(RealDosLimits, AnExistingImageWithALongNameIsNotFoundAfterXmsman) {
  MachineFixture machine("FF");
  imagePartition1(machine, 2, "\\Backups\\SystemBackup.gho");
  machine.setAttributes(2, "\\Backups\\SystemBackup.gho", kReadOnly | kHidden);
  const std::string before = machine.read(2, "\\Backups\\SystemBackup.gho");
  HandStaging(machine, "D:\\Backups\\SystemBackup.gho").stageBackup();

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_TRUE(
      machine.trace.contains(TraceKind::kCommand, "attrib -r -s -h :\\Backups\\SystemBackup.gho"));
  EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "Unable to replace the image file"));
  EXPECT_EQ(machine.attributes(2, "\\Backups\\SystemBackup.gho"), kReadOnly | kHidden);
  EXPECT_EQ(machine.read(2, "\\Backups\\SystemBackup.gho"), before);
}

// A file-system driver that cannot read compressed files (a machine
// setting: what the real one does is not documented) fails on each file
// marked compressed by itself. A staged ghost.exe stored compressed is not
// copied to the RAM disk, so no imaging tool runs and no image is made; the
// same staging stored uncompressed runs whole under that driver, and a
// driver that reads compressed files does not care.
struct CompressedFileCase {
  const char* name;
  bool driverFails;
  const char* markedCompressed;  // on partition 1; "" for none
  bool imageMade;
};
void PrintTo(const CompressedFileCase& row, std::ostream* out) { *out << row.name; }

class CompressedFiles : public RealDosLimits,
                        public ::testing::WithParamInterface<CompressedFileCase> {};

TEST_P(CompressedFiles, TheDriverFailsOnAFileStoredCompressed) {
  const CompressedFileCase& row = GetParam();
  CreateOptions options;
  options.drives = drivesFrom("NF");
  options.compressedFilesUnreadable = row.driverFails;
  MachineFixture machine(options);
  HandStaging(machine).stageBackup();
  if (*row.markedCompressed) {
    ASSERT_TRUE(setCompressedMark(machine.hostPath(1, row.markedCompressed)));
  }

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_EQ(machine.exists(2, kImageOnD), row.imageMade);
  EXPECT_EQ(machine.trace.contains(TraceKind::kScreen, "Symantec Ghost"), row.imageMade);
  EXPECT_EQ(machine.trace.contains(TraceKind::kStage, "NTFS driver: cannot read"), !row.imageMade);
}

INSTANTIATE_TEST_SUITE_P(
    Driver, CompressedFiles,
    ::testing::Values(
        CompressedFileCase{"ImagingToolStoredCompressed", true, "\\ghost\\ghost.exe", false},
        CompressedFileCase{"StoredUncompressed", true, "", true},
        CompressedFileCase{"AWindowsFileStoredCompressed", true,
                           "\\WINDOWS\\system32\\ntoskrnl.exe", true},
        CompressedFileCase{"DriverReadsCompressedFiles", false, "\\ghost\\ghost.exe", true}),
    [](const ::testing::TestParamInfo<CompressedFileCase>& info) { return info.param.name; });

// The build's boot image with one of its files replaced, and payloads that
// take it for the build's.
Payloads withBootImageFile(const std::string& name, const std::string& bytes) {
  const TempDir work("pellucor-sim-image");
  const std::string image = (fs::path(work.path()) / "ghost.img").string();
  const std::string file = (fs::path(work.path()) / name).string();
  Payloads payloads = TestPayloads::instance().payloads();
  writeWholeFile(image, payloads.ghostImg);
  writeWholeFile(file, bytes);
  const ProcessResult copied = runProcess({"mcopy", "-o", "-i", image, file, "::" + name});
  if (copied.exitCode != 0) throw std::runtime_error("mcopy: " + copied.output);
  payloads.ghostImg = readWholeFile(image);
  return payloads;
}

std::string bootImageFile(const std::string& name) {
  const TempDir work("pellucor-sim-image");
  const std::string image = (fs::path(work.path()) / "ghost.img").string();
  writeWholeFile(image, TestPayloads::instance().payloads().ghostImg);
  const ProcessResult typed = runProcess({"mtype", "-i", image, "::" + name});
  if (typed.exitCode != 0) throw std::runtime_error("mtype: " + typed.output);
  return typed.output;
}

RunResult bootWith(MachineFixture& machine, const Payloads& payloads) {
  machine.write(1, "\\ghost.img", payloads.ghostImg, kHidden);
  Simulator simulator(machine.machine(), payloads, machine.user, machine.trace);
  return simulator.run(RunOptions{false, 8});
}

// COMMAND.COM ends a batch line at CR alone: a ghost.bat with LF line ends
// is one line, cut at 127 bytes, and the imaging tool never runs.
TEST_F(RealDosLimits, AGhostBatWithLfLineEndsRunsNoImagingCommand) {
  MachineFixture machine("FF");
  HandStaging(machine).stageBackup();
  std::string text = machine.read(1, "\\ghost\\ghost.bat");
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  machine.write(1, "\\ghost\\ghost.bat", text, machine.attributes(1, "\\ghost\\ghost.bat"));

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  ASSERT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_FALSE(machine.trace.contains(TraceKind::kScreen, "Symantec Ghost"));
  EXPECT_FALSE(machine.exists(2, kImageOnD));
}

// Without AUTOEXEC.BAT's copy of COMMAND.COM to the RAM disk, %COMSPEC%
// names a file that is not there, and the first program after it halts DOS.
TEST_F(RealDosLimits, AComspecWithoutItsFileHaltsDosAfterTheNextProgram) {
  std::string autoexec = bootImageFile("AUTOEXEC.BAT");
  const std::string copy = "copy command.com z:\\>nul\r\n";
  ASSERT_NE(autoexec.find(copy), std::string::npos) << autoexec;
  autoexec.erase(autoexec.find(copy), copy.size());
  const Payloads payloads = withBootImageFile("AUTOEXEC.BAT", autoexec);
  MachineFixture machine("FF");
  HandStaging(machine).stageBackup();

  const RunResult result = bootWith(machine, payloads);
  SCOPED_TRACE(traceText(machine.trace));
  EXPECT_EQ(result.outcome, RunOutcome::kBootStopped);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "Cannot load COMMAND, System halted"));
  EXPECT_FALSE(machine.trace.contains(TraceKind::kScreen, "Symantec Ghost"));
}

// The smallest environment SHELL= /E: allows still holds what today's
// scripts set: the backup runs whole.
TEST_F(RealDosLimits, TheScriptsFitTheSmallestEnvironment) {
  const std::string config =
      bootImageFile("CONFIG.SYS") + "shell=a:\\command.com a:\\ /e:100 /p\r\n";
  const Payloads payloads = withBootImageFile("CONFIG.SYS", config);
  MachineFixture machine("FF");
  HandStaging(machine).stageBackup();

  const RunResult result = bootWith(machine, payloads);
  SCOPED_TRACE(traceText(machine.trace));
  EXPECT_EQ(result.outcome, RunOutcome::kRestarted);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "environment 160 bytes"));
  EXPECT_FALSE(machine.trace.contains(TraceKind::kScreen, "Out of environment space"));
  EXPECT_TRUE(machine.exists(2, kImageOnD));
}

}  // namespace
}  // namespace sim::testing

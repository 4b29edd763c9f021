// Layouts of real PCs that the boot chain meets: Windows on a partition
// other than the first, a second hard disk, a boot.ini the loader's
// documentation does not cover. Each start ends as the real chain would.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "dos/dos.h"
#include "dos/host_file_system.h"
#include "host/host_files.h"
#include "machine/compressed_mark.h"
#include "machine/dos_machine.h"
#include "machine/nt_loader.h"
#include "machine/second_stage.h"
#include "programs/ghost.h"
#include "programs/resident_tools.h"
#include "scenarios.h"
#include "staging_by_hand.h"

namespace fs = std::filesystem;

namespace sim::testing {
namespace {

class MachineLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestPayloads::instance().available())
      GTEST_SKIP() << TestPayloads::instance().whyMissing();
  }
};

// What a backup's staging leaves on the system partition: the loaders and
// the boot image beside boot.ini, whose default starts the first stage at
// once.
void stageLoadersOn(MachineFixture& machine, int partition) {
  const Payloads& payloads = TestPayloads::instance().payloads();
  machine.write(partition, "\\Avldr.bin", payloads.avldr, kHidden);
  machine.write(partition, "\\Avlgo.sys", payloads.avlgo, kHidden);
  machine.write(partition, "\\ghost.img", payloads.ghostImg, kHidden);
  const std::string ini = machine.read(partition, "\\boot.ini");
  std::string edited = writeProfileString(ini, "boot loader", "default", "C:\\Avldr.bin");
  edited = writeProfileString(edited, "boot loader", "timeout", "0");
  edited = writeProfileString(edited, "operating systems", "C:\\Avldr.bin",
                              "\"" + backupEntryName() + "\"");
  machine.write(partition, "\\boot.ini", edited, kHidden | kSystem);
}

CreateOptions oemPartitionThenWindows() {
  CreateOptions options;
  options.drives = drivesFrom("FN");
  options.drives[1].active = true;
  return options;
}

// An OEM partition first and Windows on partition 2: the NT loader reads
// the active partition's boot.ini, the first stage finds Avlgo.sys there,
// and the second stage looks for ghost.img on (hd0,msdos1) alone, as its
// built-in configuration says. Every start ends at GRUB's error.
TEST_F(MachineLayouts, WindowsOnPartition2StopsInTheSecondStageAtEveryStart) {
  MachineFixture machine(oemPartitionThenWindows());
  EXPECT_EQ(machine.machine().config().system().partition, 2);
  EXPECT_EQ(machine.machine().config().system().letter, 'C');
  ASSERT_TRUE(machine.exists(2, "\\boot.ini"));
  EXPECT_NE(machine.read(2, "\\boot.ini").find("partition(2)\\WINDOWS"), std::string::npos);
  stageLoadersOn(machine, 2);

  std::vector<std::string> screens;
  for (int run = 0; run < 2; ++run) {
    machine.trace = Trace();
    const RunResult result = machine.boot(true);
    SCOPED_TRACE(traceText(machine.trace));
    EXPECT_EQ(result.outcome, RunOutcome::kBootStopped);
    EXPECT_EQ(result.starts.size(), 1u);
    EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "NT loader: boot.ini of partition 2"));
    EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "finds AVLGO.SYS on partition 2"));
    EXPECT_TRUE(machine.trace.contains(TraceKind::kScreen, "error: file `/ghost.img' not found."));
    EXPECT_FALSE(machine.trace.contains(TraceKind::kStage, "MS-DOS 7.1 starts"));
    screens.push_back(traceText(machine.trace));
  }
  EXPECT_EQ(screens[0], screens[1]);
}

// The same machine with its Windows on partition 1 boots the floppy: the
// stop above is the layout's, not the staging's.
TEST_F(MachineLayouts, WindowsOnTheActivePartition1StartsDos) {
  CreateOptions options;
  options.drives = drivesFrom("NF");
  options.drives[0].active = true;
  MachineFixture machine(options);
  stageLoadersOn(machine, 1);
  machine.boot(false);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "MS-DOS 7.1 starts"));
}

TEST_F(MachineLayouts, TheBuildsSecondStageSaysWhatItBoots) {
  const SecondStageBuild build = readSecondStage(TestPayloads::instance().payloads().avlgo);
  for (const char* module :
       {"biosdisk", "part_msdos", "fat", "ntfs", "ntfscomp", "memdisk", "linux16"}) {
    EXPECT_TRUE(build.hasModule(module)) << module;
  }
  const auto source = bootImageSource(build.config);
  ASSERT_TRUE(source) << build.config;
  EXPECT_EQ(source->biosDisk, 0);
  EXPECT_EQ(source->msdosPartition, 1);
  EXPECT_EQ(source->path, "/ghost.img");
  EXPECT_THROW(readSecondStage(std::string(4096, '\0')), SecondStageError);
  EXPECT_FALSE(
      readSecondStage(readWholeFile(PELLUCOR_AVLGO_WITHOUT_NTFSCOMP)).hasModule("ntfscomp"));
}

// "Compress drive" set on the NTFS system drive, or a boot image stored
// compressed on its own: the build's second stage reads it through GRUB's
// ntfscomp; one built without the module stops at GRUB's error at every
// start. Which second stage is which is read from its bytes.
struct CompressedCase {
  const char* name;
  bool partitionCompressed;
  bool imageMarked;
};
void PrintTo(const CompressedCase& row, std::ostream* out) { *out << row.name; }

class CompressedSystemDrive : public MachineLayouts,
                              public ::testing::WithParamInterface<CompressedCase> {};

TEST_P(CompressedSystemDrive, OnlyASecondStageWithNtfscompReadsIt) {
  CreateOptions options;
  options.drives = drivesFrom("NF");
  options.drives[0].compressed = GetParam().partitionCompressed;
  MachineFixture machine(options);
  stageLoadersOn(machine, 1);
  if (GetParam().imageMarked) {
    ASSERT_TRUE(setCompressedMark(machine.hostPath(1, "\\ghost.img")));
  }

  machine.boot(false);
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "GRUB reads it through ntfscomp"));
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "MS-DOS 7.1 starts"));

  Payloads withoutNtfscomp = TestPayloads::instance().payloads();
  withoutNtfscomp.avlgo = readWholeFile(PELLUCOR_AVLGO_WITHOUT_NTFSCOMP);
  ASSERT_NE(withoutNtfscomp.avlgo, TestPayloads::instance().payloads().avlgo);
  stageLoadersOn(machine, 1);  // the backup staged again, by a build of that loader
  machine.write(1, "\\Avlgo.sys", withoutNtfscomp.avlgo, kHidden);
  if (GetParam().imageMarked) setCompressedMark(machine.hostPath(1, "\\ghost.img"));
  for (int run = 0; run < 2; ++run) {
    Trace trace;
    Simulator simulator(machine.machine(), withoutNtfscomp, machine.user, trace);
    const RunResult result = simulator.run(RunOptions{true, 8});
    SCOPED_TRACE(traceText(trace));
    EXPECT_EQ(result.outcome, RunOutcome::kBootStopped);
    EXPECT_TRUE(trace.contains(TraceKind::kScreen, "error: module `ntfscomp' isn't loaded."));
    EXPECT_FALSE(trace.contains(TraceKind::kStage, "MS-DOS 7.1 starts"));
  }
}

INSTANTIATE_TEST_SUITE_P(Marks, CompressedSystemDrive,
                         ::testing::Values(CompressedCase{"CompressDriveSet", true, false},
                                           CompressedCase{"BootImageCompressed", false, true}),
                         [](const ::testing::TestParamInfo<CompressedCase>& info) {
                           return info.param.name;
                         });

// FAT32 stores nothing compressed: the mark is no concern of the loader's.
TEST_F(MachineLayouts, AMarkOnFat32IsNoCompression) {
  MachineFixture machine("FF");
  stageLoadersOn(machine, 1);
  ASSERT_TRUE(setCompressedMark(machine.hostPath(1, "\\ghost.img")));
  Payloads withoutNtfscomp = TestPayloads::instance().payloads();
  withoutNtfscomp.avlgo = readWholeFile(PELLUCOR_AVLGO_WITHOUT_NTFSCOMP);
  machine.write(1, "\\Avlgo.sys", withoutNtfscomp.avlgo, kHidden);
  Simulator simulator(machine.machine(), withoutNtfscomp, machine.user, machine.trace);
  simulator.run(RunOptions{false, 8});
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "MS-DOS 7.1 starts"));
}

TEST(SecondStageConfig, TheBootImageIsWhatInitrd16Takes) {
  struct Row {
    const char* config;
    int disk, partition;
    const char* path;  // nullptr: none
  };
  for (const Row& row : {
           Row{"if initrd16 (hd0,msdos1)/ghost.img; then\n  boot\nfi\n", 0, 1, "/ghost.img"},
           Row{"# initrd16 (hd0,msdos1)/old.img\ninitrd16 (hd1,msdos5)/a/b.img\n", 1, 5,
               "/a/b.img"},
           Row{"linux16 (memdisk)/memdisk\n", 0, 0, nullptr},
       }) {
    SCOPED_TRACE(row.config);
    const auto source = bootImageSource(row.config);
    ASSERT_EQ(source.has_value(), row.path != nullptr);
    if (!source) continue;
    EXPECT_EQ(source->biosDisk, row.disk);
    EXPECT_EQ(source->msdosPartition, row.partition);
    EXPECT_EQ(source->path, row.path);
  }
}

// Disk 1: C: FAT32, a logical FAT32 drive, an NTFS partition; disk 2
// (BIOS 81h): two FAT32 partitions, the second active, and a logical one.
// machine.conf gives the Windows letters.
constexpr const char* kTwoDisks =
    "C fixed disk1/part1 FAT32\n"
    "E fixed disk1/part2 NTFS\n"
    "F fixed disk1/part3 FAT32 logical\n"
    "D fixed disk2/part1 FAT32\n"
    "G fixed disk2/part2 FAT32 active\n"
    "H fixed disk2/part3 FAT32 logical\n";

class SecondDisk : public ::testing::Test {
 protected:
  SecondDisk() {
    fs::create_directories(root);
    writeWholeFile(root + "/machine.conf", kTwoDisks);
    for (const char* dir :
         {"disk1/part1", "disk1/part2", "disk1/part3", "disk2/part1", "disk2/part2", "disk2/part3"})
      fs::create_directories(root + "/" + dir);
  }
  TempDir temp{"pellucor-sim-disks"};
  std::string root = temp.path() + "/machine";
};

// MS-DOS letters the active (else the first) primary partition of each
// disk in BIOS order, then the logical drives disk by disk, then the other
// primary partitions.
TEST_F(SecondDisk, DosLettersFollowTheBiosDiskOrder) {
  const MachineDir machine(root);
  EXPECT_EQ(machine.config().disks(), 2);
  EXPECT_EQ(machine.config().partition(2, 2)->letter, 'G');
  HostFileSystem files;
  Trace trace;
  ScriptedUser user;
  TempDir floppy("pellucor-sim-floppy");
  DosMachine dos(machine, files, trace, user, floppy.path());
  letterDosDrives(dos);
  const std::pair<char, const char*> expected[] = {{'C', "disk1/part1"},
                                                   {'D', "disk2/part2"},
                                                   {'E', "disk1/part3"},
                                                   {'F', "disk2/part3"},
                                                   {'G', "disk2/part1"}};
  for (const auto& [letter, dir] : expected) {
    SCOPED_TRACE(letter);
    ASSERT_TRUE(files.driveRoot(letter));
    EXPECT_EQ(fs::path(*files.driveRoot(letter)), fs::path(root) / dir);
  }
  EXPECT_FALSE(files.driveRoot('H'));
}

// The imaging tool numbers disks in BIOS order and each disk's partitions
// from 1: 2:3 is disk 2's logical drive.
TEST_F(SecondDisk, TheImagingToolNumbersDiskAndPartition) {
  const MachineDir machine(root);
  writeWholeFile(root + "/disk1/part1/boot.ini", "[boot loader]\r\n");
  HostFileSystem files;
  Trace trace;
  ScriptedUser user;
  std::map<std::string, std::string> env;
  auto run = [&](const std::string& line) {
    DosMachine dos(machine, files, trace, user, root);
    std::string output;
    std::vector<std::string> args;
    std::istringstream words(line);
    for (std::string word; words >> word;) args.push_back(word);
    ProgramContext ctx{files, env, output, line, args, ""};
    return runGhost(dos, ctx);
  };
  EXPECT_EQ(run("-clone,mode=pdump,src=1:1,dst=2:3\\SysBak.gho -z9 -sure -fx"), 0);
  EXPECT_TRUE(fs::is_regular_file(root + "/disk2/part3/SysBak.gho"));
  EXPECT_EQ(run("-clone,mode=pdump,src=2:3,dst=1:1\\Disk2.gho -sure -fx"), 0);
  EXPECT_TRUE(fs::is_regular_file(root + "/disk1/part1/Disk2.gho"));
  EXPECT_EQ(run("-clone,mode=pdump,src=1:1,dst=3:1\\x.gho -sure"), 1);
  EXPECT_TRUE(trace.contains(TraceKind::kScreen, "Invalid destination disk 3"));
  EXPECT_EQ(run("-clone,mode=pdump,src=1:1,dst=2:4\\x.gho -sure"), 1);
  EXPECT_TRUE(trace.contains(TraceKind::kScreen, "Invalid destination partition 2:4"));
  EXPECT_EQ(run("-clone,mode=pdump,src=2:1,dst=2:1\\x.gho -sure"), 1);
  EXPECT_TRUE(
      trace.contains(TraceKind::kScreen, "cannot be written to the partition being imaged"));
}

// HDPMI32 started without -r stays only until its next client ends; the
// file-system driver is that client, so unloading the driver takes the host
// with it, and the driver cannot be loaded again before the host is.
TEST_F(SecondDisk, TheDriverComesBackOnlyAfterItsDpmiHost) {
  const MachineDir machine(root);
  HostFileSystem files;
  Trace trace;
  ScriptedUser user;
  std::map<std::string, std::string> env;
  DosMachine dos(machine, files, trace, user, root);
  auto run = [&](int (*program)(DosMachine&, ProgramContext&), const std::string& line) {
    std::string output;
    std::vector<std::string> args;
    std::istringstream words(line);
    for (std::string word; words >> word;) args.push_back(word);
    ProgramContext ctx{files, env, output, line, args, ""};
    return program(dos, ctx);
  };
  ASSERT_EQ(run(runHdpmi32, ""), 0);
  ASSERT_EQ(run(runNdos, "-lfn -mountall"), 0);
  ASSERT_EQ(run(runXmsman, "-c"), 0);
  EXPECT_EQ(run(runNdos, "-lfn -mountall"), 1);
  EXPECT_TRUE(trace.contains(TraceKind::kStage, "no DPMI host resident"));
  EXPECT_EQ(run(runHdpmi32, ""), 0);
  EXPECT_EQ(run(runNdos, "-lfn -mountall"), 0);
}

// Microsoft documents boot.ini's timeout only as 0 to 999 seconds or -1;
// for a missing or non-numeric value, or one outside that range, the
// simulation refuses the machine, with the same screen on every run.
TEST(BootIniTimeout, MissingNotANumberOrOutOfRangeIsRefused) {
  for (const char* line :
       {"", "timeout=\r\n", "timeout=five\r\n", "timeout=5s\r\n", "timeout=-5\r\n",
        "timeout=-2\r\n", "timeout=1000\r\n", "timeout=4294967296\r\n"}) {
    SCOPED_TRACE(line);
    MachineFixture machine("F");
    machine.write(1, "\\boot.ini",
                  std::string("[boot loader]\r\n") + line +
                      "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
                      "[operating systems]\r\n"
                      "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP\"\r\n");
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
      machine.trace = Trace();
      const RunResult result = machine.boot(true);
      EXPECT_EQ(result.outcome, RunOutcome::kBootStopped);
      EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "the simulation refuses this machine"));
      EXPECT_FALSE(machine.trace.contains(TraceKind::kScreen, "Seconds until"));
      runs.push_back(traceText(machine.trace));
    }
    EXPECT_EQ(runs[0], runs[1]);
  }
}

}  // namespace
}  // namespace sim::testing

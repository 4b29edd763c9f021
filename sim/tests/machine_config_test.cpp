// machine.conf and new machine directories.
#include "machine/machine_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "dos/dos.h"
#include "dos/dos_attributes.h"
#include "host/host_files.h"
#include "machine/cdrom_files.h"
#include "machine_fixture.h"
#include "sized_mount.h"

namespace sim::testing {
namespace {

TEST(MachineConfig, ReadsTheSharedFormat) {
  const MachineConfig config = parseMachineConfig(
      "# the example\nC fixed disk1/part1 FAT32\nD fixed disk1/part2 NTFS   # data\n\nE cdrom "
      "cdrom1\nF fixed disk1/part3 FAT32\n");
  ASSERT_EQ(config.drives.size(), 4u);
  EXPECT_EQ(config.drives[2].kind, DriveKind::kCdrom);
  const auto partitions = config.partitions();
  ASSERT_EQ(partitions.size(), 3u);
  EXPECT_EQ(partitions[1].letter, 'D');
  EXPECT_EQ(partitions[1].format, PartitionFormat::kNtfs);
  EXPECT_EQ(partitions[2].letter, 'F');
  EXPECT_EQ(parseMachineConfig(formatMachineConfig(config)).drives.size(), 4u);
  EXPECT_FALSE(config.driverUnloadRefused);
}

TEST(MachineConfig, ThreePrimaryPartitionsAndAnyNumberOfLogicalDrives) {
  std::string text =
      "C fixed disk1/part1 FAT32\nD fixed disk1/part2 NTFS\nE fixed disk1/part3 FAT32\n";
  for (int partition = 4; partition <= 9; ++partition) {
    text += std::string(1, static_cast<char>('C' + partition - 1)) + " fixed disk1/part" +
            std::to_string(partition) + " FAT32 logical\n";
  }
  const MachineConfig config = parseMachineConfig(text);
  EXPECT_FALSE(config.partitions()[2].logical);
  EXPECT_TRUE(config.partitions()[3].logical);
  EXPECT_TRUE(parseMachineConfig(formatMachineConfig(config)).partitions()[8].logical);
}

TEST(MachineConfig, APartitionOfASetSize) {
  const MachineConfig config = parseMachineConfig(
      "C fixed disk1/part1 NTFS\nD fixed disk1/part2 FAT32 size=64M\n"
      "E fixed disk1/part3 FAT32 size=1536k logical\nF fixed disk1/part4 NTFS logical size=2G\n");
  EXPECT_EQ(config.partitions()[0].sizeBytes, 0u);
  EXPECT_EQ(config.partitions()[1].sizeBytes, 64u << 20);
  EXPECT_EQ(config.partitions()[2].sizeBytes, 1536u << 10);
  EXPECT_TRUE(config.partitions()[2].logical);
  EXPECT_EQ(config.partitions()[3].sizeBytes, std::uint64_t{2} << 30);
  const std::string written = formatMachineConfig(config);
  EXPECT_NE(written.find("disk1/part2 FAT32 size=64M\n"), std::string::npos) << written;
  EXPECT_NE(written.find("disk1/part3 FAT32 logical size=1536K\n"), std::string::npos) << written;
  EXPECT_EQ(parseMachineConfig(written).partitions()[3].sizeBytes, std::uint64_t{2} << 30);
  EXPECT_EQ(sizeText(1000), "1000");
  for (const char* bad : {"", "0", "0M", "M", "12X", "1.5M", "64MB", "-1", "9999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseSize(bad));
  }
}

TEST(MachineConfig, TheActivePartitionIsTheSystemAndASecondDisk) {
  const MachineConfig plain =
      parseMachineConfig("D fixed disk1/part1 FAT32\nC fixed disk1/part2 NTFS\n");
  EXPECT_EQ(plain.system().partition, 1);
  const MachineConfig config = parseMachineConfig(
      "D fixed disk1/part1 FAT32\nC fixed disk1/part2 NTFS active\nE fixed disk2/part1 NTFS "
      "active\n"
      "F fixed disk2/part2 FAT32 logical size=8M\n");
  EXPECT_EQ(config.system().letter, 'C');
  EXPECT_EQ(config.system().partition, 2);
  EXPECT_EQ(config.disks(), 2);
  ASSERT_EQ(config.partitions(2).size(), 2u);
  EXPECT_EQ(config.partition(2, 1)->letter, 'E');
  EXPECT_EQ(config.partition(1)->letter, 'D');
  const MachineConfig again = parseMachineConfig(formatMachineConfig(config));
  EXPECT_TRUE(again.partition(1, 2)->active);
  EXPECT_TRUE(again.partition(2, 1)->active);
  EXPECT_TRUE(parseMachineConfig(
                  formatMachineConfig(parseMachineConfig("C fixed disk1/part1 NTFS compressed\n")))
                  .system()
                  .compressed);
  EXPECT_TRUE(again.partition(2, 2)->logical);
}

TEST(MachineConfig, KeepsWhetherTheDriverRefusesToUnload) {
  const MachineConfig config = parseMachineConfig(
      "C fixed disk1/part1 NTFS\ndriver-unload refused  # XMSMAN -c: Access denied!\n");
  EXPECT_TRUE(config.driverUnloadRefused);
  EXPECT_EQ(config.drives.size(), 1u);
  EXPECT_TRUE(parseMachineConfig(formatMachineConfig(config)).driverUnloadRefused);
  EXPECT_FALSE(
      parseMachineConfig("C fixed disk1/part1 NTFS\ndriver-unload allowed\n").driverUnloadRefused);
}

TEST(MachineConfig, KeepsWhetherTheDriverReadsCompressedFiles) {
  const MachineConfig config =
      parseMachineConfig("C fixed disk1/part1 NTFS\ncompressed-files unreadable\n");
  EXPECT_TRUE(config.compressedFilesUnreadable);
  EXPECT_FALSE(config.driverUnloadRefused);
  EXPECT_TRUE(parseMachineConfig(formatMachineConfig(config)).compressedFilesUnreadable);
  EXPECT_FALSE(parseMachineConfig("C fixed disk1/part1 NTFS\ncompressed-files readable\n")
                   .compressedFilesUnreadable);
}

TEST(MachineConfig, KeepsTheDosClocksOffset) {
  const struct {
    const char* text;
    std::int64_t seconds;
    const char* written;
  } cases[] = {
      {"-1h", -3600, "-1h"}, {"+30m", 1800, "+30m"}, {"90s", 90, "+90s"}, {"-3600", -3600, "-1h"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const MachineConfig config =
        parseMachineConfig(std::string("C fixed disk1/part1 FAT32\ndos-clock-offset ") + c.text);
    EXPECT_EQ(config.dosClockOffsetSeconds, c.seconds);
    EXPECT_NE(formatMachineConfig(config).find(std::string("dos-clock-offset ") + c.written),
              std::string::npos);
    EXPECT_EQ(parseMachineConfig(formatMachineConfig(config)).dosClockOffsetSeconds, c.seconds);
  }
}

TEST(MachineConfig, KeepsTheImagingToolsSpanSize) {
  const MachineConfig config = parseMachineConfig("C fixed disk1/part1 NTFS\nspan-size 64K\n");
  EXPECT_EQ(config.spanSizeBytes, 64u * 1024);
  EXPECT_EQ(parseMachineConfig(formatMachineConfig(config)).spanSizeBytes, 64u * 1024);
  EXPECT_EQ(parseMachineConfig("C fixed disk1/part1 NTFS\n").spanSizeBytes, 0u);
}

TEST(MachineConfig, RejectsWhatCannotBeAMachine) {
  for (const char* text : {
           "C fixed disk1/part1\n",                                  // no file system
           "C fixed disk1/part1 FAT16\n",                            // not one of ours
           "C fixed part1 FAT32\n",                                  // not a partition directory
           "C fixed disk1/part1 FAT32\nC cdrom cdrom1\n",            // letter twice
           "C fixed disk1/part1 FAT32\nD fixed disk1/part1 NTFS\n",  // partition twice
           "C fixed disk1/part1 FAT32\nD cdrom ../outside\n",        // leaves the machine
           "D fixed disk1/part2 FAT32\n",                            // no partition 1
           "B fixed disk1/part1 FAT32\n",                            // not C..Z
           "C fixed disk1/part1 FAT32\ndriver-unload maybe\n",       // refused or allowed
           "C fixed disk1/part1 FAT32\ncompressed-files slow\n",     // unreadable or readable
           "C fixed disk1/part1 FAT32\nspan-size large\n",           // a size
           "C fixed disk1/part1 FAT32\nspan-size 0\n",
           "C fixed disk1/part1 FAT32\ndos-clock-offset 1d\n",  // s, m or h
           "C fixed disk1/part1 FAT32\ndos-clock-offset\n",
           "C fixed disk1/part1 FAT32 extended\n",  // primary or logical
           "C fixed disk1/part1 FAT32 logical\n",   // the system is primary
           "C fixed disk1/part1 FAT32\nD cdrom cdrom1 logical\n",
           // a logical drive before a primary partition
           "C fixed disk1/part1 FAT32\nD fixed disk1/part2 FAT32 logical\nE fixed disk1/part3 "
           "FAT32\n",
           // five primary partitions; four beside logical drives
           "C fixed disk1/part1 FAT32\nD fixed disk1/part2 FAT32\nE fixed disk1/part3 FAT32\n"
           "F fixed disk1/part4 FAT32\nG fixed disk1/part5 FAT32\n",
           "C fixed disk1/part1 FAT32\nD fixed disk1/part2 FAT32\nE fixed disk1/part3 FAT32\n"
           "F fixed disk1/part4 FAT32\nG fixed disk1/part5 FAT32 logical\n",
           "C fixed disk1/part1 FAT32\ndriver-unload\n",
           "C fixed disk1/part1 FAT32 size=64\nD fixed disk1/part2 FAT32 size=0\n",
           "C fixed disk1/part1 FAT32 size=64M size=1M\n",  // one size
           "C fixed disk1/part1 FAT32 logical logical\n",
           "C fixed disk1/part1 FAT32\nD cdrom cdrom1 size=64M\n",  // a drive, not a partition
           // two active partitions on a disk; an active logical drive
           "C fixed disk1/part1 FAT32 active\nD fixed disk1/part2 FAT32 active\n",
           "C fixed disk1/part1 FAT32\nD fixed disk1/part2 FAT32 logical active\n",
           // disks in BIOS order without gaps, numbered from 1
           "C fixed disk1/part1 FAT32\nD fixed disk3/part1 FAT32\n",
           "C fixed disk1/part1 FAT32\nD fixed disk0/part1 FAT32\n",
           "C fixed disk1/part1 FAT32\nD fixed disk2/part0 FAT32\n", "C fixed disk2/part1 FAT32\n",
           "C fixed disk1/part1 FAT32\nD fixed disk2/part1 FAT32\nE fixed disk2/part1 NTFS\n",
           "C fixed disk1/part1 FAT32 compressed\n",  // only NTFS compresses
       }) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseMachineConfig(text), std::runtime_error);
  }
}

TEST(MachineCreate, LettersInOrderAndAWindowsPartitionOne) {
  MachineFixture machine("FNcF");
  const auto& drives = machine.machine().config().drives;
  ASSERT_EQ(drives.size(), 4u);
  EXPECT_EQ(drives[2].letter, 'E');
  EXPECT_EQ(drives[2].dir, "cdrom1");
  EXPECT_EQ(drives[3].dir, "disk1/part3");
  EXPECT_EQ(machine.attributes(1, "\\boot.ini"), kReadOnly | kHidden | kSystem);
  EXPECT_TRUE(machine.exists(1, "\\WINDOWS"));
  EXPECT_TRUE(std::filesystem::is_directory(machine.machine().stateDir()));
}

// What is put on a CD-ROM drive is read-only, as a disc gives it; a file on
// a partition, or in a folder beside the drive's whose name merely starts
// the same, is left as it is.
TEST(MachineCreate, FilesPutOnTheCdromAreReadOnly) {
  MachineFixture machine("FFc");
  const std::string root = machine.machine().root();
  const std::string onCd = root + "/cdrom1/SysBak.gho";
  const std::string hiddenOnCd = root + "/cdrom1/Sub/Hidden.txt";
  const std::string beside = root + "/cdrom1x/Other.gho";
  machine.write(2, "\\Data.gho", "image");
  std::filesystem::create_directories(root + "/cdrom1/Sub");
  std::filesystem::create_directories(root + "/cdrom1x");
  for (const std::string& path : {onCd, hiddenOnCd, beside}) writeWholeFile(path, "image");
  ASSERT_TRUE(writeHostAttributes(hiddenOnCd, kHidden));

  EXPECT_TRUE(pressOntoCdrom(machine.machine(), onCd));
  EXPECT_TRUE(pressOntoCdrom(machine.machine(), hiddenOnCd));
  EXPECT_FALSE(pressOntoCdrom(machine.machine(), beside));
  EXPECT_FALSE(pressOntoCdrom(machine.machine(), machine.hostPath(2, "\\Data.gho")));

  EXPECT_EQ(*readHostAttributes(onCd) & (kReadOnly | kHidden | kSystem), kReadOnly);
  EXPECT_EQ(*readHostAttributes(hiddenOnCd) & (kReadOnly | kHidden | kSystem), kReadOnly | kHidden);
  EXPECT_EQ(*readHostAttributes(beside) & kReadOnly, 0u);
  EXPECT_EQ(machine.attributes(2, "\\Data.gho"), 0u);
  EXPECT_EQ(cdromHolding(machine.machine(), onCd)->letter, 'E');
}

// Windows on partition 2 behind an OEM partition: the active partition gets
// C: and the Windows layout; a second disk numbers its partitions anew.
TEST(MachineCreate, TheActivePartitionIsCAndASecondDiskCountsItsOwn) {
  CreateOptions options;
  options.drives = drivesFrom("FNcF");
  options.drives[1].active = true;
  options.drives[3].disk = 2;
  MachineFixture machine(options);
  const MachineConfig& config = machine.machine().config();
  EXPECT_EQ(config.partition(1, 2)->letter, 'C');
  EXPECT_EQ(config.partition(1, 1)->letter, 'D');
  EXPECT_EQ(config.partition(2, 1)->letter, 'F');
  EXPECT_EQ(config.partition(2, 1)->dir, "disk2/part1");
  EXPECT_TRUE(machine.exists(2, "\\WINDOWS"));
  EXPECT_FALSE(machine.exists(1, "\\boot.ini"));
}

// A partition of a set size that is not mounted as one would never fill;
// the trace says so rather than let a full-disk case pass on a large disk.
TEST(MachineCreate, ASetSizeIsKeptAndAFolderNotOfThatSizeIsReported) {
  CreateOptions options;
  options.drives = drivesFrom("NF");
  options.drives[1].sizeBytes = 4u << 20;
  MachineFixture machine(options);
  EXPECT_EQ(machine.machine().config().partitions()[1].sizeBytes, 4u << 20);
  const std::string warning = "partition 2 is to hold 4M, but its folder is no file system";
  machine.boot();
  EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, warning));

  SizedMount sized(machine.partitionDir(2), 4u << 20);
  machine.trace = Trace();
  machine.boot();
  EXPECT_FALSE(machine.trace.contains(TraceKind::kStage, warning));
  EXPECT_TRUE(machine.trace.contains(TraceKind::kEnd, "Windows starts"));
}

}  // namespace
}  // namespace sim::testing

// The machine directory: machine.conf names each drive with its Windows
// letter, kind and host directory; fixed drives are partitions of a hard
// disk ("disk1/part3": partition 3 of disk 1), the disks numbered in BIOS
// order (disk 1 is the one the BIOS boots, 80h; disk 2 is 81h). After a
// fixed drive's file system come its marks, in any order: "logical" (a
// logical drive in the extended partition; the others are primary),
// "active" (the partition table's boot flag: the NT loader's partition,
// and C: to Windows; without one on disk 1 its partition 1 is taken),
// "size=64M" (a set size: the cycle driver mounts a file system of that
// size on its folder, so a full disk is a real one to Wine and to the
// imaging stand-in alike), "compressed" (NTFS only: "Compress drive" is
// set, its files are stored compressed; compressed_mark.h). A line "driver-unload refused" makes
// XMSMAN -c answer "Access denied!" and leave the file-system driver loaded;
// a line "compressed-files unreadable" makes the file-system driver fail on
// every NTFS file that carries the compressed mark of its own; a line
// "span-size 64K" makes the imaging stand-in split an image into span files
// of that size (image_spans.h); a line "dos-clock-offset -1h" sets DOS's
// clock that far from Windows' time (FAT keeps local times, so what DOS
// writes on a FAT partition carries that error into Windows).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class DriveKind { kFixed, kCdrom, kRemovable };
enum class PartitionFormat { kNone, kFat32, kNtfs };

struct DriveEntry {
  char letter = 'C';  // the Windows letter
  DriveKind kind = DriveKind::kFixed;
  std::string dir;  // relative to the machine directory
  PartitionFormat format = PartitionFormat::kNone;
  int disk = 0;                 // 1.. for fixed drives (from "diskD/partN"), 0 otherwise
  int partition = 0;            // 1.. for fixed drives, 0 otherwise
  bool logical = false;         // a logical drive in the extended partition
  bool active = false;          // the partition table's boot flag
  bool compressed = false;      // NTFS with "Compress drive" set
  std::uint64_t sizeBytes = 0;  // a set size; 0: as large as its host folder's file system
};

// "partition 2" on disk 1, "disk 2 partition 1" on another disk.
std::string describePartition(const DriveEntry& partition);

struct MachineConfig {
  std::vector<DriveEntry> drives;
  bool driverUnloadRefused = false;
  bool compressedFilesUnreadable = false;  // the NTFS driver cannot read a marked file
  std::uint64_t spanSizeBytes = 0;         // the imaging tool's span size; 0: no spans
  std::int64_t dosClockOffsetSeconds = 0;  // DOS's clock less Windows' time

  // Fixed drives ordered by disk, then partition number.
  std::vector<DriveEntry> partitions() const;
  // Those of one disk.
  std::vector<DriveEntry> partitions(int disk) const;
  // Partition `number` of disk 1, or of `disk`.
  std::optional<DriveEntry> partition(int number) const { return partition(1, number); }
  std::optional<DriveEntry> partition(int disk, int number) const;
  // The partition the BIOS boots: disk 1's active one, else its partition 1.
  DriveEntry system() const;
  // How many hard disks: the highest disk number.
  int disks() const;
};

// Throws std::runtime_error naming the line at fault, or the partition
// table a disk cannot have: the active partition is primary and there is
// one at most, logical drives are numbered after every primary partition,
// and the table holds at most four primary partitions, three beside an
// extended one. Disk 1 has a partition 1; disks are numbered without gaps.
MachineConfig parseMachineConfig(const std::string& text);
// The partition-table rules alone; throws std::runtime_error.
void checkPartitionTable(const MachineConfig& config);
std::string formatMachineConfig(const MachineConfig& config);

// "64M" -> 64 MiB: a number of bytes with an optional K, M or G (powers of
// 1024, as tmpfs reads them); nothing for anything else or zero.
std::optional<std::uint64_t> parseSize(const std::string& text);
// The shortest form parseSize reads back: 67108864 -> "64M".
std::string sizeText(std::uint64_t bytes);

// "-1h", "+30m", "90s", "0" -> seconds; nothing for anything else.
std::optional<std::int64_t> parseClockOffset(const std::string& text);
// The shortest form parseClockOffset reads back: -3600 -> "-1h".
std::string clockOffsetText(std::int64_t seconds);

const char* formatName(PartitionFormat format);
const char* kindName(DriveKind kind);

class MachineDir {
 public:
  explicit MachineDir(std::string root);  // reads root/machine.conf

  const std::string& root() const { return root_; }
  const MachineConfig& config() const { return config_; }
  std::string hostDir(const DriveEntry& drive) const;
  // Host directory of partition `number` of disk 1 (or of `disk`); empty
  // when there is none.
  std::string partitionDir(int number) const { return partitionDir(1, number); }
  std::string partitionDir(int disk, int number) const;
  // Host directory of the partition the BIOS boots (MachineConfig::system).
  std::string systemDir() const { return hostDir(config_.system()); }
  // The simulator's own state, never inside a drive.
  std::string stateDir() const;

 private:
  std::string root_;
  MachineConfig config_;
};

}  // namespace sim

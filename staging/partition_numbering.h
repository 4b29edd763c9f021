// Which partition of which disk the imaging tool must be told for a drive
// letter. The tool numbers the partitions it shows on a disk, and hides
// some; NT numbers primary partitions in table order, then logical drives,
// and gives that number with each volume. The two agree only where NT's
// numbers follow the partitions' order on the disk and every partition
// before the image's is a FAT or NTFS partition that is not hidden. Pure
// rules over facts the caller gathers (DriveFacts), so they are tested
// natively with any layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/volumes.h"

namespace pellucor {

// What the rules read about the machine, asked only as far as a rule needs.
class DriveFacts {
 public:
  virtual ~DriveFacts() = default;
  virtual std::int32_t driveType(char letter) const = 0;
  virtual std::optional<VolumeDeviceNumber> volumeNumber(char letter) const = 0;
  virtual std::optional<DiskLayout> diskLayout(std::uint32_t deviceNumber) const = 0;
  // The number of disk extents the volume answers with
  // (IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS); nothing when it cannot say.
  virtual std::optional<std::uint32_t> volumeExtentCount(char) const { return std::nullopt; }
};

// Whether the volume lies on a dynamic disk, whose volumes the imaging tool
// does not number as partitions: it answers no device number but does name
// its disk extents (a dynamic volume may span disks), or its disk's table
// holds the partition of type 0x42 that dynamic disks keep their database in.
bool isOnDynamicDisk(char letter, const DriveFacts& facts);

// A volume's number when it names a partition of a hard disk: not a CD-ROM
// (partition 0xFFFFFFFF), not a network drive (partition 0).
std::optional<VolumeDeviceNumber> diskPartitionOf(char letter, const DriveFacts& facts);

// Why the image's partition cannot be named in the scripts.
enum class PartitionProblem {
  NotOnImagingDrive,  // no fixed drive from D: to Z: holds the image
  OnAnotherDisk,      // the scripts name disk 1, the system's, for both
  NotCountable,       // partitions before it that the tool may count otherwise
  CountUntrusted,     // no number, and a letter before it has none either
};

struct ImagePartition {
  std::optional<std::int32_t> number;  // the tool's partition number
  PartitionProblem problem = PartitionProblem::NotOnImagingDrive;
  char letter = 0;  // the image's drive letter, or the one the problem lies with
};

// The partition number the scripts give the image at `imagePath` (rooted
// on a drive, "D:\..."), the system being on `systemLetter`:
// - the image's volume number where the system gives it, on the system's
//   disk, and, where that disk's layout can be read, only when NT's
//   numbers follow the order on the disk up to it and every partition
//   before it is a FAT or NTFS partition that is not hidden;
// - without it, the count of letters from D: (D: is 2), but only when every
//   letter before the image's is a fixed partition whose number is known.
ImagePartition imagePartitionOf(const std::string& imagePath, char systemLetter,
                                const DriveFacts& facts);

// Whether the system drive is partition 1 of its disk, the only partition
// the boot chain and the scripts' source can name, and, where the disk's
// table can be read, also the first partition on the disk. True when the
// system cannot say: the rule then has nothing to judge by.
bool systemIsFirstPartition(char systemLetter, const DriveFacts& facts);

// MBR types of the partitions the imaging tool shows and counts: FAT12,
// FAT16, FAT32 and NTFS, not their hidden variants.
bool isVisibleFatOrNtfs(std::uint8_t mbrType);

}  // namespace pellucor

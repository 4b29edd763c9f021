#include "staging/partition_numbering.h"

#include "platform/ascii_case.h"

namespace pellucor {
namespace {

constexpr char kFirstImagingLetter = 'D';
constexpr char kLastImagingLetter = 'Z';
constexpr std::int32_t kPartitionOfFirstImagingLetter = 2;
constexpr std::uint32_t kNoPartition = 0xFFFFFFFF;

ImagePartition refused(PartitionProblem problem, char letter) {
  ImagePartition result;
  result.problem = problem;
  result.letter = letter;
  return result;
}

ImagePartition numbered(std::int32_t number, char letter) {
  ImagePartition result;
  result.number = number;
  result.letter = letter;
  return result;
}

// Whether the tool's count reaches `partition` with NT's number: up to it,
// the partitions in their order on the disk carry NT's numbers 1, 2, ...,
// and each before it is one the tool shows. A table holds a few dozen
// entries at most, so each one's place is counted rather than sorted.
bool countableUpTo(const DiskLayout& layout, std::uint32_t partition) {
  const auto placeOnDisk = [&layout](const LayoutPartition& entry) {
    std::uint32_t before = 0;
    for (const auto& other : layout) {
      if (other.partitionNumber != 0 && other.startingOffset < entry.startingOffset) ++before;
    }
    return before + 1;
  };
  bool listed = false;
  for (const auto& entry : layout) {
    if (entry.partitionNumber == 0) continue;
    const std::uint32_t place = placeOnDisk(entry);
    if (entry.partitionNumber == partition) {
      if (place != partition) return false;
      listed = true;
    }
  }
  if (!listed) return false;  // the disk does not list the volume's partition
  for (const auto& entry : layout) {
    if (entry.partitionNumber == 0 || placeOnDisk(entry) >= partition) continue;
    if (entry.partitionNumber != placeOnDisk(entry)) return false;
    if (!entry.mbrType || !isVisibleFatOrNtfs(*entry.mbrType)) return false;
  }
  return true;
}

}  // namespace

bool isVisibleFatOrNtfs(std::uint8_t mbrType) {
  switch (mbrType) {
    case 0x01:  // FAT12
    case 0x04:  // FAT16 below 32 MB
    case 0x06:  // FAT16
    case 0x07:  // NTFS
    case 0x0B:  // FAT32
    case 0x0C:  // FAT32, LBA
    case 0x0E:  // FAT16, LBA
      return true;
    default:
      return false;
  }
}

std::optional<VolumeDeviceNumber> diskPartitionOf(char letter, const DriveFacts& facts) {
  const auto number = facts.volumeNumber(letter);
  if (!number || number->deviceType != kDeviceTypeDisk || number->partitionNumber == 0 ||
      number->partitionNumber == kNoPartition) {
    return std::nullopt;
  }
  return number;
}

ImagePartition imagePartitionOf(const std::string& imagePath, char systemLetter,
                                const DriveFacts& facts) {
  if (imagePath.size() < 3 || imagePath[1] != ':' || imagePath[2] != '\\') {
    return refused(PartitionProblem::NotOnImagingDrive, 0);
  }
  const char letter = upperAscii(imagePath[0]);
  if (letter < kFirstImagingLetter || letter > kLastImagingLetter ||
      facts.driveType(letter) != kDriveFixed) {
    return refused(PartitionProblem::NotOnImagingDrive, letter);
  }

  if (const auto image = diskPartitionOf(letter, facts)) {
    const auto system = diskPartitionOf(upperAscii(systemLetter), facts);
    if (system && system->deviceNumber != image->deviceNumber) {
      return refused(PartitionProblem::OnAnotherDisk, letter);
    }
    const auto layout = facts.diskLayout(image->deviceNumber);
    if (layout && !countableUpTo(*layout, image->partitionNumber)) {
      return refused(PartitionProblem::NotCountable, letter);
    }
    return numbered(static_cast<std::int32_t>(image->partitionNumber), letter);
  }

  // No number for the image's volume: the count of letters holds only when
  // each letter before it is a hard-disk partition the system numbers.
  for (char before = kFirstImagingLetter; before < letter; ++before) {
    if (facts.driveType(before) != kDriveFixed || !diskPartitionOf(before, facts)) {
      return refused(PartitionProblem::CountUntrusted, before);
    }
  }
  return numbered(kPartitionOfFirstImagingLetter + (letter - kFirstImagingLetter), letter);
}

bool isOnDynamicDisk(char letter, const DriveFacts& facts) {
  constexpr std::uint8_t kDynamicDiskDatabase = 0x42;
  const auto number = facts.volumeNumber(upperAscii(letter));
  if (!number) {
    const auto extents = facts.volumeExtentCount(upperAscii(letter));
    return extents && *extents > 0;
  }
  if (number->deviceType != kDeviceTypeDisk) return false;
  const auto layout = facts.diskLayout(number->deviceNumber);
  if (!layout) return false;
  for (const auto& partition : *layout) {
    if (partition.mbrType == kDynamicDiskDatabase) return true;
  }
  return false;
}

bool systemIsFirstPartition(char systemLetter, const DriveFacts& facts) {
  const auto system = diskPartitionOf(upperAscii(systemLetter), facts);
  if (!system) return true;
  if (system->partitionNumber != 1) return false;
  // NT numbers the table's first slot 1 wherever it lies; the imaging
  // tool's partition 1 is the first on the disk.
  const auto layout = facts.diskLayout(system->deviceNumber);
  return !layout || countableUpTo(*layout, 1);
}

}  // namespace pellucor

// Drive letters, the volumes behind them and the disks that hold them, as
// the system numbers them. No windows.h here: the plain answers are also
// what the pure partition rules read, natively in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pellucor {

// GetDriveTypeA's codes.
inline constexpr std::int32_t kDriveRemovable = 2;
inline constexpr std::int32_t kDriveFixed = 3;
inline constexpr std::int32_t kDriveRemote = 4;
inline constexpr std::int32_t kDriveCdRom = 5;
inline constexpr std::int32_t kDriveRamDisk = 6;

// FILE_DEVICE_DISK: the device type of a volume on a hard disk. A CD-ROM
// answers FILE_DEVICE_CD_ROM; Wine answers for a network drive too.
inline constexpr std::uint32_t kDeviceTypeDisk = 7;

// STORAGE_DEVICE_NUMBER of a volume: its disk (\\.\PhysicalDriveN) and its
// partition, numbered by NT as boot.ini's ARC paths number them.
struct VolumeDeviceNumber {
  std::uint32_t deviceType = 0;
  std::uint32_t deviceNumber = 0;
  std::uint32_t partitionNumber = 0;
};

// One entry of a disk's partition table as the system lists it. Number 0
// is an unused slot or an extended partition's container. The type is the
// MBR partition type; a disk with another partition style has none.
struct LayoutPartition {
  std::uint64_t startingOffset = 0;
  std::uint32_t partitionNumber = 0;
  std::optional<std::uint8_t> mbrType;
};
using DiskLayout = std::vector<LayoutPartition>;

// GetDriveTypeA of "X:\".
std::int32_t driveTypeOf(char letter);

// IOCTL_STORAGE_GET_DEVICE_NUMBER on \\.\X:; nothing when the volume cannot
// be opened or does not answer. A volume that cannot say is a fact the
// caller judges, not an error.
std::optional<VolumeDeviceNumber> volumeDeviceNumber(char letter);

// IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS on \\.\X:, opened with no access
// rights (the code is FILE_ANY_ACCESS): how many disk extents the volume
// has; nothing when it cannot be opened or does not answer.
std::optional<std::uint32_t> volumeDiskExtentCount(char letter);

// IOCTL_DISK_GET_DRIVE_LAYOUT_EX on \\.\PhysicalDriveN, opened with no
// access rights (the code is FILE_ANY_ACCESS), or the older
// IOCTL_DISK_GET_DRIVE_LAYOUT through a handle of its own with read access
// where that is not known; nothing when neither answers. The caller then
// judges without the table, as it always could.
std::optional<DiskLayout> diskLayout(std::uint32_t deviceNumber);

// One open of a device with `access` (CreateFile's desired access) and one
// query of it with a control code: its answer, or nothing. The seam through
// which the layout's opens and codes are tested.
using DeviceQuery = std::function<std::optional<std::vector<unsigned char>>(
    const std::string& device, std::uint32_t access, std::uint32_t controlCode)>;
std::optional<std::vector<unsigned char>> queryDevice(const std::string& device,
                                                      std::uint32_t access,
                                                      std::uint32_t controlCode);
std::optional<DiskLayout> diskLayout(std::uint32_t deviceNumber, const DeviceQuery& query);
std::optional<std::uint32_t> volumeDiskExtentCount(char letter, const DeviceQuery& query);

}  // namespace pellucor

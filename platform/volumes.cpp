#include "platform/volumes.h"

#include <cstring>

// winioctl.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <winioctl.h>
// clang-format on

#include <string>

#include "platform/unique_handle.h"

namespace pellucor {
namespace {

// A device opened for queries only: no sharing is taken from anyone.
UniqueFileHandle openDevice(const std::string& name, DWORD access) {
  return UniqueFileHandle(CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
}

// The answer of a query whose size is not known in advance: the buffer
// grows while the device says it is too small.
std::optional<std::vector<unsigned char>> queryGrowing(HANDLE device, DWORD code) {
  std::vector<unsigned char> buffer(4096);
  for (int attempt = 0; attempt < 6; ++attempt) {
    DWORD returned = 0;
    if (DeviceIoControl(device, code, nullptr, 0, buffer.data(), static_cast<DWORD>(buffer.size()),
                        &returned, nullptr)) {
      buffer.resize(returned);
      return buffer;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) return std::nullopt;
    buffer.resize(buffer.size() * 4);
  }
  return std::nullopt;
}

std::optional<DiskLayout> layoutEx(const std::optional<std::vector<unsigned char>>& bytes) {
  if (!bytes || bytes->size() < offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry)) {
    return std::nullopt;
  }
  const auto* info = reinterpret_cast<const DRIVE_LAYOUT_INFORMATION_EX*>(bytes->data());
  const std::size_t room = (bytes->size() - offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry)) /
                           sizeof(PARTITION_INFORMATION_EX);
  DiskLayout layout;
  for (DWORD i = 0; i < info->PartitionCount && i < room; ++i) {
    const PARTITION_INFORMATION_EX& entry = info->PartitionEntry[i];
    LayoutPartition partition;
    partition.startingOffset = static_cast<std::uint64_t>(entry.StartingOffset.QuadPart);
    partition.partitionNumber = entry.PartitionNumber;
    if (entry.PartitionStyle == PARTITION_STYLE_MBR) partition.mbrType = entry.Mbr.PartitionType;
    layout.push_back(partition);
  }
  return layout;
}

std::optional<DiskLayout> layoutOfOldSystems(
    const std::optional<std::vector<unsigned char>>& bytes) {
  if (!bytes || bytes->size() < offsetof(DRIVE_LAYOUT_INFORMATION, PartitionEntry)) {
    return std::nullopt;
  }
  const auto* info = reinterpret_cast<const DRIVE_LAYOUT_INFORMATION*>(bytes->data());
  const std::size_t room = (bytes->size() - offsetof(DRIVE_LAYOUT_INFORMATION, PartitionEntry)) /
                           sizeof(PARTITION_INFORMATION);
  DiskLayout layout;
  for (DWORD i = 0; i < info->PartitionCount && i < room; ++i) {
    const PARTITION_INFORMATION& entry = info->PartitionEntry[i];
    layout.push_back({static_cast<std::uint64_t>(entry.StartingOffset.QuadPart),
                      entry.PartitionNumber, entry.PartitionType});
  }
  return layout;
}

}  // namespace

std::int32_t driveTypeOf(char letter) {
  const std::string root = std::string(1, letter) + ":\\";
  return static_cast<std::int32_t>(GetDriveTypeA(root.c_str()));
}

std::optional<VolumeDeviceNumber> volumeDeviceNumber(char letter) {
  // No access rights are needed to ask a volume for its number.
  const UniqueFileHandle volume = openDevice("\\\\.\\" + std::string(1, letter) + ":", 0);
  if (!volume) return std::nullopt;
  STORAGE_DEVICE_NUMBER number{};
  DWORD returned = 0;
  if (!DeviceIoControl(volume.get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                       sizeof number, &returned, nullptr) ||
      returned < sizeof number) {
    return std::nullopt;
  }
  return VolumeDeviceNumber{number.DeviceType, number.DeviceNumber, number.PartitionNumber};
}

std::optional<std::vector<unsigned char>> queryDevice(const std::string& device,
                                                      std::uint32_t access,
                                                      std::uint32_t controlCode) {
  const UniqueFileHandle handle = openDevice(device, access);
  if (!handle) return std::nullopt;
  return queryGrowing(handle.get(), controlCode);
}

std::optional<DiskLayout> diskLayout(std::uint32_t deviceNumber) {
  return diskLayout(deviceNumber, queryDevice);
}

std::optional<std::uint32_t> volumeDiskExtentCount(char letter, const DeviceQuery& query) {
  const auto answer =
      query("\\\\.\\" + std::string(1, letter) + ":", 0, IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS);
  if (!answer || answer->size() < sizeof(DWORD)) return std::nullopt;
  DWORD count = 0;
  std::memcpy(&count, answer->data(), sizeof count);
  return count;
}

std::optional<std::uint32_t> volumeDiskExtentCount(char letter) {
  return volumeDiskExtentCount(letter, queryDevice);
}

std::optional<DiskLayout> diskLayout(std::uint32_t deviceNumber, const DeviceQuery& query) {
  const std::string disk = "\\\\.\\PhysicalDrive" + std::to_string(deviceNumber);
  // Each control code with the least access it needs: the _EX layout is
  // FILE_ANY_ACCESS, so a handle without rights asks it where a read handle
  // would be refused; the older code is FILE_READ_ACCESS.
  if (auto layout = layoutEx(query(disk, 0, IOCTL_DISK_GET_DRIVE_LAYOUT_EX))) return layout;
  return layoutOfOldSystems(query(disk, GENERIC_READ, IOCTL_DISK_GET_DRIVE_LAYOUT));
}

}  // namespace pellucor

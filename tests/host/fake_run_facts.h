// A machine described by tables, for the partition and acceptance rules:
// each drive letter with its type and, where the system gives one, its
// volume number; each disk with its partition table where it can be read.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "staging/run_acceptance.h"

namespace pellucor::test {

struct FakeDrive {
  std::int32_t type = kDriveFixed;
  std::optional<VolumeDeviceNumber> number;
  std::optional<std::uint32_t> extents;  // IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS
};

// A hard-disk volume: disk `disk`, NT's partition `partition`.
inline FakeDrive diskVolume(std::uint32_t disk, std::uint32_t partition) {
  return {kDriveFixed, VolumeDeviceNumber{kDeviceTypeDisk, disk, partition}, std::nullopt};
}
// A fixed drive whose number the system does not give.
inline FakeDrive unnumberedFixed() { return {kDriveFixed, std::nullopt, std::nullopt}; }
// A CD-ROM answers FILE_DEVICE_CD_ROM with no partition.
inline FakeDrive cdRom(std::uint32_t device = 0) {
  return {kDriveCdRom, VolumeDeviceNumber{2, device, 0xFFFFFFFF}, std::nullopt};
}
// Wine answers for a network drive with device 1, partition 0.
inline FakeDrive networkDrive() {
  return {kDriveRemote, VolumeDeviceNumber{kDeviceTypeDisk, 1, 0}, std::nullopt};
}
inline FakeDrive removable() { return {kDriveRemovable, std::nullopt, std::nullopt}; }
// A dynamic volume: no device number, but its disk extents.
inline FakeDrive dynamicVolume(std::uint32_t extents = 1) {
  return {kDriveFixed, std::nullopt, extents};
}

// An MBR partition at `start` (any unit; only the order counts).
inline LayoutPartition mbr(std::uint64_t start, std::uint32_t number, std::uint8_t type) {
  return {start, number, type};
}
inline constexpr std::uint8_t kNtfs = 0x07;
inline constexpr std::uint8_t kFat32 = 0x0C;
inline constexpr std::uint8_t kExtended = 0x0F;
inline constexpr std::uint8_t kHiddenNtfs = 0x17;
inline constexpr std::uint8_t kOemRecovery = 0x27;
inline constexpr std::uint8_t kDynamicDiskDatabase = 0x42;

class FakeRunFacts : public RunFacts {
 public:
  std::map<char, FakeDrive> drives;  // a missing letter has no root (type 1)
  std::map<std::uint32_t, DiskLayout> layouts;
  std::string sysDrive = "C:";
  std::set<std::string> files;
  std::set<std::string> directories;
  bool bootIni = true;
  bool bootImage = true;

  std::int32_t driveType(char letter) const override {
    const auto it = drives.find(letter);
    return it == drives.end() ? 1 : it->second.type;
  }
  std::optional<VolumeDeviceNumber> volumeNumber(char letter) const override {
    const auto it = drives.find(letter);
    return it == drives.end() ? std::nullopt : it->second.number;
  }
  std::optional<std::uint32_t> volumeExtentCount(char letter) const override {
    const auto it = drives.find(letter);
    return it == drives.end() ? std::nullopt : it->second.extents;
  }
  std::optional<DiskLayout> diskLayout(std::uint32_t disk) const override {
    const auto it = layouts.find(disk);
    if (it == layouts.end()) return std::nullopt;
    return it->second;
  }
  std::string systemDrive() const override { return sysDrive; }
  // Code page 936's lead bytes.
  bool isLeadByte(unsigned char byte) const override { return byte >= 0x81 && byte <= 0xFE; }
  // Windows matches names without regard to case.
  bool fileExists(const std::string& path) const override { return holds(files, path); }
  bool directoryExists(const std::string& path) const override { return holds(directories, path); }
  bool bootIniExists() const override { return bootIni; }
  bool bootImageComplete() const override { return bootImage; }

 private:
  static std::string upper(std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  }
  static bool holds(const std::set<std::string>& paths, const std::string& path) {
    for (const auto& p : paths) {
      if (upper(p) == upper(path)) return true;
    }
    return false;
  }
};

// The common PC: C: partition 1 and D: partition 2 of disk 0, E: a CD-ROM.
inline FakeRunFacts commonMachine() {
  FakeRunFacts facts;
  facts.drives = {{'C', diskVolume(0, 1)}, {'D', diskVolume(0, 2)}, {'E', cdRom()}};
  facts.layouts[0] = {mbr(1, 1, kNtfs), mbr(2, 2, kFat32)};
  return facts;
}

}  // namespace pellucor::test

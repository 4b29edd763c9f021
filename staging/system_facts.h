// The facts the run's rules read, answered by the running system: drive
// types and partition numbers through platform/volumes, the files on the
// system drive, the code page, and whether the boot image can start DOS.
#pragma once

#include <windows.h>

#include <string>

#include "staging/run_acceptance.h"

namespace pellucor {

class SystemDriveFacts : public DriveFacts {
 public:
  std::int32_t driveType(char letter) const override;
  std::optional<VolumeDeviceNumber> volumeNumber(char letter) const override;
  std::optional<DiskLayout> diskLayout(std::uint32_t deviceNumber) const override;
  std::optional<std::uint32_t> volumeExtentCount(char letter) const override;
};

class SystemRunFacts : public RunFacts {
 public:
  // `systemDrive` is the main window's SysDrive; `module` carries the boot
  // image's record.
  SystemRunFacts(std::string systemDrive, HMODULE module)
      : systemDrive_(std::move(systemDrive)), module_(module) {}

  std::int32_t driveType(char letter) const override { return drives_.driveType(letter); }
  std::optional<VolumeDeviceNumber> volumeNumber(char letter) const override {
    return drives_.volumeNumber(letter);
  }
  std::optional<DiskLayout> diskLayout(std::uint32_t deviceNumber) const override {
    return drives_.diskLayout(deviceNumber);
  }
  std::optional<std::uint32_t> volumeExtentCount(char letter) const override {
    return drives_.volumeExtentCount(letter);
  }
  std::string systemDrive() const override { return systemDrive_; }
  bool isLeadByte(unsigned char byte) const override;
  bool fileExists(const std::string& path) const override;
  bool directoryExists(const std::string& path) const override;
  bool bootIniExists() const override;
  bool bootImageComplete() const override;

 private:
  SystemDriveFacts drives_;
  std::string systemDrive_;
  HMODULE module_;
};

}  // namespace pellucor

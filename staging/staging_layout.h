// Where everything the program stages lives on the system drive, and the
// boot.ini keys it writes. This is the contract with the boot-time scripts:
// they find these files by these names at the next start.
#pragma once

#include <string>

namespace pellucor {

class VolumeCompression;  // platform/file_compression.h

// Operation names double as the boot-menu texts and the radio captions.
inline constexpr const char* kBackupName = "备份系统";
inline constexpr const char* kRestoreName = "还原系统";

// boot.ini sections and keys. The entry key and the default always name
// drive C: literally: the NT boot loader sees the system partition as C:
// whatever letter Windows gave it.
inline constexpr const char* kBootLoaderSection = "boot loader";
inline constexpr const char* kOperatingSystemsSection = "operating systems";
inline constexpr const char* kTimeoutKey = "timeout";
inline constexpr const char* kDefaultKey = "default";
inline constexpr const char* kBootEntryKey = "C:\\Avldr.bin";

// The registry record of the last staged backup image.
inline constexpr const char* kRegistryKey = "Software\\Corvanta";
inline constexpr const char* kRegistryValue = "Backup";

class StagingLayout {
 public:
  // `volume`: how the system drive's volume compresses files; nothing for
  // the system's own answer (tests stand in for a volume that compresses).
  explicit StagingLayout(std::string sysDrive, const VolumeCompression* volume = nullptr)
      : sysDrive_(std::move(sysDrive)), volume_(volume) {}

  const std::string& sysDrive() const { return sysDrive_; }
  const VolumeCompression* volume() const { return volume_; }
  std::string bootIni() const { return sysDrive_ + "\\boot.ini"; }
  std::string ghostDir() const { return sysDrive_ + "\\ghost"; }
  // The spelling undo uses when it removes the directory.
  std::string ghostDirForRemoval() const { return sysDrive_ + "\\Ghost"; }
  std::string avldr() const { return sysDrive_ + "\\Avldr.bin"; }
  std::string avlgo() const { return sysDrive_ + "\\Avlgo.sys"; }
  std::string ghostImg() const { return sysDrive_ + "\\ghost.img"; }
  std::string ghostExe() const { return sysDrive_ + "\\ghost\\ghost.exe"; }
  std::string ghostBat() const { return sysDrive_ + "\\ghost\\ghost.bat"; }
  std::string restoreBat() const { return sysDrive_ + "\\ghost\\Restore.bat"; }
  std::string bootChk() const { return sysDrive_ + "\\ghost\\boot.chk"; }
  std::string bootBak() const { return sysDrive_ + "\\ghost\\boot.bak"; }
  // What the restore menu restored before the pending operation, kept
  // beside boot.chk: its script, and a record of the image it named and of
  // what was staged. The boot-time scripts leave both where they are.
  std::string restoreChk() const { return sysDrive_ + "\\ghost\\Restore.chk"; }
  std::string menuTarget() const { return sysDrive_ + "\\ghost\\target.chk"; }
  // What the boot-time side puts in place when a staged backup's imaging
  // tool fails: the boot.ini and the Restore.bat of the restore menu before
  // the staging (no Restore.err: no menu then).
  std::string bootErr() const { return sysDrive_ + "\\ghost\\boot.err"; }
  std::string restoreErr() const { return sysDrive_ + "\\ghost\\Restore.err"; }
  // boot.ini before the pending operation, outside \ghost: when \ghost is
  // lost, the boot-time side still puts boot.ini back from it.
  std::string bootPrev() const { return sysDrive_ + "\\bootprev.ini"; }
  // The record the boot-time side writes after the imaging tool has run.
  std::string runRecord() const { return sysDrive_ + "\\pellucor.ini"; }

 private:
  std::string sysDrive_;
  const VolumeCompression* volume_;
};

}  // namespace pellucor

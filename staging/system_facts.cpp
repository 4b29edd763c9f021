#include "staging/system_facts.h"

#include "platform/file_system.h"
#include "staging/payload_status.h"
#include "staging/staging_layout.h"

namespace pellucor {

std::int32_t SystemDriveFacts::driveType(char letter) const { return driveTypeOf(letter); }

std::optional<VolumeDeviceNumber> SystemDriveFacts::volumeNumber(char letter) const {
  return volumeDeviceNumber(letter);
}

std::optional<std::uint32_t> SystemDriveFacts::volumeExtentCount(char letter) const {
  return volumeDiskExtentCount(letter);
}

std::optional<DiskLayout> SystemDriveFacts::diskLayout(std::uint32_t deviceNumber) const {
  return pellucor::diskLayout(deviceNumber);
}

bool SystemRunFacts::isLeadByte(unsigned char byte) const {
  return IsDBCSLeadByteEx(GetACP(), byte) != FALSE;
}

bool SystemRunFacts::fileExists(const std::string& path) const {
  return pellucor::fileExists(path);
}

bool SystemRunFacts::directoryExists(const std::string& path) const {
  return pellucor::directoryExists(path);
}

bool SystemRunFacts::bootIniExists() const {
  // The profile functions would create a boot.ini that nothing reads.
  return pellucor::fileExists(StagingLayout(systemDrive_).bootIni());
}

bool SystemRunFacts::bootImageComplete() const { return mayStage(module_); }

}  // namespace pellucor

#include "cdrom_files.h"

#include "dos/dos.h"
#include "dos/dos_attributes.h"
#include "drive_holding.h"

namespace sim {

std::optional<DriveEntry> cdromHolding(const MachineDir& machine, const std::string& hostPath) {
  return driveHolding(machine, hostPath,
                      [](const DriveEntry& drive) { return drive.kind == DriveKind::kCdrom; });
}

bool pressOntoCdrom(const MachineDir& machine, const std::string& hostPath) {
  if (!cdromHolding(machine, hostPath)) return false;
  const std::optional<unsigned> attrs = readHostAttributes(hostPath);
  if (!attrs) return false;
  return writeHostAttributes(hostPath, (*attrs & (kHidden | kSystem)) | kReadOnly);
}

}  // namespace sim

#include "cdrom_files.h"

#include <algorithm>
#include <filesystem>

#include "dos/dos.h"
#include "dos/dos_attributes.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

bool isInside(const fs::path& path, const fs::path& folder) {
  const auto [folderEnd, pathAt] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end() && pathAt != path.end();
}

}  // namespace

std::optional<DriveEntry> cdromHolding(const MachineDir& machine, const std::string& hostPath) {
  const fs::path path = fs::weakly_canonical(fs::absolute(hostPath));
  for (const DriveEntry& drive : machine.config().drives) {
    if (drive.kind != DriveKind::kCdrom) continue;
    if (isInside(path, fs::weakly_canonical(fs::absolute(machine.hostDir(drive))))) return drive;
  }
  return std::nullopt;
}

bool pressOntoCdrom(const MachineDir& machine, const std::string& hostPath) {
  if (!cdromHolding(machine, hostPath)) return false;
  const std::optional<unsigned> attrs = readHostAttributes(hostPath);
  if (!attrs) return false;
  return writeHostAttributes(hostPath, (*attrs & (kHidden | kSystem)) | kReadOnly);
}

}  // namespace sim

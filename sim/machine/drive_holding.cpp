#include "drive_holding.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace sim {
namespace {

bool isInside(const fs::path& path, const fs::path& folder) {
  const auto [folderEnd, pathAt] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end() && pathAt != path.end();
}

}  // namespace

std::optional<DriveEntry> driveHolding(const MachineDir& machine, const std::string& hostPath,
                                       const std::function<bool(const DriveEntry&)>& wanted) {
  const fs::path path = fs::weakly_canonical(fs::absolute(hostPath));
  for (const DriveEntry& drive : machine.config().drives) {
    if (!wanted(drive)) continue;
    if (isInside(path, fs::weakly_canonical(fs::absolute(machine.hostDir(drive))))) return drive;
  }
  return std::nullopt;
}

}  // namespace sim

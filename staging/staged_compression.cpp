#include "staging/staged_compression.h"

#include "platform/file_compression.h"
#include "platform/file_system.h"

namespace pellucor {

const VolumeCompression& systemDriveVolume(const StagingLayout& layout) {
  return layout.volume() ? *layout.volume() : systemVolumeCompression();
}

bool systemDriveCompresses(const StagingLayout& layout) {
  return systemDriveVolume(layout).compressesFiles(layout.sysDrive() + "\\");
}

void keepStagedFileUncompressed(const StagingLayout& layout, const std::string& path) {
  if (!systemDriveCompresses(layout)) return;
  const std::string ghostDir = layout.ghostDir() + "\\";
  if (path.compare(0, ghostDir.size(), ghostDir) == 0 && directoryExists(layout.ghostDir())) {
    systemDriveVolume(layout).storeUncompressed(layout.ghostDir());
  }
  systemDriveVolume(layout).storeUncompressed(path);
}

}  // namespace pellucor

// NTFS compression of the files the program stages. On a drive with
// "Compress drive" set, Windows writes new files compressed; the boot-time
// side reads them with loaders of its own, so the program stores its staged
// files uncompressed. Under Wine no volume reports compression.
#pragma once

#include <windows.h>

#include <string>

namespace pellucor {

// Whether the volume whose root is `root` ("C:\") stores files compressed
// on request (GetVolumeInformationA reports FILE_FILE_COMPRESSION). Throws
// PlatformError with the system's reason when the volume cannot be asked.
bool volumeCompressesFiles(const std::string& root);

// Stores the open file, or the file or directory at `path`, uncompressed
// (FSCTL_SET_COMPRESSION with COMPRESSION_FORMAT_NONE; data already written
// compressed is decompressed). The file handle needs read and write access.
// Throws PlatformError naming `path`, with the system's reason.
void storeUncompressed(HANDLE file, const std::string& path);
void storeUncompressed(const std::string& path);

// The same three calls as the staging makes them on the system drive's
// volume: the system's (the functions above), or a test's stand-in for a
// volume that compresses, since under Wine none does.
class VolumeCompression {
 public:
  virtual ~VolumeCompression() = default;
  virtual bool compressesFiles(const std::string& root) const = 0;
  virtual void storeUncompressed(HANDLE file, const std::string& path) const = 0;
  virtual void storeUncompressed(const std::string& path) const = 0;
};
const VolumeCompression& systemVolumeCompression();

}  // namespace pellucor

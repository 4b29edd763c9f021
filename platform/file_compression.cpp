#include "platform/file_compression.h"

#include <winioctl.h>

#include "platform/platform_error.h"
#include "platform/unique_handle.h"

namespace pellucor {
namespace {

[[noreturn]] void throwNotUncompressed(const std::string& path, DWORD code) {
  throw PlatformError("无法将" + path + "设为不压缩存储：" + systemErrorText(code) +
                      "下次启动时引导程序可能读不出压缩的文件，操作已停止");
}

}  // namespace

bool volumeCompressesFiles(const std::string& root) {
  DWORD flags = 0;
  if (!GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
    throwSystemError(GetLastError());
  }
  return (flags & FILE_FILE_COMPRESSION) != 0;
}

void storeUncompressed(HANDLE file, const std::string& path) {
  USHORT format = COMPRESSION_FORMAT_NONE;
  DWORD returned = 0;
  if (!DeviceIoControl(file, FSCTL_SET_COMPRESSION, &format, sizeof format, nullptr, 0, &returned,
                       nullptr)) {
    throwNotUncompressed(path, GetLastError());
  }
}

namespace {

class SystemVolumeCompression final : public VolumeCompression {
 public:
  bool compressesFiles(const std::string& root) const override {
    return volumeCompressesFiles(root);
  }
  void storeUncompressed(HANDLE file, const std::string& path) const override {
    pellucor::storeUncompressed(file, path);
  }
  void storeUncompressed(const std::string& path) const override {
    pellucor::storeUncompressed(path);
  }
};

// A constant of the file rather than a static of the function: that would
// take the runtime's thread-safe initialisation guard along (about 2 KB)
// for an object that holds nothing.
const SystemVolumeCompression kSystemVolumeCompression;

}  // namespace

const VolumeCompression& systemVolumeCompression() { return kSystemVolumeCompression; }

void storeUncompressed(const std::string& path) {
  // Backup semantics open a directory as well as a file.
  UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) throwNotUncompressed(path, GetLastError());
  storeUncompressed(file.get(), path);
}

}  // namespace pellucor

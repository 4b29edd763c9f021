#include "staging/payload_extraction.h"

#include <string>

#include "platform/file_compression.h"
#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/module_resource.h"
#include "platform/platform_error.h"
#include "platform/unique_handle.h"
#include "staging/staged_compression.h"

namespace pellucor {
namespace {

std::string_view payloadResource(HMODULE module, const char* name) {
  // The build stores them as "EXE"/"EXE1"; names match without regard to case.
  const auto bytes = resourceBytes(module, name, "exe");
  if (!bytes) throw PlatformError(std::string("Resource ") + name + " not found");
  return *bytes;
}

void writePayloadFile(const VolumeCompression& volume, const std::string& path,
                      std::string_view bytes, bool uncompressed) {
  const UniqueFileHandle file = createFileAnew(path, FileAccess::ReadWrite);
  if (!file) {
    throw PlatformError("Cannot create file \"" + path + "\". " + systemErrorText(GetLastError()));
  }
  // Before the first byte, so nothing of it is ever written compressed.
  if (uncompressed) volume.storeUncompressed(file.get(), path);
  const auto written = writeBytes(file, bytes);
  if (!written || *written != bytes.size()) throw PlatformError("Stream write error");
}

}  // namespace

void writePayloads(HMODULE module, const StagingLayout& layout) {
  writePayloads(module, layout, systemDriveCompresses(layout));
}

void writePayloads(HMODULE module, const StagingLayout& layout, bool driveCompresses) {
  // Files made in "\ghost" later start uncompressed too.
  const VolumeCompression& volume = systemDriveVolume(layout);
  if (driveCompresses && directoryExists(layout.ghostDir()))
    volume.storeUncompressed(layout.ghostDir());
  const struct {
    const char* resource;
    std::string target;
  } payloads[] = {
      {"exe1", layout.avldr()},
      {"exe2", layout.avlgo()},
      {"exe3", layout.ghostImg()},
      {"exe4", layout.ghostExe()},
  };
  for (const auto& payload : payloads) {
    if (pathExists(payload.target)) setAttributes(payload.target, kAttrCleared);
    writePayloadFile(volume, payload.target, payloadResource(module, payload.resource),
                     driveCompresses);
  }
  // Hidden only after all four are written, so a failure leaves nothing
  // half-hidden to puzzle over.
  setAttributes(layout.avlgo(), kAttrHidden);
  setAttributes(layout.avldr(), kAttrHidden);
  setAttributes(layout.ghostImg(), kAttrHidden);
  setAttributes(layout.ghostDir(), kAttrHidden);
}

}  // namespace pellucor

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

// Beside each payload while it is written.
constexpr const char* kPartialSuffix = ".part";

std::string_view payloadResource(HMODULE module, const char* name) {
  // The build stores them as "EXE"/"EXE1"; names match without regard to case.
  const auto bytes = resourceBytes(module, name, "exe");
  if (!bytes) throw PlatformError(std::string("Resource ") + name + " not found");
  return *bytes;
}

[[noreturn]] void cannotWrite(const std::string& path, unsigned long code) {
  throw PlatformError("Cannot create file \"" + path + "\". " + systemErrorText(code));
}

// The bytes go to a name of their own beside the target and take its place
// only once whole: an earlier payload (a restore menu's loader, a pending
// operation's boot image) is never left cut short by a failed write. Errors
// name the target.
void writePayloadFile(const VolumeCompression& volume, const std::string& path,
                      std::string_view bytes, bool uncompressed) {
  const std::string partial = path + kPartialSuffix;
  setAttributes(partial, kAttrCleared);
  {
    UniqueFileHandle file = createFileAnew(partial, FileAccess::ReadWrite);
    if (!file) cannotWrite(path, GetLastError());
    const auto discardPartial = [&file, &partial] {
      file.reset();
      deleteFile(partial);
    };
    try {
      // Before the first byte, so nothing of it is ever written compressed.
      if (uncompressed) volume.storeUncompressed(file.get(), path);
    } catch (...) {
      discardPartial();
      throw;
    }
    const auto written = writeBytes(file, bytes);
    if (!written || *written != bytes.size()) {
      const unsigned long code = written ? ERROR_DISK_FULL : GetLastError();
      discardPartial();
      cannotWrite(path, code);
    }
  }
  // Read-only, hidden or system, the target would refuse to be replaced;
  // it keeps them where it stays.
  if (!moveOverLocked(partial, path)) {
    const unsigned long code = GetLastError();
    deleteUnlocked(partial);
    cannotWrite(path, code);
  }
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

#include "staging/payload_extraction.h"

#include <string>

#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/unique_handle.h"

namespace pellucor {
namespace {

struct ResourceBytes {
  const void* data;
  DWORD size;
};

ResourceBytes payloadResource(HMODULE module, const char* name) {
  // Resource names and types match without regard to case: the build
  // stores them as "EXE"/"EXE1".
  HRSRC resource = FindResourceA(module, name, "exe");
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) throw PlatformError(std::string("Resource ") + name + " not found");
  return {data, SizeofResource(module, resource)};
}

void writeWholeFile(const std::string& path, const ResourceBytes& bytes) {
  UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    throw PlatformError("Cannot create file \"" + path + "\". " +
                        systemErrorText(GetLastError()));
  }
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes.data, bytes.size, &written, nullptr) ||
      written != bytes.size) {
    throw PlatformError("Stream write error");
  }
}

}  // namespace

void writePayloads(HMODULE module, const StagingLayout& layout) {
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
    writeWholeFile(payload.target, payloadResource(module, payload.resource));
  }
  // Hidden only after all four are written, so a failure leaves nothing
  // half-hidden to puzzle over.
  setAttributes(layout.avlgo(), kAttrHidden);
  setAttributes(layout.avldr(), kAttrHidden);
  setAttributes(layout.ghostImg(), kAttrHidden);
  setAttributes(layout.ghostDir(), kAttrHidden);
}


}  // namespace pellucor

#include "platform/module_resource.h"

namespace pellucor {

std::optional<std::string_view> resourceBytes(HMODULE module, const char* name, const char* type) {
  HRSRC resource = FindResourceA(module, name, type);
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!data) return std::nullopt;
  return std::string_view(data, SizeofResource(module, resource));
}

}  // namespace pellucor

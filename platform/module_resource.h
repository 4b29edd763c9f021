// The bytes of a resource of the program's own module, as they lie in the
// mapped image (they live as long as the module).
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

namespace pellucor {

// Names and types match without regard to case; nothing when the resource
// is missing.
std::optional<std::string_view> resourceBytes(HMODULE module, const char* name, const char* type);

}  // namespace pellucor

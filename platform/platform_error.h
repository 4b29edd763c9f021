// The one exception type of the program. A failed Win32 call is turned into
// it where it fails; it travels up unchanged to the window procedure, where
// the application's standard error box shows its text.
#pragma once

#include <stdexcept>
#include <string>

namespace pellucor {

class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& text) : std::runtime_error(text) {}
};

// Text of a Win32 error code as the system words it (code page of the
// process), without the trailing line break FormatMessage adds.
std::string systemErrorText(unsigned long code);

// Throws PlatformError with the system's wording of a Win32 error code.
[[noreturn]] void throwSystemError(unsigned long code);

}  // namespace pellucor

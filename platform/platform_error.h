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

// A PlatformError that carries only the system's reason, with nothing of
// what failed: what throwSystemError raises.
class SystemReasonError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// Text of a Win32 error code as the system words it (code page of the
// process), without the trailing line break FormatMessage adds.
std::string systemErrorText(unsigned long code);

// Throws SystemReasonError with the system's wording of a Win32 error code.
[[noreturn]] void throwSystemError(unsigned long code);

// Runs `step`, which writes `path`. An error that gives only the system's
// reason ("访问被拒绝。") is raised again with the file named, so that
// whoever reads it knows which file failed; other errors say what failed
// already and go on unchanged.
template <typename Step>
void namingFileOnError(const std::string& path, Step&& step) {
  try {
    step();
  } catch (const SystemReasonError& e) {
    throw PlatformError("无法写入" + path + "：" + e.what());
  }
}

}  // namespace pellucor

// What became of a program the program started and waited for: plain C++,
// so the choices made on it are tested natively.
#pragma once

#include <cstdint>
#include <optional>

namespace pellucor {

struct ProgramRun {
  bool started = false;
  // Its exit code; nothing while it was still running when the wait ended.
  std::optional<std::uint32_t> exitCode;
};

}  // namespace pellucor

// A staging's id: the time it was staged (a FILETIME, 100 ns since 1601) as
// 16 upper-case hexadecimal digits. The staged scripts carry it to the
// boot-time side's record, and the start-up check compares the two as text,
// so the spelling is fixed: zero-padded, upper case. Pure, tested natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellucor {

// One digit for each four bits of the 64-bit time.
inline constexpr std::size_t kStagingIdLength = 16;

std::string stagingIdFrom(std::uint64_t fileTime);

}  // namespace pellucor

#include "staging/staging_id.h"

namespace pellucor {

std::string stagingIdFrom(std::uint64_t fileTime) {
  // Spelt out digit by digit: the C library's formatted printing would take
  // MinGW's whole printf, floating point and all, into the program for this
  // one number (about 27 KB).
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(kStagingIdLength, '0');
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit) {
    *digit = kDigits[fileTime & 0xF];
    fileTime >>= 4;
  }
  return text;
}

}  // namespace pellucor

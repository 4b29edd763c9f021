// Upper-casing as the program compares paths and file names: only the ASCII
// letters change, every other byte (the halves of double-byte characters
// among them) stays as it is. No Win32 here: CharUpperA would follow the
// locale, and the pure rules use it natively too.
#pragma once

#include <string>

namespace pellucor {

inline char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperAscii(std::string text) {
  for (char& c : text) c = upperAscii(c);
  return text;
}

}  // namespace pellucor

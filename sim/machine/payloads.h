// The build's payload files, against which the staged loader files are
// compared byte for byte.
#pragma once

#include <string>

namespace sim {

struct Payloads {
  std::string dir;
  std::string avldr;     // Avldr.bin
  std::string avlgo;     // Avlgo.sys
  std::string ghostImg;  // ghost.img

  // Throws when one of the three is missing.
  static Payloads load(const std::string& dir);
};

}  // namespace sim

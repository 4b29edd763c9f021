// Turns Debian's g2ldr.mbr into Avldr.bin: the same 16-sector boot-sector
// file, with each of its four boot records looking for Avlgo.sys instead of
// g2ldr, and its last message naming Avlgo.sys. The patch was worked out against one build of the
// file, so every byte it overwrites or relies on is checked first.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "g2ldr_layout.h"

namespace pellucor {

constexpr std::size_t kG2ldrSize = g2ldr::kSize;

// The input is not the g2ldr.mbr the patch was made for; the message names
// the first place that differs, with the bytes expected and found.
class G2ldrLayoutMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Patches `image` in place. Throws G2ldrLayoutMismatch, leaving `image`
// untouched, when its size or any checked byte is not as expected (a
// different grub-pc-bin, or a file that is already patched).
void patchG2ldr(std::vector<unsigned char>& image);

}  // namespace pellucor

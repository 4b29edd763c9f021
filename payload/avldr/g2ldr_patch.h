// Turns Debian's g2ldr.mbr into Avldr.bin: the same 16-sector boot-sector
// file, with each of its four boot records looking for Avlgo.sys instead of
// g2ldr. The patch was worked out against one build of the file, so every
// byte it overwrites or relies on is checked first.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace pellucor {

// g2ldr.mbr and Avldr.bin alike: 16 sectors of 512 bytes.
constexpr std::size_t kG2ldrSize = 8192;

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

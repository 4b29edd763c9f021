// The patch must refuse any g2ldr.mbr other than the one it was made for,
// and refuse it whole: a changed Debian package must stop the build rather
// than yield a loader that looks right and does not boot.
#include "g2ldr_patch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace pellucor {
namespace {

std::vector<unsigned char> debianG2ldr() {
  std::ifstream in(G2LDR_MBR_PATH, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AlteredInput {
  const char* name;
  std::function<void(std::vector<unsigned char>&)> alter;
  const char* reported;  // what the message must point at
};

// Names the case in test listings instead of dumping the struct's bytes.
void PrintTo(const AlteredInput& input, std::ostream* out) { *out << input.name; }

class G2ldrPatchRefuses : public testing::TestWithParam<AlteredInput> {};

TEST_P(G2ldrPatchRefuses, AndLeavesTheImageAsItWas) {
  std::vector<unsigned char> image = debianG2ldr();
  ASSERT_EQ(image.size(), kG2ldrSize) << "cannot read " << G2LDR_MBR_PATH;
  GetParam().alter(image);
  const std::vector<unsigned char> before = image;

  try {
    patchG2ldr(image);
    FAIL() << "patched an input it was not made for";
  } catch (const G2ldrLayoutMismatch& mismatch) {
    EXPECT_NE(std::string(mismatch.what()).find(GetParam().reported), std::string::npos)
        << mismatch.what();
  }
  EXPECT_EQ(image, before);
}

INSTANTIATE_TEST_SUITE_P(
    AlteredInputs, G2ldrPatchRefuses,
    testing::Values(
        AlteredInput{"Truncated", [](auto& image) { image.resize(kG2ldrSize - 512); },
                     "should be 8192 bytes but is 7680"},
        // A patched Avldr.bin fed back in: the names are no longer g2ldr.
        AlteredInput{"AlreadyPatched", [](auto& image) { patchG2ldr(image); },
                     "FAT32 record, name field at 0x05BB"},
        // The NTFS record's failure path is where the long name spills over.
        AlteredInput{"NtfsFailurePathMoved", [](auto& image) { image[0xA00 + 0x1E3] = 0x87; },
                     "NTFS record, name field and failure path at 0x0BDA"},
        AlteredInput{"NtfsNameFieldNoteChanged", [](auto& image) { image[0xA00 + 0x1EC] = 0xD8; },
                     "NTFS record, name field note at 0x0BEC"},
        // With flag 80h clear the search would end in the other message.
        AlteredInput{"EndOfSearchChanged", [](auto& image) { image[0x02] = 0x82; },
                     "header flags at 0x0002"},
        AlteredInput{"LoadAddressChanged", [](auto& image) { image[0x600 + 0x1EB] = 0x10; },
                     "FAT16 record, load address at 0x07E8"}),
    [](const testing::TestParamInfo<AlteredInput>& info) { return info.param.name; });

}  // namespace
}  // namespace pellucor

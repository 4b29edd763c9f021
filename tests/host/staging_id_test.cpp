// A staging's id is compared as text with the one the boot-time side copies
// from the staged scripts into its record: every digit counts, and so do the
// leading zeros and the case of the letters.
#include "staging/staging_id.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pellucor {
namespace {

TEST(StagingId, SixteenUpperCaseHexDigitsWithLeadingZeros) {
  const struct {
    std::uint64_t fileTime;
    const char* expected;
  } cases[] = {
      {0, "0000000000000000"},
      {0xA, "000000000000000A"},
      // A time of this century: the top digit is zero and must stay.
      {0x01DB6C4F8E3A2B00ULL, "01DB6C4F8E3A2B00"},
      {0x0123456789ABCDEFULL, "0123456789ABCDEF"},
      {0xFEDCBA9876543210ULL, "FEDCBA9876543210"},
      {0xFFFFFFFFFFFFFFFFULL, "FFFFFFFFFFFFFFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stagingIdFrom(c.fileTime), c.expected) << std::hex << c.fileTime;
  }
}

}  // namespace
}  // namespace pellucor

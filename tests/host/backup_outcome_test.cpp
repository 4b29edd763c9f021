// The free-space question before a backup, and the span files it counts.
#include "staging/backup_outcome.h"

#include <gtest/gtest.h>

namespace pellucor {
namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

TEST(BackupSpace, AsksWhenTheCompressedImageMayNotFit) {
  const struct {
    const char* what;
    BackupSpace space;
    bool mayNotFit;
  } cases[] = {
      {"a roomy drive", {20'000 * kMegabyte, 0, 4'000 * kMegabyte, 0}, false},
      {"four fifths of the used space fit exactly",
       {800 * kMegabyte, 0, 1'000 * kMegabyte, 0},
       false},
      {"less than four fifths free", {799 * kMegabyte, 0, 1'000 * kMegabyte, 0}, true},
      {"the replaced image counts as free",
       {300 * kMegabyte, 500 * kMegabyte, 1'000 * kMegabyte, 0},
       false},
      {"the page and hibernation files are not imaged",
       {400 * kMegabyte, 0, 1'500 * kMegabyte, 1'000 * kMegabyte},
       false},
      {"a nearly full image drive", {10 * kMegabyte, 0, 3'000 * kMegabyte, 768 * kMegabyte}, true},
      {"more skipped than used (a drive that reports oddly)", {0, 0, 100, 200}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(imageMayNotFit(c.space), c.mayNotFit) << c.what;
  }
}

TEST(BackupSpace, FiguresForTheMessageAreWholeMegabytesRoundedUp) {
  EXPECT_EQ(wholeMegabytes(0), 0u);
  EXPECT_EQ(wholeMegabytes(1), 1u);
  EXPECT_EQ(wholeMegabytes(kMegabyte), 1u);
  EXPECT_EQ(wholeMegabytes(kMegabyte + 1), 2u);
}

TEST(SpanFiles, AreTheImagesNameCutToFitItsNumber) {
  const struct {
    const char* image;
    const char* candidate;
    bool isSpan;
  } cases[] = {
      {"SysBak.gho", "SysBak001.ghs", true},
      {"SysBak.gho", "SYSBA001.GHS", true},
      {"SysBak.gho", "SYSB0001.GHS", true},
      {"xp.gho", "XP001.GHS", true},
      {"SysBak.gho", "SysBak.ghs", false},
      {"SysBak.gho", "SysBak001.gho", false},
      {"SysBak.gho", "Other001.ghs", false},
      {"SysBak.gho", "SYS001.GHS", false},  // cut shorter than the number needs
      {"SysBak.gho", "SysBakA01.ghs", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSpanFileOf(c.image, c.candidate), c.isSpan) << c.image << " " << c.candidate;
  }
}

}  // namespace
}  // namespace pellucor

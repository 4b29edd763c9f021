#include "dos_attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dos.h"
#include "scratch_machine.h"

namespace sim {
namespace {

std::optional<std::string> rawXattr(const std::string& path) {
  char value[128];
  const ssize_t length = getxattr(path.c_str(), kDosAttribXattr, value, sizeof value);
  if (length < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(length));
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

// Wine 8 (Debian 12), tried by hand: `attrib +h` wrote "0x2", `+s` after
// `+h` wrote "0x6" (three bytes, no NUL), `-s -h` removed the attribute;
// "0x27" read back as hidden and system without read-only, "0X6" and "6"
// read back as nothing.
TEST(DosAttributesTest, ReadsTheValueAsWineDoes) {
  const std::pair<std::string, unsigned> cases[] = {
      {"0x2", kHidden},
      {"0x6", kHidden | kSystem},
      {"0x06", kHidden | kSystem},
      {"0x27", kHidden | kSystem},  // read-only and archive never come from here
      {"0x1", 0},
      {std::string("0x6\0\0", 5), kHidden | kSystem},
      {"0X6", 0},
      {"6", 0},
      {"0x", 0},
      {"0x6 ", 0},
      {"0xzz", 0},
  };
  for (const auto& [value, attrs] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(parseDosAttribValue(value), attrs);
  }
}

TEST(DosAttributesTest, WritesTheValueAsWineDoes) {
  EXPECT_EQ(formatDosAttribValue(0), std::nullopt);
  EXPECT_EQ(formatDosAttribValue(kReadOnly | kArchive), std::nullopt);
  EXPECT_EQ(formatDosAttribValue(kHidden), "0x2");
  EXPECT_EQ(formatDosAttribValue(kSystem), "0x4");
  EXPECT_EQ(formatDosAttribValue(kReadOnly | kHidden | kSystem | kArchive), "0x6");
}

class HostAttributesTest : public ::testing::Test {
 protected:
  testing::ScratchMachine machine;
  std::string file = machine.hostPath('C', "boot.ini");
  std::string dir = machine.hostPath('C', "ghost");
  void SetUp() override {
    machine.writeFile('C', "boot.ini", "[boot loader]\r\n");
    machine.makeDirectory('C', "ghost");
    chmod(file.c_str(), 0644);
  }
};

TEST_F(HostAttributesTest, ReadsAFileWrittenTheWayWineWritesIt) {
  ASSERT_EQ(setxattr(file.c_str(), kDosAttribXattr, "0x6", 3, 0), 0);
  chmod(file.c_str(), 0444);
  EXPECT_EQ(readHostAttributes(file), kArchive | kReadOnly | kHidden | kSystem);
}

TEST_F(HostAttributesTest, MissingAttributeReadsAsNothingButArchiveOrDirectory) {
  EXPECT_EQ(readHostAttributes(file), kArchive);
  EXPECT_EQ(readHostAttributes(dir), kDirectory);
  EXPECT_EQ(readHostAttributes(machine.hostPath('C', "none")), std::nullopt);
}

TEST_F(HostAttributesTest, WritesExactlyWhatWineWritesAndKeepsReadOnlyInTheModeBits) {
  ASSERT_TRUE(writeHostAttributes(file, kReadOnly | kHidden | kSystem));
  EXPECT_EQ(rawXattr(file), "0x6");
  EXPECT_EQ(modeOf(file) & 0222, 0u);
  EXPECT_EQ(readHostAttributes(file), kArchive | kReadOnly | kHidden | kSystem);

  ASSERT_TRUE(writeHostAttributes(file, kHidden));
  EXPECT_EQ(rawXattr(file), "0x2");
  EXPECT_NE(modeOf(file) & 0200, 0u);

  ASSERT_TRUE(writeHostAttributes(file, 0));
  EXPECT_EQ(rawXattr(file), std::nullopt);
  EXPECT_EQ(readHostAttributes(file), kArchive);
}

TEST_F(HostAttributesTest, ReadOnlyFollowsTheModeBitsBothWays) {
  chmod(file.c_str(), 0444);
  EXPECT_TRUE(*readHostAttributes(file) & kReadOnly);
  chmod(file.c_str(), 0464);  // any write bit makes it writable, as for Wine
  EXPECT_FALSE(*readHostAttributes(file) & kReadOnly);
}

TEST_F(HostAttributesTest, DirectoriesTakeHiddenButNeverBecomeReadOnly) {
  ASSERT_TRUE(writeHostAttributes(dir, kReadOnly | kHidden));
  EXPECT_EQ(rawXattr(dir), "0x2");
  EXPECT_EQ(readHostAttributes(dir), kDirectory | kHidden);
}

// Optional: the same file read by Wine itself. Set PELLUCOR_DOS_WINE_CHECK=1
// (a fresh prefix takes about 20 seconds to make).
TEST_F(HostAttributesTest, WineReadsWhatWeWrite) {
  if (!std::getenv("PELLUCOR_DOS_WINE_CHECK"))
    GTEST_SKIP() << "set PELLUCOR_DOS_WINE_CHECK=1 to ask Wine";
  ASSERT_TRUE(writeHostAttributes(file, kReadOnly | kHidden | kSystem));
  const std::string command = "WINEPREFIX=" + machine.root() +
                              "/wineprefix WINEDEBUG=-all wine attrib 'Z:" + file + "' 2>/dev/null";
  std::string listing;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) listing += buffer;
    pclose(pipe);
  }
  // Wine's attrib lists archive, system, (two columns), hidden, read-only.
  ASSERT_GE(listing.size(), 6u) << listing;
  EXPECT_EQ(listing.substr(0, 6), "AS  HR") << listing;
}

}  // namespace
}  // namespace sim

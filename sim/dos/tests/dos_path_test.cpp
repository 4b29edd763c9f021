#include "dos_path.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

struct ParseCase {
  const char* text;
  bool valid;
  char drive;
  bool fromRoot;
  std::vector<std::string> components;
};

TEST(DosPathTest, ParsesDrivesRootsAndComponents) {
  const ParseCase cases[] = {
      {"C:\\Ghost\\SysBak.gho", true, 'C', true, {"Ghost", "SysBak.gho"}},
      {"c:boot.ini", true, 'C', false, {"boot.ini"}},
      {"\\ghost", true, 0, true, {"ghost"}},
      {"ghost\\..\\x", true, 0, false, {"ghost", "..", "x"}},
      {"z:\\", true, 'Z', true, {}},
      {"z:", true, 'Z', false, {}},
      {"a:/x//y\\", true, 'A', true, {"x", "y"}},
      // An empty %drv% leaves ":\ghost\...": no path DOS can use.
      {":\\ghost\\boot.bak", false, 0, false, {}},
      {"", false, 0, false, {}},
      {"1:\\x", false, 0, false, {}},
      {"c:\\a:b", false, 0, false, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DosPath> parsed = parseDosPath(c.text);
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(parsed->drive, c.drive);
    EXPECT_EQ(parsed->fromRoot, c.fromRoot);
    EXPECT_EQ(parsed->components, c.components);
  }
}

TEST(DosPathTest, DoubleByteCharacterWhoseSecondByteIsABackslashStaysOneComponent) {
  // 0x81 0x5C is one GBK character; its second byte is not a separator.
  const std::optional<DosPath> parsed = parseDosPath("C:\\a\x81\\b\\c");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->components, (std::vector<std::string>{"a\x81\\b", "c"}));
}

TEST(DosPathTest, DotDotStopsAtTheRoot) {
  EXPECT_EQ(applyComponents({"A", "B"}, {"..", ".", "C"}), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(applyComponents({"A"}, {"..", "..", "X"}), (std::vector<std::string>{"X"}));
}

TEST(DosPathTest, SplitsDirectoryAndName) {
  const std::pair<const char*, const char*> cases[] = {{"C:\\GHOST\\*.*", "C:\\GHOST\\"},
                                                       {"C:*.*", "C:"},
                                                       {"*.*", ""},
                                                       {"z:\\", "z:\\"},
                                                       {"a\\b", "a\\"}};
  for (const auto& [text, directory] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(directoryPart(text), directory);
    EXPECT_EQ(directoryPart(text) + namePart(text), text);
  }
}

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(DosPathTest, MatchesWildcardsAsDos7Does) {
  const WildcardCase cases[] = {
      {"*.*", "GHOST.EXE", true},
      {"*.*", "noextension", true},
      {"*", "boot.ini", true},
      {"*.exe", "Ghost.EXE", true},
      {"*.bat", "boot.bak", false},
      {"g?ost.exe", "GHOST.EXE", true},
      {"g?ost.exe", "GOST.EXE", false},
      {"ab?.txt", "ab.txt", true},  // '?' where the name part ends stands for nothing
      {"ab?.txt", "abcd.txt", false},
      {"*.", "README", true},
      {"*.", "read.me", false},
      {"boot.*", "boot", true},
      {"boot.*", "boot.ini", true},
      {"restore.bat", "Restore.bat", true},
      {"restore.bat", "restore.bak", false},
      // Second bytes of double-byte characters are not folded: 0x81 'a' and 0x81 'A' differ.
      {"\x81"
       "a.txt",
       "\x81"
       "A.TXT",
       false},
      {"\x81"
       "a.txt",
       "\x81"
       "a.TXT",
       true},
  };
  for (const WildcardCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches);
  }
}

TEST(DosPathTest, KnowsTheNulDeviceInEveryForm) {
  for (const char* nul : {"nul", "NUL", "nul:", "c:\\nul", "c:\\x\\NUL.TXT"})
    EXPECT_TRUE(isNulDevice(nul)) << nul;
  for (const char* other : {"null", "c:\\nulx", "con"}) EXPECT_FALSE(isNulDevice(other)) << other;
  EXPECT_TRUE(isDeviceName("CON"));
  EXPECT_FALSE(isDeviceName("CONFIG.SYS"));
}

TEST(DosPathTest, SplitsProgramNames) {
  EXPECT_EQ(baseNameUpper("Ghost.exe"), "GHOST");
  EXPECT_EQ(extensionUpper("Ghost.exe"), "EXE");
  EXPECT_EQ(baseNameUpper("restart"), "RESTART");
  EXPECT_EQ(extensionUpper("restart"), "");
}

}  // namespace
}  // namespace sim

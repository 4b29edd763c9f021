#include "short_names.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(ShortNamesTest, WhatIsAlreadyAnEightDotThreeName) {
  const std::pair<const char*, bool> cases[] = {
      {"boot.ini", true},       {"NTLDR", true},          {"Avldr.bin", true},
      {"SYSTEM~1.GHO", true},   {"SysBak.gho", true},     {"SystemBa.gho", true},
      {"SystemBac.gho", false},  // nine before the dot
      {"x.html", false},         // four after it
      {"a.b.c", false},         {"Program Files", false}, {".gho", false},
      {"name.", false},         {"a+b.txt", false},       {"..", false},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(isShortName(name), expected);
  }
}

// Without long-name services DOS cuts each part of what it is given.
TEST(ShortNamesTest, TypedNamesAreCutAsTheDosKernelCutsThem) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"ghost.bat", "GHOST.BAT"},
      {"SystemBackup.gho", "SYSTEMBA.GHO"},
      {"MyBackups", "MYBACKUP"},
      {"page.html", "PAGE.HTM"},
      {"name.", "NAME"},
      {"SYSTEM~1.GHO", "SYSTEM~1.GHO"},
      {"a.b.c", std::nullopt},
      {".gho", std::nullopt},
      {"Program Files", std::nullopt},
      {"a;b", std::nullopt},
      // A double-byte character is never cut in half: six letters and one
      // two-byte character make eight bytes, a seventh letter leaves it out.
      {"ABCDEF\xb1\xb8\xb7\xdd.gho", "ABCDEF\xb1\xb8.GHO"},
      {"ABCDEFG\xb1\xb8.gho", "ABCDEFG.GHO"},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(typedShortName(name), expected);
  }
}

TEST(ShortNamesTest, LongNamesGetNumberedAliasesThatAvoidTakenNames) {
  EXPECT_EQ(
      directoryShortNames({"SystemBackup.gho", "boot.ini", "SystemBackup2.gho", "SYSTEM~1.GHO",
                           "Documents and Settings", "x.html", "my.long.name.txt", "..."}),
      (std::vector<std::string>{"SYSTEM~2.GHO", "BOOT.INI", "SYSTEM~3.GHO", "SYSTEM~1.GHO",
                                "DOCUME~1", "X~1.HTM", "MYLONG~1.TXT", "_~1"}));
}

TEST(ShortNamesTest, TheTenthAliasShortensTheBase) {
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) names.push_back("Backup of drive " + std::to_string(i) + ".gho");
  const std::vector<std::string> aliases = directoryShortNames(names);
  EXPECT_EQ(aliases[0], "BACKUP~1.GHO");
  EXPECT_EQ(aliases[8], "BACKUP~9.GHO");
  EXPECT_EQ(aliases[9], "BACKU~10.GHO");
}

}  // namespace
}  // namespace sim

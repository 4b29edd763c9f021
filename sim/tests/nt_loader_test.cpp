// The NT boot loader's reading of boot.ini and its choice of what to start.
#include "machine/nt_loader.h"

#include <gtest/gtest.h>

#include <ostream>

#include "host/codepage.h"
#include "machine/boot_ini.h"
#include "machine_fixture.h"
#include "staging_by_hand.h"

namespace sim::testing {
namespace {

// The header "[Boot Loader]" is capitalised differently from "[operating systems]", yet timeout is
// still read, so section names match without regard to case.
TEST(BootIni, SectionsKeysAndQuotedDescriptions) {
  const std::string text =
      "[Boot Loader]\r\ntimeout=5\r\ndefault=C:\\Avldr.bin\r\n"
      "[operating systems]\r\n"
      "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" "
      "/fastdetect\r\n"
      "C:\\Avldr.bin=\"" +
      restoreEntryName() + "\"\r\n";
  const BootIni ini = parseBootIni(text);
  ASSERT_TRUE(ini.timeout);
  EXPECT_EQ(*ini.timeout, 5);
  EXPECT_EQ(ini.defaultKey, "C:\\Avldr.bin");
  ASSERT_EQ(ini.systems.size(), 2u);
  EXPECT_EQ(ini.systems[0].description, "Microsoft Windows XP Professional");
  // Text after the closing quote of a description lands in options.
  EXPECT_EQ(ini.systems[0].options, "/fastdetect");
  EXPECT_EQ(ini.systems[1].key, "C:\\Avldr.bin");
  // The description is compared after conversion from code page 936, so the raw bytes stay as the
  // file holds them.
  EXPECT_EQ(cp936ToUtf8(ini.systems[1].description), "还原系统");
}

struct LoaderCase {
  const char* name;
  const char* timeout;
  const char* defaultKey;
  // Only a non-zero choice is scripted for the user.
  int choice;  // 0: none
  const char* startsKey;
  bool menuShown;
};
void PrintTo(const LoaderCase& row, std::ostream* out) { *out << row.name; }

class NtLoader : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(NtLoader, StartsTheDefaultOrTheChoice) {
  const LoaderCase& row = GetParam();
  MachineFixture machine("F");
  std::string ini = "[boot loader]\r\n";
  ini += std::string("timeout=") + row.timeout + "\r\n";
  ini += std::string("default=") + row.defaultKey +
         "\r\n[operating systems]\r\n"
         "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" "
         "/fastdetect\r\n"
         "C:\\Avldr.bin=\"" +
         backupEntryName() + "\"\r\n";
  machine.write(1, "\\boot.ini", ini);
  if (row.choice) machine.user.addBootChoice(row.choice);

  const LoaderDecision decision = runNtLoader(machine.machine(), machine.user, machine.trace);
  EXPECT_EQ(decision.entry.key, row.startsKey);
  // The expected kind comes from the key. One starting with "multi", such as kWindows, means
  // Windows, while kAvldr means a boot-sector file.
  EXPECT_EQ(decision.kind, std::string(row.startsKey).rfind("multi", 0) == 0
                               ? LoaderDecision::Kind::kWindows
                               : LoaderDecision::Kind::kBootSectorFile);
  // The menu appears only when the timeout is not 0. In the first case, choice 1 is scripted but
  // never asked for.
  EXPECT_EQ(
      machine.trace.contains(TraceKind::kScreen, "Please select the operating system to start:"),
      row.menuShown);
}

constexpr const char* kWindows = "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS";
constexpr const char* kAvldr = "C:\\Avldr.bin";

// With two entries listed, choice 7 is out of range and falls back to the default. A default
// naming no listed entry starts the first entry, kWindows.
INSTANTIATE_TEST_SUITE_P(
    Cases, NtLoader,
    ::testing::Values(
        LoaderCase{"TimeoutZeroStartsTheDefaultAtOnce", "0", kAvldr, 1, kAvldr, false},
        LoaderCase{"MenuCountdownTakesTheDefault", "30", kWindows, 0, kWindows, true},
        LoaderCase{"MenuChoice", "30", kWindows, 2, kAvldr, true},
        LoaderCase{"ChoiceOutOfRangeTakesTheDefault", "30", kWindows, 7, kWindows, true},
        LoaderCase{"DefaultMatchesWithoutCase", "0", "c:\\AVLDR.BIN", 0, kAvldr, false},
        LoaderCase{"UnlistedDefaultFallsBackToTheFirstEntry", "0", "C:\\Other.bin", 0, kWindows,
                   false},
        LoaderCase{"WaitForeverTakesTheChoice", "-1", kWindows, 2, kAvldr, true},
        LoaderCase{"LongestCountdownTakesTheDefault", "999", kWindows, 0, kWindows, true}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return info.param.name; });

TEST(NtLoaderFile, MissingBootIniStartsWindows) {
  MachineFixture machine("F");
  // Flags are cleared first so that attributes on boot.ini do not stand in the way of deleting it.
  machine.setAttributes(1, "\\boot.ini", 0);
  std::remove(machine.hostPath(1, "\\boot.ini").c_str());
  EXPECT_EQ(runNtLoader(machine.machine(), machine.user, machine.trace).kind,
            LoaderDecision::Kind::kWindows);
}

}  // namespace
}  // namespace sim::testing

// Every pending operation staged as the program stages it, one over another
// too, booted on a FAT32 and on an NTFS system drive: each start ends in
// Windows, with the chosen image restored where the imaging succeeds. A
// restore saves boot.bak beside boot.chk, so no boot-time path can leave a
// boot.ini that starts the loaders again, or send a restore to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include "scenarios.h"
#include "staging_by_hand.h"
#include "test_payloads.h"

namespace sim::testing {
namespace {

constexpr const char* kOtherImage = "\\Ghost\\Other.gho";

struct Staged {
  std::string bootIniBefore;                  // boot.ini as the user had it
  std::optional<DiskSnapshot> restoredImage;  // what a successful restore brings back
  bool backup = false;                        // a backup runs last
};

struct Scenario {
  const char* name;
  std::function<Staged(MachineFixture&)> stage;
};

Staged restoreWithoutMenu(MachineFixture& machine, bool imageExists) {
  Staged staged{machine.read(1, "\\boot.ini"), std::nullopt, false};
  if (imageExists) {
    imagePartition1(machine);
    staged.restoredImage = machine.snapshot(1);
    machine.write(1, "\\AFTER.TXT", "made after the backup\r\n");
  }
  HandStaging(machine).stageRestore();
  return staged;
}

// The restore menu restores SysBak.gho; the user chooses Other.gho.
Staged restoreWithMenu(MachineFixture& machine, bool imageExists) {
  HandStaging(machine).addRestoreMenu();
  imagePartition1(machine);
  machine.write(1, "\\OTHER.TXT", "only in the chosen image\r\n");
  Staged staged{machine.read(1, "\\boot.ini"), std::nullopt, false};
  if (imageExists) {
    imagePartition1(machine, 2, kOtherImage);
    staged.restoredImage = machine.snapshot(1);
    machine.write(1, "\\AFTER.TXT", "made after the chosen image\r\n");
  }
  HandStaging(machine, "D:\\Ghost\\Other.gho").stageRestore();
  return staged;
}

const Scenario kScenarios[] = {
    {"restore, no menu", [](MachineFixture& m) { return restoreWithoutMenu(m, true); }},
    {"restore, no menu, image missing",
     [](MachineFixture& m) { return restoreWithoutMenu(m, false); }},
    {"restore with the menu", [](MachineFixture& m) { return restoreWithMenu(m, true); }},
    {"restore with the menu, image missing",
     [](MachineFixture& m) { return restoreWithMenu(m, false); }},
    {"backup over a pending restore",
     [](MachineFixture& m) {
       Staged staged{m.read(1, "\\boot.ini"), std::nullopt, true};
       imagePartition1(m);
       HandStaging staging(m);
       staging.stageRestore();
       staging.stageBackup();
       return staged;
     }},
    {"restore over a pending backup",
     [](MachineFixture& m) {
       imagePartition1(m);
       Staged staged{m.read(1, "\\boot.ini"), m.snapshot(1), false};
       HandStaging staging(m);
       staging.stageBackup();
       staging.stageRestore();
       return staged;
     }},
    {"backup over a pending backup",
     [](MachineFixture& m) {
       Staged staged{m.read(1, "\\boot.ini"), std::nullopt, true};
       HandStaging staging(m);
       staging.stageBackup();
       staging.stageBackup();
       return staged;
     }},
    {"restore over a pending restore",
     [](MachineFixture& m) {
       imagePartition1(m);
       Staged staged{m.read(1, "\\boot.ini"), m.snapshot(1), false};
       HandStaging staging(m);
       staging.stageRestore();
       staging.stageRestore();
       return staged;
     }},
};

struct FileSystemCase {
  const char* name;
  const char* layout;
};
void PrintTo(const FileSystemCase& row, std::ostream* out) { *out << row.name; }

class PendingOperations : public ::testing::TestWithParam<FileSystemCase> {
 protected:
  void SetUp() override {
    if (!TestPayloads::instance().available())
      GTEST_SKIP() << TestPayloads::instance().whyMissing();
  }
};

TEST_P(PendingOperations, EachEndsInWindowsWithTheChosenImageRestored) {
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    MachineFixture machine(GetParam().layout);
    const Staged staged = scenario.stage(machine);

    const RunResult result = machine.boot(true, 4);
    SCOPED_TRACE(traceText(machine.trace));
    ASSERT_EQ(result.outcome, RunOutcome::kWindowsStarted);
    EXPECT_EQ(result.starts.size(), 2u);
    EXPECT_FALSE(machine.trace.contains(TraceKind::kCommand, "call gr.bat"))
        << "the restore menu ran instead of the pending operation";
    const std::string bootIni = machine.read(1, "\\boot.ini");
    EXPECT_EQ(bootIni.find("default=C:\\Avldr.bin"), std::string::npos) << bootIni;
    if (staged.restoredImage) {
      EXPECT_EQ(listing(machine.snapshot(1)), listing(*staged.restoredImage));
      EXPECT_EQ(machine.snapshot(1), *staged.restoredImage);
    } else if (staged.backup) {
      // The backup made its image and left the restore menu behind.
      ASSERT_TRUE(machine.exists(2, kImageOnD));
      EXPECT_NE(bootIni.find(restoreEntryName()), std::string::npos) << bootIni;
      EXPECT_FALSE(machine.exists(1, "\\ghost\\boot.chk"));
      // Written after the dump, on NTFS through the driver loaded again
      // with its DPMI host.
      EXPECT_NE(machine.read(1, "\\pellucor.ini").find("operation=backup\r\nfailed=0"),
                std::string::npos);
    } else {
      // A restore that failed: Windows as before the staging.
      EXPECT_TRUE(
          machine.trace.contains(TraceKind::kScreen, "Ghost error: Unable to open image file"));
      EXPECT_EQ(bootIni, staged.bootIniBefore);
      EXPECT_FALSE(machine.exists(1, "\\ghost\\boot.chk"));
      EXPECT_NE(machine.read(1, "\\pellucor.ini").find("operation=restore\r\nfailed=1"),
                std::string::npos);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BySystemDrive, PendingOperations,
                         ::testing::Values(FileSystemCase{"Fat32", "FF"},
                                           FileSystemCase{"Ntfs", "NF"}),
                         [](const ::testing::TestParamInfo<FileSystemCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace sim::testing

// The loaders between boot.ini and DOS: each must find the build's file
// where the real one looks, or the start stops there.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

#include "dos/dos.h"
#include "scenarios.h"
#include "staging_by_hand.h"

namespace fs = std::filesystem;

namespace sim::testing {
namespace {

struct ChainCase {
  const char* name;
  void (*damage)(MachineFixture&);
  const char* stoppedAt;  // nullptr: DOS starts
};
void PrintTo(const ChainCase& row, std::ostream* out) { *out << row.name; }

void nothing(MachineFixture&) {}
void avldrMissing(MachineFixture& m) { fs::remove(m.hostPath(1, "\\Avldr.bin")); }
void avldrOtherBytes(MachineFixture& m) { m.write(1, "\\Avldr.bin", std::string(8192, '\0'), kHidden); }
void avlgoMissing(MachineFixture& m) { fs::remove(m.hostPath(1, "\\Avlgo.sys")); }
void avlgoOtherBytes(MachineFixture& m) { m.write(1, "\\Avlgo.sys", "not the loader", kHidden); }
void avlgoOnPartition2Only(MachineFixture& m) {
  m.write(2, "\\AVLGO.SYS", m.read(1, "\\Avlgo.sys"));
  fs::remove(m.hostPath(1, "\\Avlgo.sys"));
}
void imageOnPartition2Only(MachineFixture& m) {
  m.write(2, "\\ghost.img", m.read(1, "\\ghost.img"));
  fs::remove(m.hostPath(1, "\\ghost.img"));
}
void imageOtherBytes(MachineFixture& m) { m.write(1, "\\ghost.img", std::string(1474560, '\0'), kHidden); }
void namesInOtherCase(MachineFixture& m) {
  fs::rename(m.hostPath(1, "\\Avlgo.sys"), m.partitionDir(1) + "/AVLGO.SYS");
  fs::rename(m.hostPath(1, "\\ghost.img"), m.partitionDir(1) + "/GHOST.IMG");
}

class BootChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(BootChain, StopsWhereTheRealLoaderWould) {
  if (!TestPayloads::instance().available()) GTEST_SKIP() << TestPayloads::instance().whyMissing();
  MachineFixture machine("FF");
  HandStaging(machine).stageRestore();
  GetParam().damage(machine);
  const DiskSnapshot before = machine.snapshot(1);

  const RunResult result = machine.boot(false);
  SCOPED_TRACE(traceText(machine.trace));
  if (GetParam().stoppedAt) {
    EXPECT_EQ(result.outcome, RunOutcome::kBootStopped);
    EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, GetParam().stoppedAt));
    EXPECT_FALSE(machine.trace.contains(TraceKind::kStage, "MS-DOS 7.1 starts"));
    EXPECT_EQ(machine.snapshot(1), before);
  } else {
    EXPECT_TRUE(machine.trace.contains(TraceKind::kStage, "MS-DOS 7.1 starts"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, BootChain,
    ::testing::Values(ChainCase{"AllInPlace", nothing, nullptr},
                      ChainCase{"NamesInOtherLetterCase", namesInOtherCase, nullptr},
                      ChainCase{"SecondStageFoundOnAnyPartition", avlgoOnPartition2Only, nullptr},
                      ChainCase{"FirstStageMissing", avldrMissing, "NT loader: the boot-sector file is missing"},
                      ChainCase{"FirstStageNotTheBuilds", avldrOtherBytes, "first stage: Avldr.bin is not the build's"},
                      ChainCase{"SecondStageNowhere", avlgoMissing, "first stage: no AVLGO.SYS"},
                      ChainCase{"SecondStageNotTheBuilds", avlgoOtherBytes, "is not the build's Avlgo.sys"},
                      ChainCase{"ImageOnlyOnPartition2", imageOnPartition2Only, "second stage: no GHOST.IMG"},
                      ChainCase{"ImageNotTheBuilds", imageOtherBytes, "is not the build's ghost.img"}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sim::testing

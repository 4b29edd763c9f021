// The boot image's own scripts, read from the source tree, run with
// stand-ins that record each program: every line must be one the
// interpreter understands, on each of the three paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "batch_fixture.h"

namespace sim {
namespace {

namespace stdfs = std::filesystem;

class BootScriptsTest : public testing::BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    const stdfs::path scripts = PELLUCOR_BOOT_SCRIPTS_DIR;
    if (!stdfs::exists(scripts / "RUNGHOST.BAT")) GTEST_SKIP() << "no boot scripts at " << scripts;
    for (const auto& entry : stdfs::directory_iterator(scripts)) {
      std::ifstream in(entry.path(), std::ios::binary);
      machine.writeFile(
          'A', entry.path().filename().string(),
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    for (const char* name : {"COMMAND.COM", "ATTRIB.COM", "RESTART.COM", "XMSMAN.EXE",
                             "SMARTDRV.EXE", "XMSDSK.EXE", "HDPMI32.EXE", "NDOS.EXE", "TW.EXE",
                             "CTMOUSE.EXE", "MOVE.EXE", "DELTREE.EXE", "WBAT.COM"}) {
      machine.writeFile('A', name, "MZ");
    }
    for (const char* name :
         {"SMARTDRV", "XMSDSK", "HDPMI32", "NDOS", "TW", "CTMOUSE", "XMSMAN", "ATTRIB"}) {
      recordCalls(name);
    }
    interpreter.registerProgram("MOVE", [this](ProgramContext& context) {
      calls.push_back({"MOVE", context.args, context.commandLine, context.batchFile});
      return context.fs.moveFile(context.args.at(0), context.args.at(1)) == DosError::kNone ? 0 : 1;
    });
    interpreter.registerProgram("DELTREE", [this](ProgramContext& context) {
      calls.push_back({"DELTREE", context.args, context.commandLine, context.batchFile});
      context.fs.removeTree(context.args.at(1));
      return 0;
    });
    interpreter.registerProgram("GHOST", [this](ProgramContext& context) {
      calls.push_back({"GHOST", context.args, context.commandLine, context.batchFile});
      return ghostExitCode;
    });
    interpreter.registerProgram("WBAT", [this](ProgramContext& context) {
      calls.push_back({"WBAT", context.args, context.commandLine, context.batchFile});
      const std::string text = machine.readFile('A', "W.BAT");
      machine.writeFile(
          'A', "W.BAT",
          text.substr(0, text.find('\n') + 1) + "set WBAT=R\r\nset ?=" + menuChoice + "\r\n");
      return 0;
    });
    interpreter.registerProgram("RESTART", [this](ProgramContext& context) -> int {
      calls.push_back({"RESTART", context.args, context.commandLine, context.batchFile});
      throw MachineRestart{"warm restart"};
    });

    machine.writeFile('C', "boot.ini", "ini");
    machine.writeFile('C', "Avldr.bin", "ldr");
    machine.writeFile('C', "Avlgo.sys", "go");
    machine.writeFile('C', "ghost.img", "img");
    machine.writeFile('C', "ghost/ghost.exe", "MZ");
    machine.writeFile('C', "ghost/ghost.bat", "@echo off\r\n\r\nGhost.exe -dump\r\n\r\n");
    machine.writeFile('C', "ghost/boot.chk", "chk");
  }

  int ghostExitCode = 0;

  void start() {
    try {
      interpreter.runBatchFile("A:\\AUTOEXEC.BAT");
      ADD_FAILURE() << "the scripts ended without a restart";
    } catch (const MachineRestart&) {
    }
    for (const char* problem : {"Bad command", "Syntax error", "Label not found", "not simulated",
                                "missing", "Invalid drive"}) {
      EXPECT_EQ(trace.find(problem), std::string::npos) << problem << "\n" << trace;
    }
  }

  std::string menuChoice = "1";
};

TEST_F(BootScriptsTest, OneTimePathCleansUpThenRunsGhostBatFromZ) {
  machine.writeFile('C', "ghost/boot.bak", "bak");
  start();
  // boot.chk, then boot.bak, go back over boot.ini before the driver is
  // unloaded; CLEAN.BAT's own move then finds nothing left to move.
  EXPECT_EQ(callNames(),
            (std::vector<std::string>{"SMARTDRV", "XMSDSK", "HDPMI32", "NDOS", "TW", "ATTRIB",
                                      "MOVE", "MOVE", "XMSMAN", "MOVE", "ATTRIB", "DELTREE",
                                      "ATTRIB", "GHOST", "HDPMI32", "NDOS", "ATTRIB", "RESTART"}));
  EXPECT_EQ(variable("DRV"), "c");
  EXPECT_EQ(machine.readFile('C', "boot.ini"), "bak");
  for (const char* gone : {"Avldr.bin", "Avlgo.sys", "ghost.img", "ghost"})
    EXPECT_FALSE(machine.hostExists('C', gone));
  EXPECT_TRUE(machine.hostExists('Z', "ghost.bat"));
  EXPECT_EQ(calls[13].batchFile, "Z:\\ghost.bat");
}

TEST_F(BootScriptsTest, PendingPathPutsBootIniBackAndRunsGhostBat) {
  machine.writeFile('C', "ghost/Restore.bat", "@echo off\r\n\r\nGhost.exe -load\r\n\r\n");
  machine.writeFile('C', "ghost/boot.bak", "bak");
  start();
  EXPECT_EQ(callNames(), (std::vector<std::string>{"SMARTDRV", "XMSDSK", "HDPMI32", "NDOS", "TW",
                                                   "ATTRIB", "MOVE", "ATTRIB", "XMSMAN", "GHOST",
                                                   "HDPMI32", "NDOS", "ATTRIB", "RESTART"}));
  EXPECT_EQ(calls[9].args, (std::vector<std::string>{"-dump"}));
  EXPECT_EQ(machine.readFile('C', "boot.ini"), "bak");
  EXPECT_FALSE(machine.hostExists('C', "ghost/ghost.bat"));
  EXPECT_FALSE(machine.hostExists('C', "ghost/boot.chk"));
  EXPECT_TRUE(machine.hostExists('C', "ghost/Restore.bat"));
}

// After the imaging tool has run, the boot-time side alone knows whether it
// completed: a backup whose tool failed gets the menu of before back, and
// either way a record names the staging, the operation and the outcome.
struct DumpOutcome {
  const char* name;
  int exitCode;
  bool menuBefore;  // the staging left Restore.err
  const char* bootIni;
  const char* restoreBat;  // "" gone
  const char* failed;
};
void PrintTo(const DumpOutcome& row, std::ostream* out) { *out << row.name; }

class AfterTheDump : public BootScriptsTest, public ::testing::WithParamInterface<DumpOutcome> {};

TEST_P(AfterTheDump, AFailedDumpPutsTheMenuOfBeforeBackAndEveryRunIsRecorded) {
  const DumpOutcome& c = GetParam();
  ghostExitCode = c.exitCode;
  machine.writeFile('C', "ghost/ghost.bat",
                    "@echo off\r\n\r\nset pgid=0123456789ABCDEF\r\n\r\nset pgop=backup\r\n\r\n"
                    "Ghost.exe -dump\r\n\r\nif errorlevel 1 set pgerr=1\r\n\r\n");
  machine.writeFile('C', "ghost/Restore.bat", "new menu");
  machine.writeFile('C', "ghost/boot.bak", "bak");
  machine.writeFile('C', "ghost/boot.err", "err");
  if (c.menuBefore) machine.writeFile('C', "ghost/Restore.err", "old menu");
  start();
  EXPECT_EQ(machine.readFile('C', "boot.ini"), c.bootIni);
  if (*c.restoreBat) {
    EXPECT_EQ(machine.readFile('C', "ghost/Restore.bat"), c.restoreBat);
  } else {
    EXPECT_FALSE(machine.hostExists('C', "ghost/Restore.bat"));
  }
  // Neither fallback is left on the drive, nor in the image the dump made.
  EXPECT_FALSE(machine.hostExists('C', "ghost/boot.err"));
  EXPECT_FALSE(machine.hostExists('C', "ghost/Restore.err"));
  EXPECT_EQ(machine.readFile('C', "pellucor.ini"),
            std::string("[result]\r\nid=0123456789ABCDEF\r\noperation=backup\r\nfailed=") +
                c.failed + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    ByOutcome, AfterTheDump,
    ::testing::Values(DumpOutcome{"Completed", 0, true, "bak", "new menu", "0"},
                      DumpOutcome{"FailedMenuOfBeforeBack", 1, true, "err", "old menu", "1"},
                      DumpOutcome{"FailedNoMenuBefore", 1, false, "err", "", "1"}),
    [](const ::testing::TestParamInfo<DumpOutcome>& info) { return info.param.name; });

// The restore menu: Restore.bat alone, nothing pending.
void leaveTheRestoreMenuAlone(const sim::testing::ScratchMachine& machine) {
  machine.writeFile('C', "ghost/Restore.bat", "@echo off\r\n\r\nGhost.exe -load\r\n\r\n");
  std::filesystem::remove(machine.hostPath('C', "ghost/ghost.bat"));
  std::filesystem::remove(machine.hostPath('C', "ghost/boot.chk"));
}

TEST_F(BootScriptsTest, RestoreMenuRunsRestoreBatForButtonOne) {
  leaveTheRestoreMenuAlone(machine);
  start();
  EXPECT_EQ(callNames(),
            (std::vector<std::string>{"SMARTDRV", "XMSDSK", "HDPMI32", "NDOS", "TW", "ATTRIB",
                                      "XMSMAN", "ATTRIB", "CTMOUSE", "WBAT", "GHOST", "HDPMI32",
                                      "NDOS", "ATTRIB", "RESTART"}));
  EXPECT_EQ(calls[9].args, (std::vector<std::string>{"$W", "box", "(+white", "on", "red)",
                                                     "@GR.BAT:menu", "#1", "15"}));
  EXPECT_EQ(calls[10].args, (std::vector<std::string>{"-load"}));
  EXPECT_EQ(calls[10].batchFile, "Z:\\Restore.bat");
}

TEST_F(BootScriptsTest, RestoreMenuRestartsForButtonTwo) {
  leaveTheRestoreMenuAlone(machine);
  menuChoice = "2";
  start();
  EXPECT_EQ(callNames(),
            (std::vector<std::string>{"SMARTDRV", "XMSDSK", "HDPMI32", "NDOS", "TW", "ATTRIB",
                                      "XMSMAN", "ATTRIB", "CTMOUSE", "WBAT", "RESTART"}));
}

}  // namespace
}  // namespace sim

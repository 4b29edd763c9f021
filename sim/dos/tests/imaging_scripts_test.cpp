// The one-time and restore-menu scripts the Windows side writes, byte for
// byte as in its worked examples (image D:\Ghost\SysBak.gho, partition 2),
// run the way the boot-time scripts run them: "call ghost.bat >nul" from Z:
// and "call Restore.bat" from A: through the path.
#include <gtest/gtest.h>

#include <algorithm>

#include "batch_fixture.h"
#include "staging/imaging_script_text.h"
#include "tests/imaging_script_bytes.h"
#include "tests/imaging_script_examples.h"

namespace sim {
namespace {

using pellucor::examples::kBackupOverExistingImage;
using pellucor::examples::kBackupToNewImage;
using pellucor::examples::kRestoreScript;

using Args = std::vector<std::string>;

class ImagingScriptsTest : public testing::BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    machine.writeFile('Z', "ghost.exe", "MZ");
    machine.writeFile('Z', "ATTRIB.COM", "MZ");
    interpreter.environment()["PATH"] = "a:\\;z:\\";
    // The imaging stand-in makes the image file where a dump names it (DOS
    // sees partition 2 as D: here).
    interpreter.registerProgram("GHOST", [this](ProgramContext& context) {
      calls.push_back({"GHOST", context.args, context.commandLine, context.batchFile});
      const std::string& line = context.commandLine;
      const std::size_t destination = line.find("dst=1:2\\");
      if (line.find("mode=pdump") != std::string::npos && destination != std::string::npos) {
        const std::size_t start = destination + 8;
        std::string path = line.substr(start, line.find(' ', start) - start);
        std::replace(path.begin(), path.end(), '\\', '/');
        machine.writeFile('D', path, "image");
      }
      return 0;
    });
    recordCalls("ATTRIB");
  }
  void runOneTimeScript(const char* text) {
    machine.writeFile('Z', "ghost.bat", text);
    machine.fs.setCurrentDrive('Z');
    interpreter.execute("call ghost.bat >nul");
  }
};

TEST_F(ImagingScriptsTest, RestoreRunsGhostOnceWithTheLoadLine) {
  runOneTimeScript(kRestoreScript);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (Args{"-nousb", "-clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1",
                                 "-sure", "-rb"}));
}

TEST_F(ImagingScriptsTest, RestoreMenuFindsRestoreBatOnZThroughThePath) {
  machine.writeFile('Z', "Restore.bat", kRestoreScript);
  machine.fs.setCurrentDrive('A');
  interpreter.execute("call Restore.bat");
  EXPECT_EQ(callNames(), (std::vector<std::string>{"GHOST"}));
}

TEST_F(ImagingScriptsTest, BackupOverAPlainExistingImageFindsUnlocksDumpsAndLocks) {
  machine.writeFile('D', "Ghost/SysBak.gho", "old image");
  runOneTimeScript(kBackupOverExistingImage);
  EXPECT_EQ(variable("GFILE"), "d");
  ASSERT_EQ(callNames(), (std::vector<std::string>{"ATTRIB", "GHOST", "ATTRIB"}));
  // COMMAND.COM passes the "2" of "2>nul" on to ATTRIB.
  EXPECT_EQ(calls[0].args, (Args{"-r", "-s", "-h", "d:\\Ghost\\SysBak.gho", "2"}));
  EXPECT_EQ(calls[1].args, (Args{"-nousb", "-clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho",
                                 "-z9", "-sure", "-fro"}));
  EXPECT_EQ(calls[2].args, (Args{"+r", "+h", "d:\\Ghost\\SysBak.gho", "2"}));
}

// An image left by an earlier backup is read-only and hidden (or also
// system): IF EXIST still finds it.
TEST_F(ImagingScriptsTest, BackupOverALockedImageFindsItToo) {
  machine.writeFile('D', "Ghost/SysBak.gho", "old image");
  machine.fs.setAttributes("d:\\ghost\\sysbak.gho", kReadOnly | kHidden | kSystem);
  runOneTimeScript(kBackupOverExistingImage);
  EXPECT_EQ(variable("GFILE"), "d");
  ASSERT_EQ(callNames(), (std::vector<std::string>{"ATTRIB", "GHOST", "ATTRIB"}));
  EXPECT_EQ(calls[0].args, (Args{"-r", "-s", "-h", "d:\\Ghost\\SysBak.gho", "2"}));
}

TEST_F(ImagingScriptsTest, BackupToANewImageDumpsThenFindsAndLocks) {
  runOneTimeScript(kBackupToNewImage);
  EXPECT_EQ(variable("GFILE"), "d");
  ASSERT_EQ(callNames(), (std::vector<std::string>{"GHOST", "ATTRIB"}));
  EXPECT_EQ(calls[1].args, (Args{"+r", "+s", "+h", "d:\\Ghost\\SysBak.gho", "2"}));
}

// ghost.bat for a backup to a new image at `pathOnD`, as the Windows side
// writes it.
std::string backupToNewImage(const std::string& pathOnD) {
  return pellucor::examples::scriptBytes(pellucor::backupLines(
      2, "D:" + pathOnD, /*imageExists=*/false, pellucor::examples::kStagingId));
}

// COMMAND.COM drops what a batch line holds beyond 127 bytes. The find line
// (70 bytes once "%%" counts once, 13 after the path) loses "set gfile"
// from a path of 46 characters on; the dump line (50 bytes before the path)
// loses its switches from 63 on and the end of the image's name from 78 on.
TEST_F(ImagingScriptsTest, LongImagePathsLoseTheEndOfTheirLines) {
  const std::string findCut = "\\IMAGES\\OFFICE01\\PC000001\\WINXPSP3\\WEEKLY\\SYSBAK.GHO";
  const std::string dumpCut =
      "\\IMAGES\\OFFICE01\\PC000001\\WINXPSP3\\WEEKLY\\Y2026\\DECEMBER"
      "\\WEEK50\\MONDAY\\SYSBAK.GHO";
  ASSERT_EQ(findCut.size(), 52u);
  ASSERT_EQ(dumpCut.size(), 81u);
  struct Case {
    const char* name;
    std::string path;
    Args dumpArgs;
    std::string gfile;
  };
  const Case cases[] = {
      {"find line cut",
       findCut,
       {"-nousb", "-clone,mode=pdump,src=1:1,dst=1:2" + findCut, "-z9", "-sure", "-fro"},
       "<unset>"},
      // The image lands under the name cut short, and Ghost asks its questions.
      {"dump line cut",
       dumpCut,
       {"-nousb", "-clone,mode=pdump,src=1:1,dst=1:2" + dumpCut.substr(0, 77)},
       "<unset>"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    calls.clear();
    interpreter.environment().erase("GFILE");
    runOneTimeScript(backupToNewImage(row.path).c_str());
    ASSERT_EQ(callNames(), (std::vector<std::string>{"GHOST", "ATTRIB"}));
    EXPECT_EQ(calls[0].args, row.dumpArgs);
    EXPECT_EQ(variable("GFILE"), row.gfile);
    EXPECT_EQ(calls[1].args, (Args{"+r", "+s", "+h", ":" + row.path, "2"}));
  }
}

TEST_F(ImagingScriptsTest, HeaderOnlyScriptRunsNothing) {
  runOneTimeScript("@echo off\r\n\r\n");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(trace.find("Bad command"), std::string::npos) << trace;
}

}  // namespace
}  // namespace sim

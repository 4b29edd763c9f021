#include "batch_interpreter.h"

#include <gtest/gtest.h>

#include "batch_fixture.h"

namespace sim {
namespace {

using testing::BatchFixture;

class BatchInterpreterTest : public BatchFixture {};

TEST_F(BatchInterpreterTest, ForLoopLeavesTheLastMatchingDrive) {
  machine.writeFile('C', "ghost/ghost.exe", "MZ");
  machine.writeFile('E', "GHOST/GHOST.EXE", "MZ");
  writeScript('A', "FIND.BAT",
              {"@echo off", "for %%c in (c d e f) do if exist %%c:\\ghost\\ghost.exe set drv=%%c",
               "set bak=%drv%:\\ghost\\boot.bak"});
  interpreter.runBatchFile("A:\\FIND.BAT");
  EXPECT_EQ(variable("DRV"), "e");
  EXPECT_EQ(variable("BAK"), "e:\\ghost\\boot.bak");
}

TEST_F(BatchInterpreterTest, ForLoopOverNoMatchLeavesTheVariableUnsetAndPathsWithoutDrive) {
  installProgram('A', "ATTRIB.COM", "ATTRIB");
  writeScript('A', "FIND.BAT",
              {"for %%c in (c d e) do if exist %%c:\\ghost\\ghost.exe set drv=%%c",
               "attrib %drv%:\\*.* -r"});
  interpreter.runBatchFile("A:\\FIND.BAT");
  EXPECT_EQ(variable("DRV"), "<unset>");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{":\\*.*", "-r"}));
}

TEST_F(BatchInterpreterTest, GotoFindsLabelsWithoutCaseAndIgnoresTrailingText) {
  writeScript('A', "GR.BAT",
              {"goto MENU >nul", "set skipped=1", ":menu \" Pellucor v2.0 \" [x]", "set menu=1",
               "goto end now", "set skipped=2", ":END", "set end=1"});
  interpreter.runBatchFile("A:\\GR.BAT");
  EXPECT_EQ(variable("SKIPPED"), "<unset>");
  EXPECT_EQ(variable("MENU"), "1");
  EXPECT_EQ(variable("END"), "1");
}

TEST_F(BatchInterpreterTest, MissingLabelEndsOnlyThatBatchFile) {
  writeScript('A', "OUTER.BAT", {"call inner.bat", "set outer=back"});
  writeScript('A', "INNER.BAT", {"goto nowhere", "set inner=ran"});
  interpreter.runBatchFile("A:\\OUTER.BAT");
  EXPECT_EQ(variable("INNER"), "<unset>");
  EXPECT_EQ(variable("OUTER"), "back");
  EXPECT_NE(trace.find("Label not found"), std::string::npos);
}

TEST_F(BatchInterpreterTest, CallReturnsButABatchFileRunByNameDoesNot) {
  writeScript(
      'A', "MAIN.BAT",
      {"call sub.bat one two", "set after_call=%result%", "chain.bat", "set after_chain=1"});
  writeScript('A', "SUB.BAT", {"set result=%0:%1:%2:%3"});
  writeScript('A', "CHAIN.BAT", {"set chained=1"});
  interpreter.runBatchFile("A:\\MAIN.BAT");
  EXPECT_EQ(variable("AFTER_CALL"), "sub.bat:one:two:");
  EXPECT_EQ(variable("CHAINED"), "1");
  EXPECT_EQ(variable("AFTER_CHAIN"), "<unset>");
}

TEST_F(BatchInterpreterTest, CallInsideForRunsEachBatchFileToItsEnd) {
  writeScript('A', "MAIN.BAT", {"for %%n in (x y) do call add.bat %%n", "set done=%list%"});
  writeScript('A', "ADD.BAT", {"set list=%list%%1"});
  interpreter.runBatchFile("A:\\MAIN.BAT");
  EXPECT_EQ(variable("DONE"), "xy");
}

TEST_F(BatchInterpreterTest, ErrorlevelMeansAtLeast) {
  installProgram('A', "WBAT.COM", "WBAT", 100);
  writeScript('A', "T.BAT",
              {"wbat", "if errorlevel 100 set ge100=yes", "if errorlevel 101 set ge101=yes",
               "if not errorlevel 101 set not101=yes", "if errorlevel 0 set ge0=yes"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_EQ(interpreter.errorLevel(), 100);
  EXPECT_EQ(variable("GE100"), "yes");
  EXPECT_EQ(variable("GE101"), "<unset>");
  EXPECT_EQ(variable("NOT101"), "yes");
  EXPECT_EQ(variable("GE0"), "yes");
}

TEST_F(BatchInterpreterTest, StringComparisonIsExact) {
  const std::pair<const char*, bool> cases[] = {
      {"1", true}, {"2", false}, {"", false}, {"1 ", false}, {"11", false}};
  for (const auto& [value, runs] : cases) {
    SCOPED_TRACE(std::string("? is \"") + value + "\"");
    interpreter.environment().erase("CHOSEN");
    interpreter.environment()["?"] = value;
    if (std::string(value).empty()) interpreter.environment().erase("?");
    writeScript('A', "T.BAT", {"if \"%?%\"==\"1\" set chosen=yes"});
    interpreter.runBatchFile("A:\\T.BAT");
    EXPECT_EQ(variable("CHOSEN"), runs ? "yes" : "<unset>");
  }
  writeScript('A', "CASE.BAT",
              {"set x=abc", "if %x%==ABC set upper=yes", "if not %x%==ABC set differs=yes"});
  interpreter.runBatchFile("A:\\CASE.BAT");
  EXPECT_EQ(variable("UPPER"), "<unset>");
  EXPECT_EQ(variable("DIFFERS"), "yes");
}

TEST_F(BatchInterpreterTest, SetKeepsTheValueAsTypedAndDeletesOnEmpty) {
  writeScript('A', "T.BAT",
              {"set DIRCMD=/O:N", "set comspec=z:\\command.com", "set spaced=a b ", "set ?=1",
               "set gone=x", "set gone=", "set copy=%undefined%%?%"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_EQ(variable("DIRCMD"), "/O:N");
  EXPECT_EQ(variable("COMSPEC"), "z:\\command.com");
  EXPECT_EQ(variable("SPACED"), "a b ");
  EXPECT_EQ(variable("?"), "1");
  EXPECT_EQ(variable("GONE"), "<unset>");
  EXPECT_EQ(variable("COPY"), "1");
}

// COMMAND.COM keeps 127 bytes of a batch line as it stands after
// substitution ("%%" is one byte, a variable its value) and drops the rest;
// a leading '@' does not count.
TEST_F(BatchInterpreterTest, BatchLinesAreCutAt127Bytes) {
  const std::string x121(121, 'x');
  interpreter.environment()["LONG"] = std::string(200, 'v');
  struct Case {
    const char* name;
    std::string line;
    std::string value;  // of V afterwards
  };
  const Case cases[] = {
      {"127 bytes stay whole", "set v=" + x121, x121},
      {"the 128th byte goes", "set v=" + x121 + "yz", x121},
      {"leading blanks count", "  set v=" + x121, std::string(119, 'x')},
      {"the @ does not count", "@set v=" + x121 + "y", x121},
      {"a variable counts by its value", "set v=%long%", std::string(121, 'v')},
      {"a doubled percent counts once", "set v=" + std::string(242, '%') + "y",
       std::string(121, '%')},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    machine.writeFile('A', "LONG.BAT", row.line + "\r\nset after=1\r\n");
    interpreter.environment().erase("AFTER");
    interpreter.runBatchFile("A:\\LONG.BAT");
    EXPECT_EQ(variable("V"), row.value);
    EXPECT_EQ(variable("AFTER"), "1");  // the next line is read from its own start
  }
}

TEST_F(BatchInterpreterTest, PathTakesBothForms) {
  writeScript('A', "T.BAT", {"path=a:\\;z:\\"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_EQ(variable("PATH"), "a:\\;z:\\");
  writeScript('A', "T.BAT", {"path c:\\dos"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_EQ(variable("PATH"), "c:\\dos");
}

TEST_F(BatchInterpreterTest, RedirectionWithoutSpaceStillRunsTheProgramAndDiscardsItsOutput) {
  installProgram('A', "SMARTDRV.EXE", "SMARTDRV");
  installProgram('A', "XMSDSK.EXE", "XMSDSK");
  writeScript('A', "T.BAT", {"smartdrv>nul", "xmsdsk 4096 z: /y>nul", "xmsdsk>a:\\log.txt"});
  interpreter.runBatchFile("A:\\T.BAT");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].args.empty());
  EXPECT_EQ(calls[1].args, (std::vector<std::string>{"4096", "z:", "/y"}));
  EXPECT_EQ(calls[1].commandLine, "4096 z: /y");
  EXPECT_NE(trace.find("SMARTDRV ran   (>NUL)"), std::string::npos) << trace;
  EXPECT_EQ(machine.readFile('A', "log.txt"), "XMSDSK ran\r\n");
}

TEST_F(BatchInterpreterTest, TwoGreaterThanIsNoRedirectionInCommandCom) {
  installProgram('Z', "ATTRIB.COM", "ATTRIB");
  machine.fs.setCurrentDrive('Z');
  writeScript('Z', "T.BAT", {"attrib -r -s -h d:\\Ghost\\SysBak.gho >nul 2>nul"});
  interpreter.runBatchFile("Z:\\T.BAT");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args,
            (std::vector<std::string>{"-r", "-s", "-h", "d:\\Ghost\\SysBak.gho", "2"}));
}

TEST_F(BatchInterpreterTest, LooksInTheCurrentDirectoryThenAlongThePath) {
  installProgram('A', "TOOL.EXE", "TOOL");
  machine.writeFile('Z', "TOOL.COM", "MZ");  // later on the path: never reached
  machine.writeFile('C', "tool.bat", "set wrong=1\r\n");
  machine.writeFile('Z', "ONLYZ.EXE", "MZ");
  machine.writeFile('Z', "BOTH.EXE", "MZ");
  machine.writeFile('Z', "BOTH.COM", "MZ");  // .COM before .EXE in one directory
  recordCalls("ONLYZ");
  recordCalls("BOTH");
  interpreter.environment()["PATH"] = "a:\\;z:\\";
  machine.fs.setCurrentDrive('C');
  writeScript('A', "T.BAT", {"call tool", "onlyz", "both", "missing arg", "set after=1"});
  interpreter.runBatchFile("A:\\T.BAT");
  // tool.bat in the current directory C:\ wins over A:\TOOL.EXE on the path.
  EXPECT_EQ(variable("WRONG"), "1");
  EXPECT_EQ(callNames(), (std::vector<std::string>{"ONLYZ", "BOTH"}));
  EXPECT_NE(trace.find("Z:\\BOTH.COM exit code 0"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Bad command or file name: missing"), std::string::npos) << trace;
  EXPECT_EQ(variable("AFTER"), "1");
}

TEST_F(BatchInterpreterTest, NamesWithExtensionFindThatFileOnly) {
  machine.writeFile('A', "restart.com", "MZ");
  machine.writeFile('Z', "Ghost.exe", "MZ");
  machine.writeFile('Z', "notes.txt", "x");
  recordCalls("RESTART");
  recordCalls("GHOST");
  interpreter.environment()["PATH"] = "a:\\;z:\\";
  writeScript('A', "T.BAT", {"Restart.com", "ghost.EXE -clone", "notes.txt", "ghost.com"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_EQ(callNames(), (std::vector<std::string>{"RESTART", "GHOST"}));
  EXPECT_NE(trace.find("Bad command or file name: notes.txt"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Bad command or file name: ghost.com"), std::string::npos) << trace;
}

TEST_F(BatchInterpreterTest, ProgramReceivesItsArgumentsAndTheRunningBatchFile) {
  installProgram('Z', "GHOST.EXE", "GHOST");
  machine.fs.setCurrentDrive('Z');
  writeScript(
      'Z', "ghost.bat",
      {"Ghost.exe -nousb -clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1 -sure -rb"});
  interpreter.execute("call ghost.bat >nul");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{
                               "-nousb", "-clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1",
                               "-sure", "-rb"}));
  EXPECT_EQ(calls[0].commandLine,
            "-nousb -clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1 -sure -rb");
  EXPECT_EQ(calls[0].batchFile, "Z:\\ghost.bat");
}

TEST_F(BatchInterpreterTest, ProgramFileWithoutStandInCountsAsSuccess) {
  machine.writeFile('A', "HDPMI32.EXE", "MZ");
  installProgram('A', "FAIL.EXE", "FAIL", 3);
  writeScript('A', "T.BAT", {"fail", "hdpmi32>nul", "if errorlevel 1 set failed=yes"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_EQ(interpreter.errorLevel(), 0);
  EXPECT_EQ(variable("FAILED"), "<unset>");
  EXPECT_NE(trace.find("no stand-in for A:\\HDPMI32.EXE"), std::string::npos) << trace;
}

// W.BAT's first line runs the menu tool, which rewrites the lines after it;
// DOS then reads on from the new content.
TEST_F(BatchInterpreterTest, BatchFileRewrittenWhileItRunsIsReadOnFromItsNewContent) {
  machine.writeFile('A', "WBAT.COM", "MZ");
  writeScript('A', "W.BAT", {"WBAT $W %1 %2 %3 %4 %5 %6 %7 %8 %9", "set WBAT=R", "set ?=1"});
  std::vector<std::string> seen;
  interpreter.registerProgram("WBAT", [&](ProgramContext& context) {
    seen = context.args;
    const std::optional<std::string> host = context.fs.resolve(context.batchFile);
    const std::string text = machine.readFile('A', "W.BAT");
    const std::string firstLine = text.substr(0, text.find('\n') + 1);
    machine.writeFile('A', "W.BAT", firstLine + "set WBAT=R\r\nset ?=2\r\n");
    return host ? 2 : 255;
  });
  writeScript(
      'A', "GR.BAT",
      {"A:", "call w.bat box (+white on red) @GR.BAT:menu #1,15", "if errorlevel 100 goto reboot",
       "if \"%?%\"==\"2\" goto reboot", "set restored=1", ":reboot", "set rebooted=1"});
  interpreter.runBatchFile("A:\\GR.BAT");
  EXPECT_EQ(seen, (std::vector<std::string>{"$W", "box", "(+white", "on", "red)", "@GR.BAT:menu",
                                            "#1", "15"}));
  EXPECT_EQ(variable("?"), "2");
  EXPECT_EQ(variable("WBAT"), "R");
  EXPECT_EQ(variable("RESTORED"), "<unset>");
  EXPECT_EQ(variable("REBOOTED"), "1");
}

TEST_F(BatchInterpreterTest, RestartPassesThroughAndEndsTheRun) {
  machine.writeFile('A', "RESTART.COM", "MZ");
  interpreter.registerProgram("RESTART", [](ProgramContext& context) -> int {
    context.output += "restarting\n";
    throw MachineRestart{"warm restart"};
  });
  writeScript('A', "OUTER.BAT", {"call inner.bat", "set after=1"});
  writeScript('A', "INNER.BAT", {"restart.com", "set inner_after=1"});
  try {
    interpreter.runBatchFile("A:\\OUTER.BAT");
    FAIL() << "no restart";
  } catch (const MachineRestart& restart) {
    EXPECT_EQ(restart.how, "warm restart");
  }
  EXPECT_EQ(variable("AFTER"), "<unset>");
  EXPECT_EQ(variable("INNER_AFTER"), "<unset>");
  EXPECT_NE(trace.find("| restarting"), std::string::npos) << trace;
}

TEST_F(BatchInterpreterTest, EndlessScriptsAreStopped) {
  BatchInterpreter bounded(machine.fs, nullptr, BatchLimits{1000, 16});
  writeScript('A', "LOOP.BAT", {":top", "goto top"});
  EXPECT_THROW(bounded.runBatchFile("A:\\LOOP.BAT"), BatchRunaway);
  writeScript('A', "SELF.BAT", {"call self.bat"});
  EXPECT_THROW(bounded.runBatchFile("A:\\SELF.BAT"), BatchRunaway);
}

TEST_F(BatchInterpreterTest, DriveChangesAndInvalidDrives) {
  writeScript('A', "T.BAT", {"z:", "set here=%undefined%", "q:", "A:"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_EQ(machine.fs.currentDrive(), 'A');
  EXPECT_NE(trace.find("Invalid drive"), std::string::npos) << trace;
  interpreter.execute("z:");
  EXPECT_EQ(machine.fs.currentDrive(), 'Z');
}

TEST_F(BatchInterpreterTest, EchoPrintsItsTextAndDotMeansAnEmptyLine) {
  writeScript(
      'A', "T.BAT",
      {"@echo off", "echo.", "echo    indented text", "echo", "cls", "rem a remark", ":: a label"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_NE(trace.find("[A:\\T.BAT] echo.\n    | \n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("|    indented text\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("| ECHO is off\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("[A:\\T.BAT] rem a remark\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("a label"), std::string::npos) << trace;
}

TEST_F(BatchInterpreterTest, CopyTakesWildcardsIntoADirectoryButNotHiddenFiles) {
  machine.writeFile('C', "ghost/ghost.exe", "exe");
  machine.writeFile('C', "ghost/ghost.bat", "bat");
  machine.writeFile('C', "ghost/secret.bin", "s");
  machine.fs.setAttributes("c:\\ghost\\secret.bin", kHidden);
  machine.fs.setAttributes("c:\\ghost", kHidden);  // a hidden directory is still read through
  writeScript('A', "T.BAT",
              {"set drv=c", "copy %drv%:\\ghost\\*.* z:\\ >nul", "copy a:\\none.txt z:\\"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_EQ(machine.readFile('Z', "ghost.exe"), "exe");
  EXPECT_EQ(machine.readFile('Z', "ghost.bat"), "bat");
  EXPECT_FALSE(machine.hostExists('Z', "secret.bin"));
  EXPECT_NE(trace.find("2 file(s) copied   (>NUL)"), std::string::npos) << trace;
  EXPECT_NE(trace.find("File not found - a:\\none.txt"), std::string::npos) << trace;
}

TEST_F(BatchInterpreterTest, DeleteLeavesReadOnlyAndHiddenFiles) {
  machine.writeFile('C', "plain.txt", "p");
  machine.writeFile('C', "locked.txt", "l");
  machine.writeFile('C', "hidden.txt", "h");
  machine.fs.setAttributes("c:\\locked.txt", kReadOnly);
  machine.fs.setAttributes("c:\\hidden.txt", kHidden);
  writeScript('A', "T.BAT", {"del c:\\plain.txt >nul", "del c:\\locked.txt", "del c:\\hidden.txt"});
  interpreter.runBatchFile("A:\\T.BAT");
  EXPECT_FALSE(machine.hostExists('C', "plain.txt"));
  EXPECT_TRUE(machine.hostExists('C', "locked.txt"));
  EXPECT_TRUE(machine.hostExists('C', "hidden.txt"));
  EXPECT_NE(trace.find("Access denied"), std::string::npos) << trace;
  EXPECT_NE(trace.find("File not found"), std::string::npos) << trace;
}

// COMMAND.COM's IF EXIST looks with the hidden and system attributes: every
// file exists for it, a directory does not; NUL exists in any directory.
TEST_F(BatchInterpreterTest, IfExistSeesFilesWhateverTheirAttributesButNoDirectories) {
  machine.writeFile('C', "plain.gho", "x");
  machine.writeFile('C', "hidden.gho", "x");
  machine.writeFile('C', "system.gho", "x");
  machine.makeDirectory('C', "ghost");
  machine.fs.setAttributes("c:\\hidden.gho", kReadOnly | kHidden);
  machine.fs.setAttributes("c:\\system.gho", kReadOnly | kHidden | kSystem);
  const std::pair<const char*, bool> cases[] = {
      {"c:\\plain.gho", true},  {"C:\\PLAIN.GHO", true},   {"c:\\hidden.gho", true},
      {"c:\\system.gho", true}, {"c:\\none.gho", false},   {"c:\\ghost", false},
      {"c:\\ghost\\nul", true}, {"c:\\nodir\\nul", false}, {"c:\\*.gho", true},
      {"c:\\*.txt", false},     {"q:\\plain.gho", false},  {":\\plain.gho", false},
  };
  for (const auto& [path, exists] : cases) {
    SCOPED_TRACE(path);
    interpreter.environment().erase("FOUND");
    writeScript('A', "T.BAT", {std::string("if exist ") + path + " set found=1"});
    interpreter.runBatchFile("A:\\T.BAT");
    EXPECT_EQ(variable("FOUND"), exists ? "1" : "<unset>");
  }
}

TEST_F(BatchInterpreterTest, DeletedBatchFileEndsTheRunWithoutHarm) {
  machine.writeFile('A', "ERASER.COM", "MZ");
  interpreter.registerProgram("ERASER", [](ProgramContext& context) {
    context.fs.deleteFile(context.batchFile);
    return 0;
  });
  writeScript('A', "OUTER.BAT", {"call gone.bat", "set outer=1"});
  writeScript('A', "GONE.BAT", {"eraser", "set after=1"});
  interpreter.runBatchFile("A:\\OUTER.BAT");
  EXPECT_EQ(variable("AFTER"), "<unset>");
  EXPECT_EQ(variable("OUTER"), "<unset>");
  EXPECT_NE(trace.find("Batch file missing"), std::string::npos) << trace;
}

TEST_F(BatchInterpreterTest, TraceShowsEachCommandAfterExpansion) {
  machine.writeFile('C', "ghost/ghost.exe", "MZ");
  writeScript('A', "T.BAT",
              {"@echo off", "for %%c in (c d) do if exist %%c:\\ghost\\ghost.exe set drv=%%c",
               "set bak=%drv%:\\ghost\\boot.bak"});
  interpreter.runBatchFile("A:\\T.BAT");
  for (const char* line :
       {"[A:\\T.BAT] echo off\n", "[A:\\T.BAT] (for) if exist c:\\ghost\\ghost.exe set drv=c\n",
        "[A:\\T.BAT] (if) set drv=c\n", "[A:\\T.BAT] set bak=c:\\ghost\\boot.bak\n"}) {
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
  }
}

}  // namespace
}  // namespace sim

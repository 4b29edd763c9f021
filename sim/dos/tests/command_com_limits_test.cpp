// Where COMMAND.COM is stricter than a forgiving interpreter: batch lines
// end at CR only and the byte after the CR is lost, the environment block has a size, and its
// transient part is reloaded from %COMSPEC% after a program.
#include <gtest/gtest.h>

#include "batch_fixture.h"

namespace sim {
namespace {

class CommandComLimits : public testing::BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    installProgram('A', "PROG.EXE", "PROG");
  }
};

struct LineEndCase {
  const char* name;
  const char* text;
  std::vector<std::string> programsRun;
  const char* after;  // the variable the last line sets; "<unset>" when it never runs
};
void PrintTo(const LineEndCase& row, std::ostream* out) { *out << row.name; }

class LineEnds : public CommandComLimits, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEnds, ALineEndsAtCrOnly) {
  machine.writeFile('A', "RUN.BAT", GetParam().text);
  interpreter.runBatchFile("A:\\RUN.BAT");
  EXPECT_EQ(callNames(), GetParam().programsRun) << trace;
  EXPECT_EQ(variable("AFTER"), GetParam().after) << trace;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEnds,
    ::testing::Values(
        LineEndCase{"CrLf", "@echo off\r\nprog\r\nset after=1\r\n", {"PROG"}, "1"},
        // The byte after each CR is eaten as if it were the line
        // feed: "rog" and "et after=1" are run, and found nowhere.
        LineEndCase{"CrAlone", "@echo off\rprog\rset after=1\r", {}, "<unset>"},
        LineEndCase{"CrEatsAnyNextByte", "@echo off\rXprog\r set after=1\r", {"PROG"}, "1"},
        // One line: "echo off", a line feed and the rest, all ECHO's text.
        LineEndCase{"LfAlone", "@echo off\nprog\nset after=1\n", {}, "<unset>"},
        // The CR before ":end" eats its colon: "Label not found", and
        // the batch file ends.
        LineEndCase{"GotoInACrFile", "goto end\rprog\r:end\rset after=1\r", {}, "<unset>"},
        LineEndCase{"CtrlZEndsTheFile", "prog\r\n\x1aset after=1\r\n", {"PROG"}, "<unset>"},
        LineEndCase{"CtrlZEatenAfterACrStillEndsTheFile",
                    "prog\r\x1aset after=1\r\n",
                    {"PROG"},
                    "<unset>"}),
    [](const ::testing::TestParamInfo<LineEndCase>& info) { return info.param.name; });

// The environment block holds each NAME=value with its NUL and a closing
// NUL; a SET, PATH or PROMPT that does not fit changes nothing.
TEST_F(CommandComLimits, TheEnvironmentHasASize) {
  ShellSettings settings;
  settings.environmentSize = 32;
  BatchInterpreter shell(machine.fs, traceInto(trace), {}, settings);
  machine.writeFile('A', "ENV.BAT",
                    "set A=0123456789\r\n"  // 13 bytes: 14 used with the closing NUL
                    "set B=0123456789\r\n"  // 27
                    "set C=012\r\n"         // 33: no room
                    "path=a:\\;z:\\\r\n"    // 40: no room either
                    "set A=\r\n"            // 14
                    "set C=012\r\n"         // 20
                    "prompt $p$g\r\n");     // 32: just fits
  shell.runBatchFile("A:\\ENV.BAT");
  EXPECT_EQ(shell.environment().count("A"), 0u);
  EXPECT_EQ(shell.environment().at("B"), "0123456789");
  EXPECT_EQ(shell.environment().at("C"), "012");
  EXPECT_EQ(shell.environment().count("PATH"), 0u);
  EXPECT_EQ(shell.environment().at("PROMPT"), "$p$g");
  std::size_t shown = 0;
  for (std::size_t at = trace.find("Out of environment space"); at != std::string::npos;
       at = trace.find("Out of environment space", at + 1))
    ++shown;
  EXPECT_EQ(shown, 2u) << trace;
}

TEST(EnvironmentSize, TheShellSwitchRoundsUpToParagraphsWithinItsRange) {
  const std::pair<long, std::size_t> cases[] = {
      {0, 160}, {100, 160}, {160, 160}, {256, 256}, {1000, 1008}, {32768, 32768}, {40000, 32768}};
  for (const auto& [requested, size] : cases) {
    EXPECT_EQ(environmentSizeFromSwitch(requested), size) << requested;
  }
}

// After each program COMMAND.COM reloads its transient part from the file
// %COMSPEC% names; a batch file needs no reload.
TEST_F(CommandComLimits, TheTransientPartIsReloadedFromComspec) {
  ShellSettings settings;
  settings.reloadFromComspec = true;
  BatchInterpreter shell(machine.fs, traceInto(trace), {}, settings);
  shell.registerProgram("PROG", [](ProgramContext&) { return 0; });
  machine.writeFile('Z', "COMMAND.COM", "MZ");
  machine.writeFile('A', "OTHER.BAT", "set other=1\r\n");
  shell.environment()["COMSPEC"] = "Z:\\COMMAND.COM";
  shell.execute("prog");
  shell.execute("del z:\\command.com");
  shell.execute("call other.bat");
  EXPECT_EQ(shell.environment().at("OTHER"), "1");
  EXPECT_THROW(shell.execute("prog"), SystemHalted);
  EXPECT_NE(trace.find("Invalid COMMAND.COM"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Cannot load COMMAND, System halted"), std::string::npos) << trace;
}

}  // namespace
}  // namespace sim

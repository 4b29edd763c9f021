#include "batch_line.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(BatchLineTest, ExpandsParametersAndVariablesOnce) {
  const std::map<std::string, std::string> env{{"DRV", "e"}, {"?", "1"}, {"PATH", "a:\\;z:\\"}};
  const std::vector<std::string> parameters{"w.bat", "box", "(+white"};
  const std::pair<const char*, const char*> cases[] = {
      {"set bak=%drv%:\\ghost\\boot.bak", "set bak=e:\\ghost\\boot.bak"},
      {"%DRV%%drv%", "ee"},
      {"attrib %gfile%:\\Ghost\\SysBak.gho", "attrib :\\Ghost\\SysBak.gho"},  // undefined: empty
      {"if \"%?%\"==\"1\" call Restore.bat", "if \"1\"==\"1\" call Restore.bat"},
      {"WBAT $W %1 %2 %3 %9", "WBAT $W box (+white  "},
      {"%0", "w.bat"},
      {"for %%c in (c d) do set drv=%%c", "for %c in (c d) do set drv=%c"},
      {"echo 100%", "echo 100"},
      {"echo 50% off", "echo 50 off"},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(expandBatchLine(line, parameters, env), expected);
  }
}

struct RedirectionCase {
  const char* line;
  const char* command;
  std::optional<std::string> output;
  bool append;
};

TEST(BatchLineTest, TakesRedirectionsFromAnywhereOnTheLine) {
  const RedirectionCase cases[] = {
      {"smartdrv>nul", "smartdrv", "nul", false},
      {"copy command.com z:\\>nul", "copy command.com z:\\", "nul", false},
      {"goto res >nul", "goto res ", "nul", false},
      {"xmsdsk 4096 z: /y>nul", "xmsdsk 4096 z: /y", "nul", false},
      {"type a >> log.txt", "type a ", "log.txt", true},
      {"echo hi > out.txt now", "echo hi  now", "out.txt", false},
      {"cls", "cls", std::nullopt, false},
      // COMMAND.COM knows no "2>": the 2 stays an argument, ">nul" redirects.
      {"attrib -r x.gho >nul 2>nul", "attrib -r x.gho  2", "nul", false},
  };
  for (const RedirectionCase& c : cases) {
    SCOPED_TRACE(c.line);
    const Redirections r = extractRedirections(c.line);
    EXPECT_EQ(r.command, c.command);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.append, c.append);
  }
}

TEST(BatchLineTest, SplitsTheCommandWord) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"path=a:\\;z:\\", "path", "=a:\\;z:\\"},
      {"echo.", "echo.", ""},
      {"Restart.com", "Restart.com", ""},
      {"  copy a b", "copy", " a b"},
      {"dir/w", "dir", "/w"},
      {"z:\\command.com /c x", "z:\\command.com", " /c x"},
  };
  for (const auto& [line, name, rest] : cases) {
    SCOPED_TRACE(line);
    const CommandWord word = splitCommandWord(line);
    EXPECT_EQ(word.name, name);
    EXPECT_EQ(word.rest, rest);
  }
}

TEST(BatchLineTest, SplitsBatchParametersAtDosDelimiters) {
  EXPECT_EQ(splitBatchParameters(" box (+white on red) @GR.BAT:menu #1,15"),
            (std::vector<std::string>{"box", "(+white", "on", "red)", "@GR.BAT:menu", "#1", "15"}));
  EXPECT_EQ(splitBatchParameters("a;b=c \"d e\""),
            (std::vector<std::string>{"a", "b", "c", "\"d e\""}));
  EXPECT_TRUE(splitBatchParameters("  ").empty());
}

TEST(BatchLineTest, SplitsProgramArgumentsAtBlanksOnly) {
  EXPECT_EQ(
      splitProgramArguments(
          " -nousb -clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1 -sure -rb"),
      (std::vector<std::string>{"-nousb", "-clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1",
                                "-sure", "-rb"}));
  EXPECT_EQ(splitProgramArguments("\"a b\" c"), (std::vector<std::string>{"a b", "c"}));
}

TEST(BatchLineTest, GotoStopsAtLabelsAsCommandComDoes) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {":menu \" Pellucor v2.0 \" [x]", "menu", true},
      {":MENU", "Menu", true},
      {"  :res", "res", true},
      {": res", "res", true},
      {":res\t", "res", true},
      {":reset", "res", false},
      {":re", "res", false},
      {"echo :res", "res", false},
      {"::", "res", false},
      {":", "", false},
      // Only eight characters count.
      {":labelnumber1", "labelnumber2", true},
      {":labelnum", "labelnumber", true},
  };
  for (const auto& [line, target, matches] : cases) {
    SCOPED_TRACE(std::string(line) + " / " + target);
    EXPECT_EQ(labelLineMatches(line, target), matches);
  }
  EXPECT_EQ(gotoTarget(" res "), "res");
  EXPECT_EQ(gotoTarget(" :reboot now"), "reboot");
}

TEST(BatchLineTest, ParsesForCommands) {
  const std::optional<ForCommand> parsed =
      parseForCommand(" %c in (c d e) do if exist %c:\\ghost\\ghost.exe set drv=%c");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->variable, 'c');
  EXPECT_EQ(parsed->items, (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(parsed->command, "if exist %c:\\ghost\\ghost.exe set drv=%c");
  for (const char* bad :
       {" c in (a) do x", " %c (a) do x", " %c in a do x", " %c in (a) x", " %c in (a) do "}) {
    EXPECT_FALSE(parseForCommand(bad)) << bad;
  }
}

}  // namespace
}  // namespace sim

// What the timeout dialog lets through to boot.ini: empty, 1 to 999
// seconds, or -1 after a question; 0 and other texts each with a message of
// its own.
#include "dialogs/timeout_rules.h"

#include <gtest/gtest.h>

namespace pellucor {
namespace {

TEST(TimeoutRules, EmptyOneTo999SecondsOrMinusOneAndNothingElse) {
  const struct {
    const char* text;
    std::optional<TimeoutProblem> problem;
  } cases[] = {
      {"", std::nullopt},
      {"1", std::nullopt},
      {"3", std::nullopt},
      {"30", std::nullopt},
      {"999", std::nullopt},
      {"007", std::nullopt},
      {"0", TimeoutProblem::Zero},
      {"000", TimeoutProblem::Zero},
      {"-1", std::nullopt},
      {"-01", TimeoutProblem::NotASetting},
      {"-0", TimeoutProblem::NotASetting},
      {"--1", TimeoutProblem::NotASetting},
      {"-1 ", TimeoutProblem::NotASetting},
      {"1000", TimeoutProblem::NotASetting},
      {"0001000", TimeoutProblem::NotASetting},
      {"abc", TimeoutProblem::NotASetting},
      {"-2", TimeoutProblem::NotASetting},
      {"+5", TimeoutProblem::NotASetting},
      {" 5", TimeoutProblem::NotASetting},
      {"5 ", TimeoutProblem::NotASetting},
      {"1.5", TimeoutProblem::NotASetting},
      {"５", TimeoutProblem::NotASetting},
  };
  for (const auto& c : cases) EXPECT_EQ(timeoutProblemOf(c.text), c.problem) << c.text;
}

// Only -1 itself is the menu that waits; the dialog asks before it takes it.
TEST(TimeoutRules, OnlyMinusOneWaitsForAChoice) {
  EXPECT_TRUE(timeoutWaitsForChoice("-1"));
  for (const char* text : {"", "1", "0", "-01", "-2", "999", "-1 "}) {
    EXPECT_FALSE(timeoutWaitsForChoice(text)) << text;
  }
}

TEST(TimeoutRules, EachProblemHasItsOwnMessage) {
  const std::string zero = timeoutProblemText(TimeoutProblem::Zero);
  const std::string other = timeoutProblemText(TimeoutProblem::NotASetting);
  EXPECT_NE(zero, other);
  EXPECT_NE(zero.find("还原系统"), std::string::npos);
  EXPECT_NE(other.find("1到999"), std::string::npos);
  // The question says what -1 does at every later start.
  EXPECT_NE(waitForChoiceQuestion().find("一直停在启动菜单"), std::string::npos);
}

}  // namespace
}  // namespace pellucor

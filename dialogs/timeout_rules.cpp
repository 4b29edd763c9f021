#include "dialogs/timeout_rules.h"

namespace pellucor {

std::optional<TimeoutProblem> timeoutProblemOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (timeoutWaitsForChoice(text)) return std::nullopt;
  if (text.find_first_not_of("0123456789") != std::string::npos) {
    return TimeoutProblem::NotASetting;
  }
  const auto firstNonZero = text.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return TimeoutProblem::Zero;
  // More than three digits after the leading zeros is more than 999.
  if (text.size() - firstNonZero > 3) return TimeoutProblem::NotASetting;
  return std::nullopt;
}

std::string timeoutProblemText(TimeoutProblem problem) {
  switch (problem) {
    case TimeoutProblem::Zero:
      return "启动菜单显示时间为0时，开机会立即启动默认的系统，“还原系统”菜单将不会显示。请输入1到999之间的秒数！";
    case TimeoutProblem::NotASetting:
      break;
  }
  return "启动菜单显示时间必须是1到999之间的整数秒，或者-1（一直显示），或者留空以保持原来的设置！";
}

bool timeoutWaitsForChoice(const std::string& text) { return text == "-1"; }

std::string waitForChoiceQuestion() {
  return "启动菜单显示时间为-1时，以后每次开机，电脑都会一直停在启动菜单，直到有人选择要启动的系统为止；无人操作的电脑将不会启动。您确定要这样设置吗？";
}

}  // namespace pellucor

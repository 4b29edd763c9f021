// What the timeout dialog accepts as the boot menu's timeout. NTLDR reads
// "timeout" in boot.ini as a number of seconds: 0 starts the default entry
// at once, so the restore entry is never shown; -1 shows the menu until
// someone chooses, which a person may want, but an unattended PC then never
// starts: it is taken only after a question. Pure, tested natively.
#pragma once

#include <optional>
#include <string>

namespace pellucor {

inline constexpr int kLongestMenuTimeout = 999;

enum class TimeoutProblem {
  Zero,         // the menu would never be shown
  NotASetting,  // anything else that is not 1..999, -1 or empty
};

// Nothing when the text is empty (the timeout is left as it is), a whole
// number of seconds from 1 to 999, digits only (leading zeros are read as
// NTLDR reads them), or exactly "-1".
std::optional<TimeoutProblem> timeoutProblemOf(const std::string& text);

// "-1": the menu waits for a choice. The dialog asks before it takes it.
bool timeoutWaitsForChoice(const std::string& text);
std::string waitForChoiceQuestion();
inline constexpr const char* kWaitForChoiceCaption = "启动菜单一直显示";

// The message for each problem, in the program's words.
std::string timeoutProblemText(TimeoutProblem problem);
inline constexpr const char* kTimeoutProblemCaption = "显示时间不正确";

}  // namespace pellucor

// What the person at the machine does, given in advance: the NT boot menu
// choices and the answers to the restore menu, each used once in order.
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace sim {

class ScriptedUser {
 public:
  void addBootChoice(int oneBasedEntry) { bootChoices_.push_back(oneBasedEntry); }
  void addMenuAnswer(const std::string& answer) { menuAnswers_.push_back(answer); }

  std::optional<int> nextBootChoice() { return take(bootChoices_); }
  std::optional<std::string> nextMenuAnswer() { return take(menuAnswers_); }

 private:
  template <typename T>
  static std::optional<T> take(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
  std::deque<int> bootChoices_;
  std::deque<std::string> menuAnswers_;
};

}  // namespace sim

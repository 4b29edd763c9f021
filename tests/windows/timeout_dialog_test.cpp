// The timeout dialog, driven in-process: its modal loop tells the owner
// when it is idle (WM_ENTERIDLE), and each idle moment runs the next step
// of a script against the dialog found by its class and caption.
#include <windows.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/timeout_rules.h"
#include "dialogs/unit2.h"

namespace pellucor::test {
namespace {

using Step = std::function<void(HWND dialog)>;

std::string textOf(HWND hwnd) {
  char buffer[256] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

HWND control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// An owner that is never shown, as the main window is during the start-up
// check, and that runs one step each time the dialog's loop goes idle.
class DialogDriver {
 public:
  DialogDriver() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DialogDriver::ownerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TimeoutDialogTestOwner";
    RegisterClassA(&wc);
    owner_ = CreateWindowExA(0, wc.lpszClassName, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                             nullptr, nullptr, wc.hInstance, this);
  }
  ~DialogDriver() { DestroyWindow(owner_); }
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  HWND owner() const { return owner_; }

  // One use of the dialog, as a caller makes it: a new dialog each time.
  void use(std::vector<Step> steps) {
    steps_.assign(steps.begin(), steps.end());
    // The dialog's messages are recorded and answered here: a message box
    // of its own would run a modal loop whose idle moments this owner never
    // hears of.
    runTimeoutDialog(
        GetModuleHandleA(nullptr), owner_, menuTimeout, menuConfirmed,
        [this](HWND dialog, const std::string& text, const std::string& caption, UINT style) {
          EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner_);
          messages.push_back({text, caption, style});
          if (answers.empty()) return IDOK;
          const int answer = answers.front();
          answers.pop_front();
          return answer;
        });
    EXPECT_TRUE(steps_.empty()) << "the dialog closed before its script ended";
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(FindWindowA("#32770", kForm2Caption), nullptr);
  }

  // The two fields of the main window, kept across uses as in a program run.
  std::string menuTimeout;
  bool menuConfirmed = false;
  struct Message {
    std::string text;
    std::string caption;
    UINT style;
  };
  std::vector<Message> messages;
  std::deque<int> answers;  // to the dialog's questions, in turn; OK when none is left

 private:
  static LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<DialogDriver*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && self) {
      self->onIdle(reinterpret_cast<HWND>(lParam));
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  void onIdle(HWND idleDialog) {
    HWND dialog = FindWindowA("#32770", kForm2Caption);
    if (steps_.empty() || dialog != idleDialog) {
      // Never leave a test hanging in the modal loop.
      ADD_FAILURE() << "the dialog is still open with no step left, or not found by caption";
      steps_.clear();
      EndDialog(idleDialog, 0);
      return;
    }
    const Step step = steps_.front();
    steps_.pop_front();
    step(dialog);
    // The loop waits for a message after each idle moment: wake it, so the
    // next step follows at once when this one posted nothing.
    PostMessageA(dialog, WM_NULL, 0, 0);
  }

  HWND owner_ = nullptr;
  std::deque<Step> steps_;
};

// Steps.
Step type(const std::string& text) {
  return [text](HWND d) { SetWindowTextA(control(d, kIdForm2Time), text.c_str()); };
}
Step click(int id) {
  return [id](HWND d) { SendMessageA(control(d, id), BM_CLICK, 0, 0); };
}
const Step kCloseBox = [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); };
const Step kAltF4 = [](HWND d) {
  PostMessageA(d, WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(KF_ALTDOWN) << 16);
};
// A key pressed while the edit box has the focus.
Step keyInEditBox(WPARAM key) {
  return [key](HWND d) {
    HWND time = control(d, kIdForm2Time);
    SendMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(time), TRUE);
    PostMessageA(time, WM_KEYDOWN, key, 1);
  };
}
const Step kStillOpen = [](HWND d) { EXPECT_TRUE(IsWindowVisible(d)); };
const Step kShowsThree = [](HWND d) { EXPECT_EQ(textOf(control(d, kIdForm2Time)), "3"); };

void expectAt(HWND dialog, int id, int left, int top, int width, int height) {
  RECT r;
  GetWindowRect(control(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, left) << id;
  EXPECT_EQ(r.top, top) << id;
  EXPECT_EQ(r.right - r.left, width) << id;
  EXPECT_EQ(r.bottom - r.top, height) << id;
}

TEST(TimeoutDialog, ShowsItsLayoutModallyOverItsOwner) {
  DialogDriver driver;
  driver.use({
      [&driver](HWND d) {
        EXPECT_FALSE(IsWindowEnabled(driver.owner()));
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_EQ(GetWindow(d, GW_OWNER), driver.owner());
        EXPECT_EQ(textOf(d), "设置启动显示时间");

        const LONG_PTR style = GetWindowLongPtrA(d, GWL_STYLE);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
        RECT client;
        GetClientRect(d, &client);
        EXPECT_EQ(client.right, 180);
        EXPECT_EQ(client.bottom, 100);
        RECT frame;
        GetWindowRect(d, &frame);
        EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
        EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);

        const struct {
          int id;
          const char* text;
          int left, top, width, height;
        } controls[] = {
            {kIdForm2Label1, "请输入启动菜单显示时间:", 10, 10, 165, 15},
            {kIdForm2Time, "3", 10, 35, 160, 21},
            {kIdForm2OK, "确 定", 10, 65, 65, 25},
            {kIdForm2Exit, "取消", 100, 65, 65, 25},
        };
        for (const auto& c : controls) {
          EXPECT_EQ(textOf(control(d, c.id)), c.text);
          expectAt(d, c.id, c.left, c.top, c.width, c.height);
          LOGFONTA font{};
          GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control(d, c.id), WM_GETFONT, 0, 0)),
                     sizeof font, &font);
          EXPECT_EQ(font.lfHeight, -11) << c.id;
          EXPECT_STREQ(font.lfFaceName, "MS Sans Serif") << c.id;
        }
        // Tab order OK, 取消, the edit box; the label takes no focus.
        HWND ok = control(d, kIdForm2OK);
        EXPECT_EQ(GetFocus(), ok);
        EXPECT_EQ(GetNextDlgTabItem(d, ok, FALSE), control(d, kIdForm2Exit));
        EXPECT_EQ(GetNextDlgTabItem(d, control(d, kIdForm2Exit), FALSE), control(d, kIdForm2Time));
        EXPECT_EQ(GetNextDlgTabItem(d, control(d, kIdForm2Time), FALSE), ok);
      },
      kCloseBox,
  });
}

TEST(TimeoutDialog, EnterAndEscapeInTheEditBoxPressNeitherButton) {
  DialogDriver driver;
  driver.menuTimeout = "7";
  driver.menuConfirmed = true;
  driver.use({type("9"), keyInEditBox(VK_RETURN), kStillOpen, keyInEditBox(VK_ESCAPE), kStillOpen,
              kCloseBox});
  EXPECT_EQ(driver.menuTimeout, "7");
  EXPECT_TRUE(driver.menuConfirmed);
}

TEST(TimeoutDialog, HandsItsAnswerBackThroughTheTwoFields) {
  struct Use {
    std::vector<Step> steps;
    const char* timeout;  // the fields after this use
    bool confirmed;
  };
  const struct {
    const char* name;
    std::vector<Use> uses;  // one program run
  } cases[] = {
      {"OK with the text unchanged", {{{kShowsThree, click(kIdForm2OK)}, "3", true}}},
      {"OK with an empty box", {{{type(""), click(kIdForm2OK)}, "", true}}},
      {"OK with 999", {{{type("999"), click(kIdForm2OK)}, "999", true}}},
      {"取消 after an earlier OK",
       {{{type("5"), click(kIdForm2OK)}, "5", true},
        {{kShowsThree, type("8"), click(kIdForm2Exit)}, "5", false}}},
      {"close box at the first use", {{{type("8"), kCloseBox}, "", false}}},
      {"close box after an earlier OK",
       {{{type("5"), click(kIdForm2OK)}, "5", true}, {{type("8"), kCloseBox}, "5", true}}},
      {"Alt+F4 after an earlier OK",
       {{{click(kIdForm2OK)}, "3", true}, {{type("8"), kAltF4}, "3", true}}},
      {"close box after 取消",
       {{{click(kIdForm2Exit)}, "", false}, {{type("8"), kCloseBox}, "", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DialogDriver driver;
    for (const auto& use : c.uses) {
      driver.use(use.steps);
      EXPECT_EQ(driver.menuTimeout, use.timeout);
      EXPECT_EQ(driver.menuConfirmed, use.confirmed);
    }
  }
}

// The whole text selected in the edit box, which has the focus.
const Step kTextSelectedForRetyping = [](HWND d) {
  HWND time = control(d, kIdForm2Time);
  EXPECT_TRUE(IsWindowVisible(d));
  EXPECT_EQ(GetFocus(), time);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(time, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthA(time)));
};

TEST(TimeoutDialog, ATextThatIsNoTimeoutNeverLeavesTheDialog) {
  const struct {
    const char* typed;
    TimeoutProblem problem;
  } cases[] = {
      {"abc", TimeoutProblem::NotASetting},
      {"0", TimeoutProblem::Zero},
      {"-2", TimeoutProblem::NotASetting},
      {"1000", TimeoutProblem::NotASetting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogDriver driver;
    driver.menuTimeout = "5";
    driver.menuConfirmed = true;
    driver.use({type(c.typed), click(kIdForm2OK), kTextSelectedForRetyping, kCloseBox});
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_EQ(driver.messages[0].text, timeoutProblemText(c.problem));
    EXPECT_EQ(driver.messages[0].caption, "显示时间不正确");
    EXPECT_EQ(driver.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    // Closed without an answer: the fields keep the last use's.
    EXPECT_EQ(driver.menuTimeout, "5");
    EXPECT_TRUE(driver.menuConfirmed);

    // Typed again, the answer goes through.
    DialogDriver again;
    again.use({type(c.typed), click(kIdForm2OK), type("7"), click(kIdForm2OK)});
    EXPECT_EQ(again.messages.size(), 1u);
    EXPECT_EQ(again.menuTimeout, "7");
    EXPECT_TRUE(again.menuConfirmed);
  }
}

// -1 keeps the boot menu up until someone chooses: taken when the user
// agrees to the question, kept in the box for retyping when not.
TEST(TimeoutDialog, MinusOneIsTakenOnlyAfterTheQuestionIsAnsweredOK) {
  DialogDriver agreed;
  agreed.answers = {IDOK};
  agreed.use({type("-1"), click(kIdForm2OK)});
  ASSERT_EQ(agreed.messages.size(), 1u);
  EXPECT_EQ(agreed.messages[0].text, waitForChoiceQuestion());
  EXPECT_EQ(agreed.messages[0].caption, "启动菜单一直显示");
  EXPECT_EQ(agreed.messages[0].style, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(agreed.menuTimeout, "-1");
  EXPECT_TRUE(agreed.menuConfirmed);

  DialogDriver declined;
  declined.menuTimeout = "5";
  declined.menuConfirmed = true;
  declined.answers = {IDCANCEL};
  declined.use(
      {type("-1"), click(kIdForm2OK), kTextSelectedForRetyping, type("9"), click(kIdForm2OK)});
  EXPECT_EQ(declined.messages.size(), 1u);
  EXPECT_EQ(declined.menuTimeout, "9");
  EXPECT_TRUE(declined.menuConfirmed);
}

}  // namespace
}  // namespace pellucor::test

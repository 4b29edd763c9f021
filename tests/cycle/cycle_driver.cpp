// The user's part of a whole cycle: starts Pellucor.exe and works its
// windows as a user script says (tests/cycle/user_script.h), checking each
// question's exact caption and text before answering it. With --watch it
// answers nothing: it tells the person at the display what to press, names
// each control as the screen shows it with its keys, and waits for them.
// When the person answers otherwise and Pellucor stops the operation, it
// says so at once, says what that means for the machine, and asks again from
// the operation's first step. A window the script did not ask for (a
// refusal of a path or mode the person chose, the Browse dialog, the undo's
// question) is theirs: the run says what it is, waits until they answer it,
// says what that leaves for the next start and asks again from the
// operation's first step. A refusal of what the script itself asked for is
// still Pellucor's fault. When they close Pellucor, the run ends. With
// --pictures DIR it keeps a picture of each window shown. Prints what it
// sees, in UTF-8.
//
//   cycle_driver PELLUCOR_EXE SCRIPT [--pictures DIR] [--watch]
//
// Exit status: 0 every step happened as written, 1 a step did not, 3 the
// run ended early with the person (they closed Pellucor, or answered
// otherwise where the script has no operation to start again); the last
// line then reads "The run ends here.".
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/control_layout.h"
#include "dialogs/unit2.h"
#include "platform/ascii_case.h"
#include "tests/cycle/answer_watch.h"
#include "tests/cycle/control_names.h"
#include "tests/cycle/user_script.h"
#include "tests/cycle/window_picture.h"
#include "tests/gui/driver.h"

namespace pellucor::cycle {
namespace {

// The expected text of a message box, where "*" stands for any run of
// characters: figures such as free megabytes and the system's own error
// texts vary from machine to machine.
bool matchesExpectedText(const std::string& shown, const std::string& expected) {
  std::size_t at = 0;
  std::size_t from = 0;
  bool first = true;
  for (;;) {
    const std::size_t star = expected.find('*', from);
    const std::string piece = expected.substr(from, star == std::string::npos ? star : star - from);
    if (first) {
      if (shown.compare(0, piece.size(), piece) != 0) return false;
      at = piece.size();
      first = false;
    } else if (star == std::string::npos) {
      return shown.size() >= at + piece.size() &&
             shown.compare(shown.size() - piece.size(), piece.size(), piece) == 0;
    } else {
      const std::size_t found = shown.find(piece, at);
      if (found == std::string::npos) return false;
      at = found + piece.size();
    }
    if (star == std::string::npos) return at == shown.size();
    from = star + 1;
  }
}

using gui::Program;

// A person reads, thinks and clicks: give them time.
constexpr DWORD kPersonBoundMs = 10 * 60 * 1000;
// Pellucor is at rest at its main window when it has handled a message sent
// to it, with nothing but that window shown, this many times in a row: a
// step of its own (a shell copy) can take a message without a window.
constexpr int kRestLooks = 3;
constexpr DWORD kRestIntervalMs = 150;
constexpr UINT kRestRoundTripMs = 60 * 1000;
// The file name box of the shell's save dialog, and its older edit field.
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kPersonClosedTheProgram = 3;

struct StepFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Watch mode: Pellucor came to rest at its main window where the script
// expects another window, after the person answered otherwise.
struct AnotherWay {};
// Watch mode: Pellucor shows a window the script did not ask for, which the
// person's own input or button led to; `why` says what they did, when known.
struct Unasked {
  HWND window;
  std::string why;
  bool reported = false;  // the window's line and picture are out already
};
// A window counts as one the script did not ask for once it has stayed a
// while unmatched: a dialog can show a moment before its caption is set.
class UnaskedSighting {
 public:
  // `now`: the window seen at this look, or none; returns it once it has
  // been seen at every look for kSettleMs.
  HWND settled(HWND now) {
    if (now != seen_) {
      seen_ = now;
      since_ = GetTickCount();
      return nullptr;
    }
    return now && GetTickCount() - since_ >= kSettleMs ? now : nullptr;
  }

 private:
  static constexpr DWORD kSettleMs = 700;
  HWND seen_ = nullptr;
  DWORD since_ = 0;
};

// Watch mode: the run cannot go on with the person (they closed Pellucor).
struct RunEnds {
  std::string what;
};

// A text with line breaks (a message box's) goes on indented under its
// line, so that a trace keeps its shape.
void say(const std::string& utf8) {
  std::string text;
  bool lineStart = false;
  for (char c : utf8) {
    if (c == '\r') continue;
    if (lineStart && c != '\n') text += "        ";
    text += c;
    lineStart = c == '\n';
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string u(const std::string& cp936) { return cp936ToUtf8(cp936); }

std::string onScreen(const std::string& caption, const char* keyPrefix = "Alt+") {
  return shownCaption(caption, keyPrefix);
}

// A message box's button with the key that presses it: Enter presses the
// focused button, which is the default one when the box opens; Escape is
// the cancel button.
std::string buttonOnScreen(HWND button, int id) {
  std::string key;
  if (id == IDCANCEL) key = "Esc";
  if (button == gui::focusedWindow(GetParent(button))) key = "Enter";
  return withKey(onScreen(gui::windowText(button), ""), key);
}

struct Options {
  std::string exe;
  std::string script;
  std::string picturesDir;
  bool watch = false;
};

bool isMessageBox(HWND hwnd) {
  return gui::windowClass(hwnd) == "#32770" && GetDlgItem(hwnd, kMessageBoxTextId);
}

bool isTimeoutDialog(HWND hwnd) { return gui::windowText(hwnd) == kForm2Caption; }

// A message box can show a moment before its caption and text are set; on a
// loaded machine the driver would otherwise judge an empty box. Waits a
// bounded time for both, and returns the box as it then is.
HWND settledMessageBox(HWND box) {
  gui::waitUntil(
      [box] {
        return !gui::windowText(box).empty() &&
               !gui::windowText(GetDlgItem(box, kMessageBoxTextId)).empty();
      },
      3000);
  return box;
}

bool isSaveDialog(HWND hwnd) {
  return gui::windowClass(hwnd) == "#32770" && !isMessageBox(hwnd) && !isTimeoutDialog(hwnd) &&
         (gui::findControl(hwnd, kFileNameCombo) || gui::findControl(hwnd, kFileNameEdit));
}

int buttonId(const std::string& name) {
  return name == "ok" ? IDOK : name == "cancel" ? IDCANCEL : name == "yes" ? IDYES : IDNO;
}

// The modal window the person answered last, for the words after a
// different answer.
struct LastAnswer {
  std::string window;  // UTF-8, as the person saw it
  std::string asked;   // the control they were asked to use
  std::string given;   // what they used, as far as it could be seen
};

class Driver {
 public:
  explicit Driver(Options options) : options_(std::move(options)) {}

  void run(const std::vector<Step>& steps) {
    program_ = std::make_unique<Program>(options_.exe);
    std::optional<size_t> operationStart;
    // The last step that saw an operation staged (the undo button shown).
    std::optional<size_t> stagedAt;
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      // An operation begins where its mode is chosen, an undo at the undo
      // button; a different answer takes the person back there.
      if (step.verb == "mode" || (step.verb == "click" && step.fields[0] == "cansle")) {
        operationStart = i;
      }
      try {
        perform(step);
        if (step.verb == "cansle") stagedAt = i;
      } catch (const AnotherWay&) {
        explainAnotherWay();
        if (!operationStart) throw RunEnds{"The run cannot ask this again."};
        askAgain();
        i = *operationStart - 1;
      } catch (const Unasked& unasked) {
        followThePerson(unasked);
        // Past a staging that is still in place, the step that makes sense
        // is the one the person left; otherwise the operation's first.
        if (stagedAt && *stagedAt < i && operationStart && *stagedAt > *operationStart &&
            undoShown() && gui::windowText(control(kIdCansle)) == steps[*stagedAt].fields[0]) {
          say(">> The operation is still staged: go on from where you left it.");
          --i;
          continue;
        }
        if (!operationStart) throw RunEnds{"The run cannot ask this again."};
        askAgain();
        i = *operationStart - 1;
      } catch (const StepFailed& failure) {
        throw std::runtime_error("step " + std::to_string(step.line) + " (" + step.verb +
                                 "): " + failure.what() + describeOpenWindows());
      }
    }
  }

  // Why the run ends early, and what that leaves for the next start.
  void explainEnd(const RunEnds& end) const {
    say("!! " + end.what);
    say("   For the machine: " + machineState());
    say("   The run ends here.");
  }

 private:
  void askAgain() {
    say(">> Once more, from the start of the operation. (To end the run instead, close "
        "Pellucor: " +
        onScreen(gui::windowText(control(kIdEsc))) + ".)");
  }

  DWORD bound() const { return options_.watch ? kPersonBoundMs : gui::kWaitBoundMs; }

  void perform(const Step& step) {
    const auto& f = step.fields;
    if (step.verb == "main") {
      main_ =
          waitFor("the main window", [](HWND hwnd) { return gui::windowClass(hwnd) == "TForm1"; });
      say("  window shown: the main window \"" + u(gui::windowText(main_)) + "\", path " +
          u(gui::windowText(control(kIdEdit1))));
      picture(main_, f[0]);
    } else if (step.verb == "notices") {
      notices(f[0]);
    } else if (step.verb == "mode") {
      const bool restore = f[0] == "restore";
      askedMode_ = f[0];
      HWND radio = control(restore ? kIdRestore : kIdBackup);
      act(
          "select " + onScreen(gui::windowText(radio)), [&] { gui::click(radio); },
          [&] { return SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED; }, true);
    } else if (step.verb == "path") {
      HWND edit = control(kIdEdit1);
      askedPath_ = f[0];
      act(
          "type the image path " + u(f[0]), [&] { gui::setText(edit, f[0]); },
          [&] { return gui::windowText(edit) == f[0]; }, true);
    } else if (step.verb == "click") {
      const int id = f[0] == "run" ? kIdRun : f[0] == "cansle" ? kIdCansle : kIdEsc;
      HWND button = control(id);
      if (restartAsked_) {
        // The restart the person asked for closes every program.
        say("  the restart closes Pellucor");
        gui::click(button);
        return;
      }
      // What the click opens shows at the next step; the person's click is
      // seen once it has opened something, or ended the program.
      act(
          "press " + onScreen(gui::windowText(button)), [&] { gui::click(button); },
          [&] { return !options_.watch || somethingBesidesTheMainWindow(); });
    } else if (step.verb == "cansle") {
      HWND button = control(kIdCansle);
      if (!gui::waitUntil(
              [&] { return IsWindowVisible(button) && gui::windowText(button) == f[0]; })) {
        throw StepFailed("the undo button shows \"" + u(gui::windowText(button)) + "\" (" +
                         (IsWindowVisible(button) ? "visible" : "hidden") + "), not \"" + u(f[0]) +
                         "\"");
      }
      say("  the undo button shows: " + onScreen(f[0]));
      picture(main_, f[1]);
    } else if (step.verb == "box") {
      answerBox(f[0], f[1], f[2], f[3], false);
    } else if (step.verb == "restart") {
      answerBox(f[0], f[1], f[2], f[3], true);
    } else if (step.verb == "timeout") {
      timeoutDialog(f[0], f[1]);
    } else if (step.verb == "save") {
      HWND dialog = waitFor("the save dialog", isSaveDialog);
      say("  window shown: the save dialog \"" + u(gui::windowText(dialog)) + "\"");
      picture(dialog, f[1]);
      HWND name = gui::findControl(dialog, kFileNameCombo);
      if (!name) name = gui::findControl(dialog, kFileNameEdit);
      HWND save = GetDlgItem(dialog, IDOK);
      act(
          "type the file name " + u(f[0]) + " and press " +
              (save ? onScreen(gui::windowText(save)) : std::string("Save")),
          [&] {
            gui::setText(name, f[0]);
            gui::pressDialogButton(dialog, IDOK);
          },
          [&] { return !IsWindowVisible(dialog); });
      last_ = {"the save dialog", "its Save button", "another way out of it"};
    } else if (step.verb == "exit") {
      // The person may press another button than the one asked for (the
      // undo instead of 退出): what it opens is theirs to answer.
      HWND other = nullptr;
      UnaskedSighting sighting;
      gui::waitUntil(
          [&] {
            other = options_.watch ? sighting.settled(unaskedWindow()) : nullptr;
            return other || !program_->running();
          },
          bound());
      if (other) throw Unasked{other, ""};
      if (!program_->waitForExit(0)) throw StepFailed("the program did not end");
      say("  the program has ended");
    }
  }

  // Whatever Pellucor says at its start, before its main window shows: each
  // message box and timeout dialog is reported, pictured and answered with
  // the button that has the focus (Enter), until the main window shows.
  void notices(const std::string& name) {
    int count = 0;
    for (;;) {
      HWND shown = waitFor("a window", [](HWND) { return true; });
      const std::string picture = name + "-" + std::to_string(++count);
      if (isMessageBox(shown)) {
        settledMessageBox(shown);
        say("  window shown: message box \"" + u(gui::windowText(shown)) +
            "\": " + u(gui::windowText(GetDlgItem(shown, kMessageBoxTextId))));
        this->picture(shown, picture);
        HWND focused = gui::focusedWindow(shown);
        HWND button = focused && GetParent(focused) == shown ? focused : GetDlgItem(shown, IDOK);
        if (!button) throw StepFailed("the message box has no button with the focus");
        act(
            "press " + buttonOnScreen(button, GetDlgCtrlID(button)), [&] { gui::click(button); },
            [&] { return !IsWindowVisible(shown); });
      } else if (isTimeoutDialog(shown)) {
        timeoutDialog(gui::windowText(gui::findControl(shown, kIdForm2Time)), picture);
      } else if (gui::windowClass(shown) == "TForm1") {
        main_ = shown;
        if (count == 1) say("  Pellucor says nothing before its main window shows");
        say("  window shown: the main window \"" + u(gui::windowText(main_)) + "\", path " +
            u(gui::windowText(control(kIdEdit1))));
        this->picture(main_, name + "-main-window");
        return;
      } else {
        throw StepFailed("an unexpected window shows: \"" + u(gui::windowText(shown)) + "\"");
      }
    }
  }

  void timeoutDialog(const std::string& seconds, const std::string& name) {
    HWND dialog = waitFor("the timeout dialog", isTimeoutDialog);
    say("  window shown: the timeout dialog \"" + u(gui::windowText(dialog)) + "\"");
    picture(dialog, name);
    HWND edit = gui::findControl(dialog, kIdForm2Time);
    const std::string ok = onScreen(gui::windowText(gui::findControl(dialog, kIdForm2OK)));
    const std::string cancel = onScreen(gui::windowText(gui::findControl(dialog, kIdForm2Exit)));
    // OK has the focus when the dialog opens, so Enter presses it until the
    // person clicks into the box.
    const std::string what = gui::windowText(edit) == seconds
                                 ? "press " + ok + " (Enter): the box already holds " + u(seconds)
                                 : "type " + u(seconds) + " into the box and press " + ok;
    act(
        what,
        [&] {
          gui::setText(edit, seconds);
          gui::click(gui::findControl(dialog, kIdForm2OK));
        },
        [&] { return !IsWindowVisible(dialog); });
    last_ = {"the timeout dialog \"" + u(kForm2Caption) + "\"", ok,
             "closed it without " + ok + " (with " + cancel + " or its close box)"};
  }

  // `restart`: the restart question. OK there is the person asking for the
  // restart, Cancel staying in Windows; in watch mode either goes on.
  void answerBox(const std::string& button, const std::string& caption, const std::string& text,
                 const std::string& name, bool restart) {
    HWND box = settledMessageBox(waitFor("the message box \"" + u(caption) + "\"", isMessageBox));
    const std::string shownCaption = gui::windowText(box);
    const std::string shownText = gui::windowText(GetDlgItem(box, kMessageBoxTextId));
    say("  window shown: message box \"" + u(shownCaption) + "\": " + u(shownText));
    picture(box, name);
    // A path or mode the person set instead of what the run asked for is
    // their choice, and so is whatever Pellucor answers to it; for the
    // script's own input a box other than the one expected is Pellucor's
    // fault.
    if (options_.watch) {
      const std::string own = personsOwnInput();
      if (!own.empty()) throw Unasked{box, own, true};
    }
    if (shownCaption != caption || !matchesExpectedText(shownText, text)) {
      // With an operation staged the undo button shows, and pressing it
      // instead of the one asked for brings its own question.
      if (options_.watch && undoShown()) throw Unasked{box, "", true};
      throw StepFailed("expected the message box \"" + u(caption) + "\": " + u(text));
    }
    const int id = buttonId(button);
    HWND buttonWindow = GetDlgItem(box, id);
    if (!buttonWindow) throw StepFailed("the message box has no button " + button);
    const std::string asked = buttonOnScreen(buttonWindow, id);
    std::string what = "press " + asked;
    HWND ok = GetDlgItem(box, IDOK);
    if (restart && options_.watch && ok && id != IDOK) {
      what = "press " + asked + " to stay in Windows for now, or " + buttonOnScreen(ok, IDOK) +
             " to restart now; either way the simulated machine's start follows";
    }
    int given = id;
    std::string how;
    if (options_.watch) {
      AnswerWatch watch(box);
      say(">> Please " + what + ".");
      if (!watch.waitUntilClosed(bound())) throw StepFailed("this did not happen: " + what);
      given = watch.answer();
      how = describeAnswer(watch);
    } else {
      act(
          what, [&] { gui::click(buttonWindow); }, [&] { return !IsWindowVisible(box); });
    }
    last_ = {"the message box \"" + u(caption) + "\" (" + u(text) + ")", asked, how};
    if (restart && given == IDOK) {
      restartAsked_ = true;
      say("  you asked for the restart: Pellucor starts ShutDown.exe -r -t 0, which does nothing "
          "under Wine; the run closes Pellucor as the restart would, and the simulated machine "
          "starts next");
    } else if (restart && options_.watch) {
      say("  you stay in Windows for now: the operation is staged and runs at the next start, "
          "which the simulated machine makes once Pellucor is closed");
    }
  }

  static std::string describeAnswer(const AnswerWatch& watch) {
    const std::string cancel = onScreen(watch.buttonText(IDCANCEL), "");
    if (watch.closedWithoutButton())
      return "closed the box (Esc or its close box), which answers " + cancel;
    if (watch.answer()) return "pressed " + onScreen(watch.buttonText(watch.answer()), "");
    return "answered otherwise";
  }

  void explainAnotherWay() const {
    if (last_.window.empty()) {
      say("!! Pellucor is back at its main window before the run's next step.");
    } else {
      say("!! You " + (last_.given.empty() ? std::string("answered otherwise") : last_.given) +
          " at " + last_.window + ", where the run asked for " + last_.asked + ".");
    }
    say("   What happened: Pellucor stops the operation at any answer but the one that goes on, "
        "and says nothing more. Its main window is back.");
    say("   For the machine: " + machineState());
  }

  bool undoShown() const {
    HWND undo = main_ ? gui::findControl(main_, kIdCansle) : nullptr;
    return undo && IsWindowVisible(undo) && program_ && program_->running();
  }

  // What the person set in the main window that differs from what the run
  // asked for, in words; "" when it is all as asked.
  std::string personsOwnInput() const {
    if (!main_) return "";
    std::string differences;
    const std::string path = gui::windowText(gui::findControl(main_, kIdEdit1));
    if (!askedPath_.empty() && path != askedPath_) {
      differences = "you typed the path " + u(path) + " instead of " + u(askedPath_);
    }
    if (!askedMode_.empty()) {
      HWND asked = gui::findControl(main_, askedMode_ == "restore" ? kIdRestore : kIdBackup);
      HWND other = gui::findControl(main_, askedMode_ == "restore" ? kIdBackup : kIdRestore);
      if (asked && other && SendMessageA(other, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        differences += (differences.empty() ? "you chose " : " and chose ") +
                       onScreen(gui::windowText(other)) + " instead of " +
                       onScreen(gui::windowText(asked));
      }
    }
    return differences;
  }

  // A dialog the program shows besides the one a step waits for, while its
  // main window waits for it to be answered (a modal window disables its
  // owner): a message box, the timeout dialog or a file dialog.
  HWND unaskedWindow() const {
    if (!main_ || !program_->running() || IsWindowEnabled(main_)) return nullptr;
    for (HWND hwnd : gui::visibleTopLevelWindows(program_->processId())) {
      // The shell's progress window of a copy asks nothing.
      const bool progress = FindWindowExA(hwnd, nullptr, "msctls_progress32", nullptr) != nullptr;
      if (hwnd != main_ && !progress &&
          (gui::windowClass(hwnd) == "#32770" || isTimeoutDialog(hwnd))) {
        return hwnd;
      }
    }
    return nullptr;
  }

  static std::string describeWindow(HWND window) {
    if (isMessageBox(window)) {
      return "the message box \"" + u(gui::windowText(window)) +
             "\": " + u(gui::windowText(GetDlgItem(window, kMessageBoxTextId)));
    }
    if (isTimeoutDialog(window)) return "the timeout dialog \"" + u(kForm2Caption) + "\"";
    return "the dialog \"" + u(gui::windowText(window)) + "\"" +
           (isSaveDialog(window) ? " (a file dialog: what you pick there becomes the image path)"
                                 : "");
  }

  // The person's own way through Pellucor: each window they opened is
  // shown to them and left to them until Pellucor is back at its main
  // window; then what that leaves for the next start.
  void followThePerson(const Unasked& unasked) {
    if (!unasked.why.empty()) {
      std::string why = unasked.why;
      why[0] = pellucor::upperAscii(why[0]);
      say("!! " + why + ", so Pellucor answers something the run did not ask for.");
    } else {
      say("!! Pellucor opened a window the run did not ask for: you pressed another button "
          "than the one asked for.");
    }
    HWND window = unasked.window;
    bool reported = unasked.reported;
    while (window) {
      if (!reported) {
        say("  window shown: " + describeWindow(window));
        picture(window, "your-choice");
      }
      reported = false;
      say(">> This one is yours: answer it as you like. The run waits until it is closed.");
      std::string how;
      if (isMessageBox(window)) {
        AnswerWatch watch(window);
        if (!watch.waitUntilClosed(bound())) throw StepFailed("the window was not answered");
        how = describeAnswer(watch);
      } else if (!gui::waitUntil([&] { return !IsWindowVisible(window) || !program_->running(); },
                                 bound())) {
        throw StepFailed("the window was not answered");
      }
      if (!how.empty()) say("  you " + how);
      window = nullptr;
      gui::waitUntil(
          [&] {
            if (!program_->running()) return true;
            window = unaskedWindow();
            return window || atRestAtTheMainWindow();
          },
          bound());
      if (!program_->running()) throw RunEnds{"Pellucor was closed before the run's end."};
    }
    const std::string path = gui::windowText(control(kIdEdit1));
    say("   Pellucor is back at its main window, the path field reading \"" + u(path) +
        "\". What that leaves for the next start: " + machineState());
  }

  // What the next start of the machine does, as boot.ini and the undo
  // button say now.
  std::string machineState() const {
    char entry[MAX_PATH] = "";
    GetPrivateProfileStringA("boot loader", "default", "", entry, sizeof entry, "C:\\boot.ini");
    const bool armed = CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, entry, -1, "C:\\Avldr.bin",
                                      -1) == CSTR_EQUAL;
    HWND undo = main_ ? gui::findControl(main_, kIdCansle) : nullptr;
    const bool undoShown = undo && IsWindowVisible(undo) && program_ && program_->running();
    if (armed) {
      return "boot.ini starts C:\\Avldr.bin by default: an operation staged earlier is still "
             "pending and runs at the next start" +
             std::string(undoShown ? " (the undo button \"" + onScreen(gui::windowText(undo)) +
                                         "\" can take it back)"
                                   : "") +
             ".";
    }
    return "nothing is staged; boot.ini starts Windows by default, so the next start of this "
           "PC is Windows, as before.";
  }

  // Does what a step says, or in watch mode asks the person to, then waits
  // until its effect shows.
  template <typename Action, typename Done>
  void act(const std::string& what, Action action, Done done, bool skipWhenDone = false) {
    if (skipWhenDone && done()) return;
    if (options_.watch) {
      say(">> Please " + what + ".");
    } else {
      say("  " + what);
      action();
    }
    // A step on the main window may meet a window the person opened; a
    // step on a dialog has that dialog in front, asked for.
    const bool onTheMainWindow = options_.watch && main_ && IsWindowEnabled(main_);
    HWND unasked = nullptr;
    UnaskedSighting sighting;
    gui::waitUntil(
        [&] {
          if (done() || !program_->running()) return true;
          unasked = onTheMainWindow ? sighting.settled(unaskedWindow()) : nullptr;
          return unasked != nullptr;
        },
        bound());
    if (done()) return;
    if (unasked) throw Unasked{unasked, personsOwnInput()};
    if (options_.watch && !program_->running())
      throw RunEnds{"Pellucor was closed before the run's end."};
    throw StepFailed("this did not happen: " + what);
  }

  bool somethingBesidesTheMainWindow() const {
    if (!program_->running()) return true;
    for (HWND hwnd : gui::visibleTopLevelWindows(program_->processId())) {
      if (hwnd != main_) return true;
    }
    return false;
  }

  bool onlyTheMainWindowShows() const {
    return program_->running() && IsWindowVisible(main_) && IsWindowEnabled(main_) &&
           !somethingBesidesTheMainWindow();
  }

  bool atRestAtTheMainWindow() const {
    for (int look = 0; look < kRestLooks; ++look) {
      DWORD_PTR ignored = 0;
      if (!onlyTheMainWindowShows() ||
          !SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_NORMAL, kRestRoundTripMs, &ignored) ||
          !onlyTheMainWindowShows()) {
        return false;
      }
      Sleep(kRestIntervalMs);
    }
    return true;
  }

  // Waits for a window of the program. In watch mode, once the main window
  // is known, Pellucor back at rest there means the person answered the
  // last window otherwise, and a program that ended means they closed it.
  template <typename Match>
  HWND waitFor(const std::string& what, Match match) {
    HWND found = nullptr;
    HWND unasked = nullptr;
    UnaskedSighting sighting;
    bool atRest = false;
    gui::waitUntil(
        [&] {
          for (HWND hwnd : gui::visibleTopLevelWindows(program_->processId())) {
            if (match(hwnd)) {
              found = hwnd;
              return true;
            }
          }
          if (!program_->running()) return true;
          unasked = options_.watch ? sighting.settled(unaskedWindow()) : nullptr;
          if (unasked) return true;
          atRest = options_.watch && main_ && atRestAtTheMainWindow();
          return atRest;
        },
        bound());
    if (found) return found;
    if (unasked) throw Unasked{unasked, personsOwnInput()};
    if (atRest) throw AnotherWay{};
    if (options_.watch && !program_->running())
      throw RunEnds{"Pellucor was closed before the run's end."};
    throw StepFailed(program_->running() ? what + " did not show"
                                         : "the program ended before " + what + " showed");
  }

  HWND control(int id) const {
    if (!main_) throw StepFailed("the main window has not shown yet");
    HWND hwnd = gui::findControl(main_, id);
    if (!hwnd) throw StepFailed("the main window has no control " + std::to_string(id));
    return hwnd;
  }

  void picture(HWND window, const std::string& name) {
    if (options_.picturesDir.empty()) return;
    char number[8];
    std::snprintf(number, sizeof number, "%02d-", ++pictures_);
    const std::string path = options_.picturesDir + "\\" + number + name + ".bmp";
    const std::string failure = saveWindowPicture(window, path);
    if (!failure.empty()) say("  (no picture: " + failure + ")");
  }

  std::string describeOpenWindows() const {
    if (!program_ || !program_->running()) return "";
    std::string text;
    for (HWND hwnd : gui::visibleTopLevelWindows(program_->processId())) {
      text += "\n    open: [" + gui::windowClass(hwnd) + "] \"" + u(gui::windowText(hwnd)) + "\"";
      if (isMessageBox(hwnd))
        text += ": " + u(gui::windowText(GetDlgItem(hwnd, kMessageBoxTextId)));
    }
    return text;
  }

  Options options_;
  std::unique_ptr<Program> program_;
  HWND main_ = nullptr;
  int pictures_ = 0;
  LastAnswer last_;
  bool restartAsked_ = false;
  // What the script asked the person to set in the main window.
  std::string askedPath_;
  std::string askedMode_;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--pictures" && i + 1 < argc) {
      options.picturesDir = argv[++i];
    } else if (arg == "--watch") {
      options.watch = true;
    } else if (options.exe.empty()) {
      options.exe = arg;
    } else if (options.script.empty()) {
      options.script = arg;
    } else {
      throw std::runtime_error("unexpected argument " + arg);
    }
  }
  if (options.script.empty()) {
    throw std::runtime_error("usage: cycle_driver PELLUCOR_EXE SCRIPT [--pictures DIR] [--watch]");
  }
  return options;
}

}  // namespace
}  // namespace pellucor::cycle

int main(int argc, char** argv) {
  using namespace pellucor::cycle;
  try {
    const Options options = parseOptions(argc, argv);
    std::ifstream file(options.script, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + options.script);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Driver driver(options);
    try {
      driver.run(parseUserScript(text));
    } catch (const RunEnds& end) {
      driver.explainEnd(end);
      return kPersonClosedTheProgram;
    }
    return 0;
  } catch (const std::exception& error) {
    say(std::string("cycle driver: ") + error.what());
    return 1;
  }
}

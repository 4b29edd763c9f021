// A Form1View that answers for the user from a script and records what the
// program showed, so TForm1's handlers run in tests without a window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_view.h"

namespace pellucor::test {

struct ShownMessage {
  std::string text;
  std::string caption;
  unsigned style;
};

class FakeForm1View : public Form1View {
 public:
  // The TForm1 whose BackupClick runs when Restore is selected.
  TForm1* form = nullptr;

  std::string edit = kInitialImagePath;
  bool backupChecked = true;
  std::string label1 = "系统将备份到：";
  std::string runCaption = "备 份(&B)";
  std::string cansleCaption = "撤消操作(&U)";
  bool cansleVisible = false;
  bool closed = false;

  std::vector<ShownMessage> messages;
  std::deque<int> messageAnswers;  // IDOK when empty
  std::function<void(std::string& menuTimeout, bool& menuConfirmed)> timeoutDialog;
  int timeoutDialogShown = 0;
  std::deque<std::optional<std::string>> openDialogAnswers;             // cancelled when empty
  std::vector<std::pair<std::string, std::string>> openDialogRequests;  // filter, dir
  std::vector<std::pair<std::string, std::string>> shellOpened;
  std::deque<std::optional<std::string>> saveDialogAnswers;             // cancelled when empty
  std::vector<std::pair<std::string, std::string>> saveDialogRequests;  // filter, dir
  // What the shell does with a file operation; by default it runs for real,
  // silently, so the files on the test machine change as they would.
  std::function<int(SHFILEOPSTRUCTA& op)> fileOperation;
  struct FileOperationCall {
    UINT func;
    std::string from;  // the first name of each list
    std::string to;
    FILEOP_FLAGS flags;
    bool ownedByWindow;
  };
  std::vector<FileOperationCall> fileOperations;
  std::vector<std::pair<std::string, std::string>> startedHidden;  // path, command line
  bool programsStart = true;  // whether runHidden's program starts
  // Its exit code once started; nothing: still running when the wait ends.
  std::optional<std::uint32_t> programExitCode = 0;
  bool exitWindowsRestarts = true;  // what ExitWindowsEx answers
  int restartsThroughExitWindows = 0;

  std::string editText() const override { return edit; }
  void setEditText(const std::string& text) override { edit = text; }
  bool isBackupChecked() const override { return backupChecked; }
  bool isRestoreChecked() const override { return !backupChecked; }
  void checkRestore() override {
    backupChecked = false;
    if (form) form->BackupClick();
  }
  std::string backupCaption() const override { return kBackupName; }
  std::string restoreCaption() const override { return kRestoreName; }
  void setLabel1Caption(const std::string& text) override { label1 = text; }
  void setRunCaption(const std::string& text) override { runCaption = text; }
  void setCansleCaption(const std::string& text) override { cansleCaption = text; }
  void setCansleVisible(bool visible) override { cansleVisible = visible; }
  void closeWindow() override { closed = true; }

  int messageBox(const std::string& text, const std::string& caption, unsigned style) override {
    messages.push_back({text, caption, style});
    if (messageAnswers.empty()) return IDOK;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }
  void showTimeoutDialog(std::string& menuTimeout, bool& menuConfirmed) override {
    ++timeoutDialogShown;
    if (timeoutDialog) timeoutDialog(menuTimeout, menuConfirmed);
  }
  std::optional<std::string> runOpenDialog(const std::string& filter,
                                           const std::string& initialDir) override {
    openDialogRequests.emplace_back(filter, initialDir);
    if (openDialogAnswers.empty()) return std::nullopt;
    auto answer = openDialogAnswers.front();
    openDialogAnswers.pop_front();
    return answer;
  }
  void shellOpen(const std::string& program, const std::string& parameters) override {
    shellOpened.emplace_back(program, parameters);
  }
  std::optional<std::string> runSaveDialog(const std::string& filter,
                                           const std::string& initialDir) override {
    saveDialogRequests.emplace_back(filter, initialDir);
    if (saveDialogAnswers.empty()) return std::nullopt;
    auto answer = saveDialogAnswers.front();
    saveDialogAnswers.pop_front();
    return answer;
  }
  int shellFileOperation(SHFILEOPSTRUCTA& op, bool ownedByWindow) override {
    fileOperations.push_back(
        {op.wFunc, op.pFrom ? op.pFrom : "", op.pTo ? op.pTo : "", op.fFlags, ownedByWindow});
    if (fileOperation) return fileOperation(op);
    SHFILEOPSTRUCTA silent = op;
    silent.hwnd = nullptr;
    silent.fFlags |= FOF_SILENT | FOF_NOERRORUI;
    const int result = SHFileOperationA(&silent);
    op.fAnyOperationsAborted = silent.fAnyOperationsAborted;
    return result;
  }
  ProgramRun runHidden(const std::string& applicationPath,
                       const std::string& commandLine) override {
    startedHidden.emplace_back(applicationPath, commandLine);
    if (!programsStart) return {};
    return {true, programExitCode};
  }
  // Never the real ExitWindowsEx: under Wine it ends every program of the
  // prefix.
  bool restartWindows() override {
    ++restartsThroughExitWindows;
    return exitWindowsRestarts;
  }
};

// A TForm1 wired to a fake view, with the system drive set as the start-up
// check would set it.
struct FormUnderTest {
  explicit FormUnderTest(const std::string& sysDrive = "C:") : form(view) {
    view.form = &form;
    form.SysDrive = sysDrive;
    form.OpName = kBackupName;
  }
  FakeForm1View view;
  TForm1 form;
};

}  // namespace pellucor::test

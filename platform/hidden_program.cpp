#include "platform/hidden_program.h"

#include <vector>

#include "platform/unique_handle.h"

namespace pellucor {
namespace {

// Handles what is waiting in this thread's queue; false at a WM_QUIT, which
// is put back for the message loop that owns it: the program is ending, and
// the wait with it.
bool handleWaitingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

}  // namespace

ProgramRun runHiddenAndWait(const std::string& applicationPath, const std::string& commandLine,
                            DWORD waitMilliseconds) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION info{};
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  if (!CreateProcessA(applicationPath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    return {};
  }
  const UniqueFileHandle thread(info.hThread);
  const UniqueFileHandle process(info.hProcess);

  ProgramRun run;
  run.started = true;
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= waitMilliseconds) break;
    HANDLE handle = process.get();
    const DWORD woke =
        MsgWaitForMultipleObjects(1, &handle, FALSE, waitMilliseconds - elapsed, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) {
      // An exit code that cannot be read leaves the program counted as
      // still running: started, which is all that can be said of it.
      DWORD code = 0;
      if (GetExitCodeProcess(process.get(), &code)) run.exitCode = code;
      return run;
    }
    // The wait is over or failed, or the program is ending.
    if (woke != WAIT_OBJECT_0 + 1 || !handleWaitingMessages()) break;
  }
  return run;
}

}  // namespace pellucor

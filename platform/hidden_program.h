// Starting a program with its window hidden and waiting for it a bounded
// time, this thread's window messages handled meanwhile: a window that
// stops answering while it waits would hold up a shutdown the program
// asked for (Windows sends every top-level window WM_QUERYENDSESSION).
#pragma once

#include <windows.h>

#include <string>

#include "platform/program_run.h"

namespace pellucor {

// The program is named by its full path, so nothing on the search path can
// stand in for it; `commandLine` keeps its usual first word. Not started
// when CreateProcess refuses; otherwise its exit code once it has ended
// within `waitMilliseconds`, nothing when it still runs then.
ProgramRun runHiddenAndWait(const std::string& applicationPath, const std::string& commandLine,
                            DWORD waitMilliseconds);

}  // namespace pellucor

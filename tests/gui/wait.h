// Every wait of the GUI tests polls with a bound, so a window that never
// comes or a program that never ends fails the test instead of hanging it.
#pragma once

#include <windows.h>

namespace pellucor::gui {

// Generous on purpose: a loaded CI machine under Xvfb can take seconds to
// start a Wine process.
inline constexpr DWORD kWaitBoundMs = 30000;
inline constexpr DWORD kPollIntervalMs = 50;

// Polls `done` until it holds or `boundMs` has passed; returns its last
// answer.
template <typename Condition>
bool waitUntil(Condition done, DWORD boundMs = kWaitBoundMs) {
  // Unsigned differences of GetTickCount stay right across its wrap.
  const DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start >= boundMs) return false;
    Sleep(kPollIntervalMs);
  }
}

}  // namespace pellucor::gui

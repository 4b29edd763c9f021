// Milliseconds from the performance counter: GetTickCount's 10-16 ms steps
// are too coarse for a start-up of under 100 ms.
#pragma once

#include <windows.h>

namespace pellucor::bench {

class Stopwatch {
 public:
  Stopwatch() {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
  }
  double elapsedMs() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) /
           static_cast<double>(frequency_.QuadPart);
  }

 private:
  LARGE_INTEGER frequency_{};
  LARGE_INTEGER start_{};
};

// Polling steps of the bench: short, so the figures are not rounded up to
// the GUI tests' 50 ms polls.
inline constexpr DWORD kBenchPollMs = 1;

}  // namespace pellucor::bench

// A program that reports how it was started, for the test of the main
// window's hidden start: the file named by PELLUCOR_START_PROBE_REPORT gets
// its own path, its command line and how it was asked to show its window,
// one a line. The report is written beside its place and moved there, so
// it appears whole. It then waits for the event named by
// PELLUCOR_START_PROBE_HOLD, where one is named (a minute at most), and
// ends with the exit code PELLUCOR_START_PROBE_EXIT_CODE gives (0 without).
#include <windows.h>

#include <string>

#include "platform/unique_handle.h"

int main() {
  char report[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("PELLUCOR_START_PROBE_REPORT", report, sizeof report)) return 2;
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  const bool showGiven = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
  const std::string text = std::string(self) + "\n" + GetCommandLineA() + "\n" +
                           (showGiven ? std::to_string(startup.wShowWindow) : "none") + "\n";
  const std::string part = std::string(report) + ".part";
  {
    pellucor::UniqueFileHandle file(CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 1;
    DWORD written = 0;
    if (!WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
      return 1;
    }
  }
  if (!MoveFileExA(part.c_str(), report, MOVEFILE_REPLACE_EXISTING)) return 1;

  char hold[MAX_PATH] = {};
  if (GetEnvironmentVariableA("PELLUCOR_START_PROBE_HOLD", hold, sizeof hold)) {
    const pellucor::UniqueFileHandle release(OpenEventA(SYNCHRONIZE, FALSE, hold));
    if (!release) return 1;
    WaitForSingleObject(release.get(), 60000);
  }
  char exitCode[16] = {};
  if (GetEnvironmentVariableA("PELLUCOR_START_PROBE_EXIT_CODE", exitCode, sizeof exitCode)) {
    return static_cast<int>(std::stoul(exitCode));
  }
  return 0;
}

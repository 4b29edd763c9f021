#include "platform/file_dialogs.h"

// commdlg.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include <vector>

#include "platform/platform_error.h"
#include "platform/system_directory.h"

namespace pellucor {
namespace {

// The dialogs' buffer: the longest path Windows accepts, 32 KiB. A pick too
// long for the buffer would come back as a cancel and clear the path field.
constexpr size_t kFileDialogBufferSize = 32768;

using DialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEA);

// From the system directory by its full path, so no comdlg32.dll beside
// the program or in the current directory is loaded in its place.
HMODULE loadSystemLibrary(const char* name) {
  const std::string path = systemDirectory() + "\\" + name;
  HMODULE library = LoadLibraryA(path.c_str());
  if (!library) throwSystemError(GetLastError());
  return library;
}

}  // namespace

std::optional<std::string> FileDialogs::open(HWND owner, const std::string& filters,
                                             const std::string& initialDir) {
  return run("GetOpenFileNameA", OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER, owner, filters,
             initialDir);
}

std::optional<std::string> FileDialogs::save(HWND owner, const std::string& filters,
                                             const std::string& initialDir) {
  return run("GetSaveFileNameA",
             OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER, owner,
             filters, initialDir);
}

std::optional<std::string> FileDialogs::run(const char* functionName, DWORD flags, HWND owner,
                                            const std::string& filters,
                                            const std::string& initialDir) {
  if (!library_) library_.reset(loadSystemLibrary("comdlg32.dll"));
  FARPROC found = GetProcAddress(library_.get(), functionName);
  if (!found) throwSystemError(GetLastError());
  const auto dialog = reinterpret_cast<DialogFunction>(reinterpret_cast<void*>(found));

  std::vector<char> file(kFileDialogBufferSize, '\0');
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.Flags = flags;
  if (!dialog(&ofn)) return std::nullopt;
  return std::string(file.data());
}

}  // namespace pellucor

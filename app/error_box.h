#pragma once

#include <windows.h>

#include <string>

namespace pellucor {

// The application's standard error box: the error's text with a full stop
// where it lacks one, OK, the error icon, the application title as caption.
void showApplicationError(HWND owner, const std::string& text);

}  // namespace pellucor

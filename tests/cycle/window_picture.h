// Pictures of another process's windows, for the run command's record of
// what the user saw. The screen's device context shows what Wine drew,
// title bar included when the program runs in Wine's virtual desktop.
#pragma once

#include <windows.h>

#include <string>

namespace pellucor::cycle {

// Waits until two pictures of the window in a row are the same (a window
// draws its controls and banner after it appears), then writes the last
// one to `bmpPath` as a 24-bit bitmap. Returns an empty text on success,
// else why no picture was written.
std::string saveWindowPicture(HWND window, const std::string& bmpPath);

}  // namespace pellucor::cycle

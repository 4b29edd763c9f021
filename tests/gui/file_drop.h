// Files dropped on a window of another process, delivered the way the
// shell delivers them: a DROPFILES block with wide names, posted as
// WM_DROPFILES. An HDROP is memory of the process that reads it and Wine
// does not carry it across processes, so the block is written into the
// target process itself.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace pellucor::gui {

// `names` are ANSI (code page 936) paths. Returns an empty text when the
// drop was posted, else why it could not be. The block stays in the target
// process until it ends: the target's DragFinish cannot free memory its
// own heap did not hand out, and the driver cannot know when it has read it.
std::string dropFiles(HANDLE process, HWND target, const std::vector<std::string>& names);

}  // namespace pellucor::gui

// Keys typed through the X server, as a user types them. Under Wine, keys
// sent with SendInput from another process do not reliably reach a
// program's accelerators; X key events to the program's own X window do,
// and they take the whole way through Wine's keyboard input, the message
// loop and the dialog manager.
#pragma once

#include <windows.h>

#include <string>

namespace pellucor::gui {

// Sends keys or chords in xdotool's names, separated by spaces ("Tab",
// "Escape Tab", "alt+q"), in this order to the X window behind `topLevel`.
// Returns an empty text when the keys were handed to xdotool, else why they
// could not be. xdotool runs as a Unix process that Wine does not let the
// driver wait for: callers wait for the keys' effect instead, and keys whose
// order matters go in one call.
std::string typeKeys(HWND topLevel, const std::string& keys);

}  // namespace pellucor::gui

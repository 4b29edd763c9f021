// Placeholder until the dialog lands: behaves as a dialog closed by its
// title bar, which changes nothing.
#include "dialogs/unit2.h"

namespace pellucor {

void runTimeoutDialog(HINSTANCE, HWND, std::string&, bool&) {}

}  // namespace pellucor

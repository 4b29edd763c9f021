#include "app/error_box.h"

#include "app/error_text.h"
#include "app/form1.h"

namespace pellucor {

void showApplicationError(HWND owner, const std::string& text) {
  MessageBoxA(owner, withFullStop(text).c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

}  // namespace pellucor

// Shows one message box and exits with the answer, so the driver's message
// box support is tried on a process of its own before tests of the program
// rely on it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return MessageBoxA(nullptr, "请确认：D:\\Ghost\\SysBak.gho", "添加启动还原菜单",
                     MB_OKCANCEL | MB_ICONWARNING);
}

// tessaloom_win32.exe: the calculator's window, its core and the link to UOAssist.
#include <windows.h>

#include "ui/win32/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  tessaloom::win32::MainWindow window;
  if (!window.create(instance)) return 1;
  window.show(show_command);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (window.translate_dialog_keys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

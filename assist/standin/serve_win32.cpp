// The stand-in's Windows side: a hidden top-level window with UOAssist's
// class and name, answering the two query messages from other processes.
#include <windows.h>

#include <cstdio>

#include "assist/queries.h"
#include "assist/standin/answers.h"

namespace tessaloom::assist::standin {
namespace {

const Options* served = nullptr;
HWND window = nullptr;

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == static_cast<UINT>(kAttributeMessage) ||
      message == static_cast<UINT>(kSkillMessage)) {
    // A hung assistant blocks its own thread; the caller's timeout is what
    // must save the calculator.
    while (served->hang) Sleep(1000);
    if (served->delay_ms > 0) Sleep(static_cast<DWORD>(served->delay_ms));
    const std::int32_t reply =
        answer(*served, static_cast<std::int32_t>(message), static_cast<std::int32_t>(wparam));
    return static_cast<LRESULT>(reply);
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

BOOL WINAPI on_console_stop(DWORD) {
  PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

int serve(const Options& options) {
  served = &options;
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = kAssistWindowName;
  if (!RegisterClassA(&window_class)) {
    std::fprintf(stderr, "tessaloom_standin: RegisterClassA failed (%lu)\n", GetLastError());
    return 1;
  }
  // Top-level rather than message-only: FindWindowA does not see the latter.
  window =
      CreateWindowExA(0, kAssistWindowName, kAssistWindowName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 100, 100, nullptr, nullptr, window_class.hInstance, nullptr);
  if (!window) {
    std::fprintf(stderr, "tessaloom_standin: CreateWindowExA failed (%lu)\n", GetLastError());
    return 1;
  }
  SetConsoleCtrlHandler(on_console_stop, TRUE);
  std::printf("ready %s\n", kAssistWindowName);
  std::fflush(stdout);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

}  // namespace tessaloom::assist::standin

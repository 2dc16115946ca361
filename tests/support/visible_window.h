// The first visible top-level window of a process, or null: how a test or a
// benchmark sees that a program it started has shown its window.
#pragma once

#include <windows.h>

namespace tessaloom::test {

inline HWND visible_window_of(DWORD process) {
  struct Search {
    DWORD process;
    HWND window;
  } search{process, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM lparam) -> BOOL {
        auto* found = reinterpret_cast<Search*>(lparam);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner != found->process || !IsWindowVisible(hwnd)) return TRUE;
        found->window = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.window;
}

}  // namespace tessaloom::test

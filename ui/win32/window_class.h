// The program's own window classes: filled in one way, registered once per
// process however many windows are made (a test makes many).
#pragma once

#include <windows.h>

namespace tessaloom::win32 {

inline WNDCLASSEXW window_class(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                                int background_colour) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground =
      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background_colour + 1));
  window_class.lpszClassName = name;
  return window_class;
}

// False when the class is neither registered already nor could be.
inline bool register_once(const WNDCLASSEXW& window_class) {
  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  return GetClassInfoExW(window_class.hInstance, window_class.lpszClassName, &registered) ||
         RegisterClassExW(&window_class);
}

}  // namespace tessaloom::win32

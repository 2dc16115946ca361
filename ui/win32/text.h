// The core speaks UTF-8, the wide Win32 API UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tessaloom::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The whole text of a window (a control's caption or contents).
std::wstring window_text(HWND hwnd);

}  // namespace tessaloom::win32

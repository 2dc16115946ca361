/*
 * Converts between UTF-8 and UTF-16 and reads window text, sizing each string with one call before
 * a second fills it.
 */
#include "ui/win32/text.h"

namespace tessaloom::win32 {

std::wstring widen(std::string_view utf8) {
  // MultiByteToWideChar fails on a size of 0.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // Without a buffer the call only counts; the explicit size leaves out a terminator, so the two
  // bytes of "é" give 1.
  const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), count);
  return wide;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int count =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, utf8.data(), count, nullptr, nullptr);
  return utf8;
}

std::wstring window_text(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  // GetWindowTextLengthW may overestimate, so the copied count decides; this also cuts the place
  // kept for the null.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace tessaloom::win32

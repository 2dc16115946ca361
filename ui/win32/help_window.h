// The help page: a top-level window of its own with a read-only text,
// opened beside the calculator and closed by the player.
#pragma once

#include <windows.h>

#include <string>

namespace tessaloom::win32 {

class HelpWindow {
 public:
  HelpWindow() = default;
  ~HelpWindow();
  HelpWindow(const HelpWindow&) = delete;
  HelpWindow& operator=(const HelpWindow&) = delete;

  // Shows caption and text, making the window first if it is not there.
  void show(HWND owner, HINSTANCE instance, HFONT font, const std::wstring& caption,
            const std::wstring& text);
  HWND hwnd() const { return hwnd_; }
  // The text shown, empty while the window is closed.
  std::wstring text() const;

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;
  HWND page_ = nullptr;
};

// Replaces the clipboard's content with text; false when the clipboard is busy.
bool put_on_clipboard(HWND owner, const std::wstring& text);

}  // namespace tessaloom::win32

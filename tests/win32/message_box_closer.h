// Closes the modal message box "TSLMP" from a second thread, as the player
// would, and keeps what it said.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace tessaloom::win32::testing {

class MessageBoxCloser {
 public:
  MessageBoxCloser() : thread_([this] { run(); }) {}
  ~MessageBoxCloser() { finish(); }
  // Stops looking (a box still to come is then missed) and waits for the thread.
  void finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool seen() const { return seen_; }
  const std::wstring& text() const { return text_; }
  // Where the box stood on the screen.
  const RECT& rect() const { return rect_; }

 private:
  void run() {
    // A liveness guard for a slow machine: no box within it fails the test.
    for (int tries = 0; tries < 600 && !stop_; ++tries) {
      HWND box = FindWindowW(L"#32770", L"TSLMP");
      if (box && IsWindowVisible(box)) {
        Sleep(50);  // it is placed as it is activated, just after it shows
        wchar_t text[512] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 512);  // the message box's text control
        text_ = text;
        GetWindowRect(box, &rect_);
        seen_ = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(50);
    }
  }
  std::atomic<bool> seen_ = false;
  std::atomic<bool> stop_ = false;
  std::wstring text_;
  RECT rect_{};
  std::thread thread_;
};

}  // namespace tessaloom::win32::testing

// The Win32 stand-in assistant as a second process, for "data get" across
// processes as it happens with the real assistant.
#pragma once

#include <windows.h>

#include <string>

namespace tessaloom::win32::testing {

class StandinProcess {
 public:
  // Starts the stand-in with arguments and waits until its window exists.
  explicit StandinProcess(const std::wstring& arguments);
  ~StandinProcess() { stop(); }
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  bool ready() const { return window_ != nullptr; }
  // Closes its window and waits for the process to end.
  void stop();

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// The assistant's window as the link looks it up, or nullptr.
HWND find_assistant();

}  // namespace tessaloom::win32::testing

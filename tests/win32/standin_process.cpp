#include "tests/win32/standin_process.h"

#include "assist/transport.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

// The build passes the stand-in's Unix path; wine maps the root to Z:.
std::wstring standin_path() {
  std::wstring path = widen(TESSALOOM_STANDIN_EXE);
  if (!path.empty() && path.front() == L'/') {
    for (wchar_t& c : path) {
      if (c == L'/') c = L'\\';
    }
    path = L"Z:" + path;
  }
  return path;
}

}  // namespace

HWND find_assistant() {
  return FindWindowA(assist::kAssistWindowName, assist::kAssistWindowName);
}

StandinProcess::StandinProcess(const std::wstring& arguments) {
  std::wstring command = L"\"" + standin_path() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process_)) {
    process_ = {};
    return;
  }
  // A liveness guard for a slow machine, not a measurement.
  for (int tries = 0; tries < 600 && !window_; ++tries) {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) break;
    window_ = find_assistant();
    if (!window_) Sleep(50);
  }
}

void StandinProcess::stop() {
  if (!process_.hProcess) return;
  // A stand-in told to hang never reads its WM_CLOSE.
  if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, INFINITE);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
  process_ = {};
  window_ = nullptr;
}

}  // namespace tessaloom::win32::testing

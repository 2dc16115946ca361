// The real thing: UOAssist's message window, found by name and asked with
// window messages that give up at the press's deadline.
#include <windows.h>

#include <chrono>

#include "assist/platform_transport.h"
#include "assist/transport.h"
#include "assist/win32/ask_window.h"

namespace tessaloom::assist {
namespace {

class WindowTransport final : public Transport {
 public:
  bool find() override {
    window_ = FindWindowA(kAssistWindowName, kAssistWindowName);
    return window_ != nullptr;
  }

  Reply query(const Query& query, Deadline deadline) override {
    return win32::ask_window(window_, query, std::chrono::milliseconds(remaining_ms(deadline)));
  }

 private:
  HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<Transport> make_platform_transport() {
  return std::make_unique<WindowTransport>();
}

}  // namespace tessaloom::assist

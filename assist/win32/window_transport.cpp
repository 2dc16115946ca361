// The real thing: UOAssist's message window, found by name and asked with
// window messages that give up at the press's deadline.
#include <windows.h>

#include <chrono>

#include "assist/transport.h"

namespace tessaloom::assist {
namespace {

class Win32Transport final : public Transport {
 public:
  bool find() override {
    window_ = FindWindowA(kAssistWindowName, kAssistWindowName);
    return window_ != nullptr;
  }

  Reply query(const Query& query, Deadline deadline) override {
    // A window that has closed since the lookup answers 0.
    if (!IsWindow(window_)) return Reply::answer(0);
    const int left = remaining_ms(deadline);
    if (left <= 0) return Reply::no_answer();
    std::int32_t scratch = 0;
    const LPARAM lparam = query.lparam_is_zeroed_int ? reinterpret_cast<LPARAM>(&scratch) : 0;
    DWORD_PTR result = 0;
    const auto timeout = static_cast<UINT>(left);
    SetLastError(ERROR_SUCCESS);
    if (SendMessageTimeoutA(window_, static_cast<UINT>(query.message),
                            static_cast<WPARAM>(query.wparam), lparam,
                            SMTO_ABORTIFHUNG | SMTO_BLOCK, timeout, &result) != 0) {
      // LRESULT is pointer-wide; the reply is its low 32 bits.
      return Reply::answer(static_cast<std::int32_t>(static_cast<std::uint32_t>(result)));
    }
    // The window may have gone while we waited; otherwise it is hung or slow.
    if (!IsWindow(window_)) return Reply::answer(0);
    return Reply::no_answer();
  }

 private:
  HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<Transport> make_platform_transport() {
  return std::make_unique<Win32Transport>();
}

}  // namespace tessaloom::assist

#include "assist/win32/ask_window.h"

#include <cstdint>

namespace tessaloom::assist::win32 {

Reply ask_window(HWND window, const Query& query, std::chrono::milliseconds wait) {
  // A window gone fails the message, and is told apart only then: asked
  // first, under wine it would cost each query another trip to the server.
  if (window == nullptr) return Reply::window_gone();
  if (wait.count() <= 0) return IsWindow(window) ? Reply::no_answer() : Reply::window_gone();
  std::int32_t scratch = 0;
  const LPARAM lparam = query.lparam_is_zeroed_int ? reinterpret_cast<LPARAM>(&scratch) : 0;
  DWORD_PTR result = 0;
  SetLastError(ERROR_SUCCESS);
  if (SendMessageTimeoutA(window, static_cast<UINT>(query.message),
                          static_cast<WPARAM>(query.wparam), lparam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                          static_cast<UINT>(wait.count()), &result) != 0) {
    // LRESULT is pointer-wide; the reply is its low 32 bits.
    return Reply::answer(static_cast<std::int32_t>(static_cast<std::uint32_t>(result)));
  }
  // The window may have gone while we waited; otherwise it is hung or slow.
  if (!IsWindow(window)) return Reply::window_gone();
  return Reply::no_answer();
}

}  // namespace tessaloom::assist::win32

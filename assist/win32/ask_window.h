// One query to the assistant's message window by window message, giving up
// after a bounded wait: the one way both the Win32 transport and the relay
// under wine ask it.
#pragma once

#include <windows.h>

#include <chrono>

#include "assist/transport.h"

namespace tessaloom::assist::win32 {

// The reply, or no_answer() when the window is hung or slower than wait (or
// wait is not positive), or window_gone() when the window no longer exists,
// before the call or while it waited.
Reply ask_window(HWND window, const Query& query, std::chrono::milliseconds wait);

}  // namespace tessaloom::assist::win32

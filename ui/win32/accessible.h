// What accessibility tools read of the window. The window paints its
// labels, so the results have no window of their own for a screen reader
// to read: the window's client area answers WM_GETOBJECT with the system's
// own accessible object for it (its children, the controls, as for any
// window) described by the results summary, the text "copy the results"
// puts on the clipboard.
#pragma once

#include <windows.h>

#include <string>

namespace tessaloom::win32 {

// The answer to WM_GETOBJECT for hwnd, whose client area is described by
// description; what DefWindowProcW answers for any object but the client
// area, or where the system has no accessibility library. The library is
// loaded on the first request, so a window nobody asks costs nothing.
LRESULT answer_get_object(HWND hwnd, WPARAM wparam, LPARAM lparam, const std::wstring& description);

}  // namespace tessaloom::win32

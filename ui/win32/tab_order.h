// Tab and Shift+Tab in the layout's tab order, as the dialog manager moves
// the focus. The dialog manager itself moves it in z-order, and the weapon
// boxes overlap in the layout's order (a later box drawn over an earlier
// one), which is not their tab order.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

namespace tessaloom::win32 {

// For a Tab key press inside window: moves the focus to the next control of
// layout::kTabOrder (the previous with Shift) and says the key is taken.
// control_of gives a control's window by its layout name.
bool move_focus_on_tab(HWND window, const MSG& msg,
                       const std::function<HWND(std::string_view)>& control_of);

// Gives target the focus as the dialog manager does on Tab: an edit that
// takes it, also a combo box's, has its whole text selected, every time.
void focus_as_dialog(HWND target);

// Takes the selection off the edit inside a combo box that lost the focus:
// that edit keeps showing its selection without the focus (ES_NOHIDESEL).
void drop_selection(HWND control);

}  // namespace tessaloom::win32

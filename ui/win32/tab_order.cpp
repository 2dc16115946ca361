#include "ui/win32/tab_order.h"

#include <algorithm>

#include "ui/layout/layout.h"

namespace tessaloom::win32 {
namespace {

// The tab stop that holds the focus: the control itself or the one whose
// child (a combo box's edit) has it.
std::size_t stop_of(HWND focus, const std::function<HWND(std::string_view)>& control_of) {
  for (std::size_t i = 0; i < layout::kTabOrder.size(); ++i) {
    HWND stop = control_of(layout::kTabOrder[i]);
    if (stop && (stop == focus || IsChild(stop, focus))) return i;
  }
  return layout::kTabOrder.size();
}

bool can_take_focus(HWND hwnd) {
  return hwnd && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

}  // namespace

void focus_as_dialog(HWND target) {
  SetFocus(target);
  // The window that took the focus: a combo box hands it to its edit, and
  // EM_SETSEL sent to the combo box itself selects nothing.
  HWND now = GetFocus();
  if (now && (now == target || IsChild(target, now)) &&
      (SendMessageW(now, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    SendMessageW(now, EM_SETSEL, 0, -1);
  }
}

void drop_selection(HWND control) {
  for (HWND part = GetWindow(control, GW_CHILD); part; part = GetWindow(part, GW_HWNDNEXT)) {
    // -1 keeps the caret where the selection ended and selects nothing.
    if (SendMessageW(part, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
      SendMessageW(part, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    }
  }
}

bool move_focus_on_tab(HWND window, const MSG& msg,
                       const std::function<HWND(std::string_view)>& control_of) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
  if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  const std::size_t count = layout::kTabOrder.size();
  std::size_t at = stop_of(GetFocus(), control_of);
  // From outside the order, Tab starts at the first stop and Shift+Tab at the last.
  const bool back = GetKeyState(VK_SHIFT) < 0;
  if (at == count) at = back ? 0 : count - 1;
  for (std::size_t step = 1; step <= count; ++step) {
    const std::size_t next = back ? (at + count - step) % count : (at + step) % count;
    HWND target = control_of(layout::kTabOrder[next]);
    if (!can_take_focus(target)) continue;
    focus_as_dialog(target);
    return true;
  }
  return false;
}

}  // namespace tessaloom::win32

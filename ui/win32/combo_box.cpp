#include "ui/win32/combo_box.h"

#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ui/win32/text.h"
#include "ui/win32/window_class.h"

namespace tessaloom::win32 {
namespace {

constexpr int kTextMargin = 2;  // between the edit's edge and its text
constexpr int kListBorder = 1;  // the list's WS_BORDER, each side

struct Combo {
  HWND self = nullptr;
  HWND list = nullptr;  // made the first time the list opens
  WNDPROC list_proc = nullptr;
  HFONT font = nullptr;
  bool sorted = false;
  std::vector<std::wstring> entries;
  int selected = -1;
  int dropped_height = 0;
  bool dropped = false;
  bool quiet = false;     // the program is writing the edit: no CBN_EDITCHANGE
  bool tracking = false;  // the list's scroll bar has the mouse, not the list
};

// The system's edit, which the box is made from: its window procedure and
// the extra bytes it keeps for itself, after which the box keeps its own.
WNDPROC g_edit_proc = nullptr;
int g_edit_extra = 0;

Combo* combo_of(HWND hwnd) {
  return reinterpret_cast<Combo*>(GetWindowLongPtrW(hwnd, g_edit_extra));
}

LRESULT edit_default(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return CallWindowProcW(g_edit_proc, hwnd, message, wparam, lparam);
}

// The list's own pointer back to its box.
Combo* owner_of(HWND part) {
  return reinterpret_cast<Combo*>(GetWindowLongPtrW(part, GWLP_USERDATA));
}

void notify(const Combo& c, int code) {
  SendMessageW(GetParent(c.self), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c.self), code),
               reinterpret_cast<LPARAM>(c.self));
}

int text_height(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  return metrics.tmHeight;
}

// The drop button, at the right end of the box's client area: the edit's
// own edge, drawn by the system's theme as a text box's is, frames the box.
RECT button_rect(const Combo& c) {
  static const int width = GetSystemMetrics(SM_CXVSCROLL);
  RECT client;
  GetClientRect(c.self, &client);
  return {std::max(client.left, client.right - static_cast<LONG>(width)), client.top, client.right,
          client.bottom};
}

bool on_button(const Combo& c, POINT at) {
  const RECT button = button_rect(c);
  return PtInRect(&button, at) != FALSE;
}

void draw_button(const Combo& c, HDC dc) {
  RECT button = button_rect(c);
  InflateRect(&button, -1, -1);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old_brush = SelectObject(dc, GetSysColorBrush(c.dropped ? COLOR_BTNFACE : COLOR_WINDOW));
  RoundRect(dc, button.left, button.top, button.right, button.bottom, 4, 4);
  // A chevron pointing down, in the middle of the button.
  const int half = std::max(2, static_cast<int>(button.right - button.left) / 5);
  const int x = (button.left + button.right) / 2;
  const int y = (button.top + button.bottom) / 2 - half / 2;
  SetDCPenColor(dc, GetSysColor(IsWindowEnabled(c.self) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const POINT chevron[] = {{x - half, y}, {x, y + half}, {x + half + 1, y - 1}};
  Polyline(dc, chevron, 3);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
}

void redraw_button(const Combo& c) {
  HDC dc = GetDC(c.self);
  draw_button(c, dc);
  ReleaseDC(c.self, dc);
}

int item_height(const Combo& c) {
  if (c.list) return static_cast<int>(SendMessageW(c.list, LB_GETITEMHEIGHT, 0, 0));
  return text_height(c.font);
}

// The program writes the edit: what the player sees, with no change notification.
void set_edit_text(Combo& c, const wchar_t* text) {
  c.quiet = true;
  SetWindowTextW(c.self, text);
  c.quiet = false;
  if (GetFocus() == c.self) SendMessageW(c.self, EM_SETSEL, 0, -1);
}

// How a sorts against b, case aside, as the box both sorts and searches:
// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN.
int compare(const wchar_t* a, const wchar_t* b) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1);
}

// The entry whose text is text, case aside, searched after from and round
// again; the first that begins with it where prefix is set; -1 for none.
int find_entry(const Combo& c, int from, const wchar_t* text, bool prefix) {
  const int count = static_cast<int>(c.entries.size());
  if (!text || count == 0) return -1;
  const std::size_t length = wcslen(text);
  for (int step = 1; step <= count; ++step) {
    const int i = ((from < 0 ? -1 : from) + step) % count;
    const std::wstring& entry = c.entries[static_cast<std::size_t>(i)];
    if (prefix && entry.size() < length) continue;
    const std::wstring head = prefix ? entry.substr(0, length) : entry;
    if (compare(head.c_str(), text) == CSTR_EQUAL) return i;
  }
  return -1;
}

void choose(Combo& c, int index) {
  c.selected = index;
  if (c.list) SendMessageW(c.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  set_edit_text(c, index >= 0 ? c.entries[static_cast<std::size_t>(index)].c_str() : L"");
}

void close_list(Combo& c, bool accepted) {
  if (!c.dropped) return;
  c.dropped = false;
  ShowWindow(c.list, SW_HIDE);
  if (GetCapture() == c.list) ReleaseCapture();
  redraw_button(c);
  notify(c, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
  notify(c, CBN_CLOSEUP);
}

LRESULT CALLBACK list_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

void make_list(Combo& c) {
  c.list = CreateWindowExW(
      WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"LISTBOX", nullptr,
      WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS, 0, 0, 0, 0, c.self,
      nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(c.self, GWLP_HINSTANCE)), nullptr);
  SetWindowLongPtrW(c.list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
  c.list_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(c.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_proc)));
  SendMessageW(c.list, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
  for (const std::wstring& entry : c.entries)
    SendMessageW(c.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

void open_list(Combo& c) {
  if (c.dropped) return;
  if (!c.list) make_list(c);
  notify(c, CBN_DROPDOWN);
  const std::wstring text = window_text(c.self);
  int shown = find_entry(c, -1, text.c_str(), false);
  if (shown < 0) shown = find_entry(c, -1, text.c_str(), true);
  SendMessageW(c.list, LB_SETCURSEL, static_cast<WPARAM>(shown), 0);

  RECT box;
  GetWindowRect(c.self, &box);
  const int entries = std::max(1, static_cast<int>(c.entries.size()));
  const int room =
      std::max(item_height(c), c.dropped_height - static_cast<int>(box.bottom - box.top));
  const int height = std::min(entries * item_height(c), room) + 2 * kListBorder;
  // Below the box where the screen has room, else above it.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(c.self, MONITOR_DEFAULTTONEAREST), &monitor);
  int top = box.bottom;
  if (top + height > monitor.rcWork.bottom && box.top - height >= monitor.rcWork.top)
    top = box.top - height;
  SetWindowPos(c.list, HWND_TOP, box.left, top, box.right - box.left, height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  c.dropped = true;
  SetCapture(c.list);
  redraw_button(c);
}

// An arrow or page key: the next entry by delta, kept within the list.
void step(Combo& c, int delta) {
  const int count = static_cast<int>(c.entries.size());
  if (count == 0) return;
  const int from =
      c.dropped ? static_cast<int>(SendMessageW(c.list, LB_GETCURSEL, 0, 0)) : c.selected;
  const int to = from < 0 ? 0 : std::clamp(from + delta, 0, count - 1);
  if (to == from) return;
  choose(c, to);
  // In the open list each step is a change and Return ends it; on the closed
  // box the key both ends and changes the choice.
  if (!c.dropped) notify(c, CBN_SELENDOK);
  notify(c, CBN_SELCHANGE);
}

int page_of(const Combo& c) {
  RECT box;
  GetWindowRect(c.self, &box);
  const int list = c.dropped_height - static_cast<int>(box.bottom - box.top);
  return std::max(1, list / std::max(1, item_height(c)) - 1);
}

// The player's keys and mouse on the box; false leaves the message to the edit.
bool on_input(Combo& c, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  HWND hwnd = c.self;
  const bool alt_arrow = message == WM_SYSKEYDOWN && (wparam == VK_DOWN || wparam == VK_UP);
  if ((message == WM_KEYDOWN && wparam == VK_F4) || alt_arrow) {
    if (c.dropped) {
      close_list(c, true);
    } else {
      open_list(c);
    }
    return true;
  }
  if (message == WM_KEYDOWN) {
    switch (wparam) {
      case VK_UP:
        step(c, -1);
        return true;
      case VK_DOWN:
        step(c, 1);
        return true;
      case VK_PRIOR:
        step(c, -page_of(c));
        return true;
      case VK_NEXT:
        step(c, page_of(c));
        return true;
      case VK_RETURN:
      case VK_ESCAPE:
        if (c.dropped) {
          close_list(c, wparam == VK_RETURN);
          return true;
        }
        break;
      default:
        break;
    }
  }
  if (message == WM_CHAR && c.dropped && (wparam == VK_RETURN || wparam == VK_ESCAPE)) return true;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!on_button(c, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)})) break;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (c.dropped) {
        close_list(c, false);
      } else {
        open_list(c);
      }
      return true;
    case WM_MOUSEWHEEL: {
      // Only the box with the focus takes the wheel, a notch an entry;
      // another under the pointer picks nothing.
      if (GetFocus() != hwnd) return true;
      if (c.dropped) {
        result = SendMessageW(c.list, message, wparam, lparam);
        return true;
      }
      const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
      if (notches != 0) step(c, -notches);
      return true;
    }
    case WM_SETCURSOR: {
      POINT pointer;
      GetCursorPos(&pointer);
      ScreenToClient(hwnd, &pointer);
      if (!on_button(c, pointer)) break;
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      result = TRUE;
      return true;
    }
    default:
      break;
  }
  return false;
}

LRESULT CALLBACK list_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Combo* c = owner_of(hwnd);
  if (!c) return DefWindowProcW(hwnd, message, wparam, lparam);
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  RECT client;
  GetClientRect(hwnd, &client);
  const bool inside = PtInRect(&client, at);
  const auto entry_at = [&] {
    const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lparam);
    return HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
  };
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      // The entry under the pointer is marked, as the player moves over the list.
      if (inside && entry_at() >= 0 && entry_at() != SendMessageW(hwnd, LB_GETCURSEL, 0, 0))
        SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(entry_at()), 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      if (inside) return 0;
      POINT screen = at;
      ClientToScreen(hwnd, &screen);
      RECT frame;
      GetWindowRect(hwnd, &frame);
      if (message == WM_LBUTTONDOWN && PtInRect(&frame, screen)) {
        // The scroll bar: it tracks the mouse itself, then the list has it again.
        c->tracking = true;
        ReleaseCapture();
        const LRESULT area = SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(area),
                     MAKELPARAM(screen.x, screen.y));
        c->tracking = false;
        if (c->dropped) SetCapture(hwnd);
        return 0;
      }
      // A click anywhere else closes the list, and does nothing else.
      close_list(*c, false);
      return 0;
    }
    case WM_LBUTTONUP:
      if (inside && entry_at() >= 0) {
        const int entry = entry_at();
        if (entry != c->selected) {
          choose(*c, entry);
          notify(*c, CBN_SELCHANGE);
        }
        close_list(*c, true);
      }
      return 0;
    case WM_NCDESTROY:
      c->list = nullptr;
      break;
    case WM_CAPTURECHANGED:
      if (c->dropped && !c->tracking && reinterpret_cast<HWND>(lparam) != hwnd)
        close_list(*c, false);
      return 0;
    default:
      break;
  }
  return CallWindowProcW(c->list_proc, hwnd, message, wparam, lparam);
}

LRESULT on_combo_message(Combo& c, UINT message, WPARAM wparam, LPARAM lparam) {
  const int count = static_cast<int>(c.entries.size());
  const auto in_range = [&](WPARAM index) {
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < count;
  };
  switch (message) {
    case CB_ADDSTRING: {
      const std::wstring entry = lparam ? reinterpret_cast<const wchar_t*>(lparam) : L"";
      auto at = c.entries.end();
      if (c.sorted) {
        at = std::upper_bound(c.entries.begin(), c.entries.end(), entry,
                              [](const auto& a, const auto& b) {
                                return compare(a.c_str(), b.c_str()) == CSTR_LESS_THAN;
                              });
      }
      const int index = static_cast<int>(at - c.entries.begin());
      c.entries.insert(at, entry);
      if (c.selected >= index) ++c.selected;
      if (c.list)
        SendMessageW(c.list, LB_INSERTSTRING, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(entry.c_str()));
      return index;
    }
    case CB_RESETCONTENT:
      c.entries.clear();
      c.selected = -1;
      if (c.list) SendMessageW(c.list, LB_RESETCONTENT, 0, 0);
      return CB_OKAY;
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return c.selected;
    case CB_SETCURSEL:
      // Sends nothing, as a standard box: only the player's picks are notified.
      choose(c, in_range(wparam) ? static_cast<int>(wparam) : -1);
      return in_range(wparam) ? static_cast<LRESULT>(wparam) : CB_ERR;
    case CB_GETLBTEXTLEN:
      return in_range(wparam) ? static_cast<LRESULT>(c.entries[wparam].size()) : CB_ERR;
    case CB_GETLBTEXT:
      if (!in_range(wparam) || !lparam) return CB_ERR;
      std::copy_n(c.entries[wparam].c_str(), c.entries[wparam].size() + 1,
                  reinterpret_cast<wchar_t*>(lparam));
      return static_cast<LRESULT>(c.entries[wparam].size());
    case CB_FINDSTRINGEXACT:
    case CB_FINDSTRING: {
      const int found =
          find_entry(c, static_cast<int>(wparam), reinterpret_cast<const wchar_t*>(lparam),
                     message == CB_FINDSTRING);
      return found < 0 ? CB_ERR : found;
    }
    case CB_SHOWDROPDOWN:
      if (wparam) {
        open_list(c);
      } else {
        close_list(c, false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c.dropped;
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(wparam) != -1) return item_height(c);
      return button_rect(c).bottom - button_rect(c).top;
    case CB_GETEDITSEL:
      return edit_default(c.self, EM_GETSEL, wparam, lparam);
    case CB_SETEDITSEL:
      return edit_default(c.self, EM_SETSEL, LOWORD(lparam), HIWORD(lparam));
    case CB_LIMITTEXT:
      return edit_default(c.self, EM_LIMITTEXT, wparam, 0);
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lparam);
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
      // In the box's coordinates, as a standard box gives them.
      GetClientRect(c.self, &info->rcItem);
      info->rcItem.right = button_rect(c).left;
      info->rcButton = button_rect(c);
      info->stateButton = c.dropped ? STATE_SYSTEM_PRESSED : 0;
      // The box is its own edit.
      info->hwndCombo = c.self;
      info->hwndItem = c.self;
      info->hwndList = c.list;
      return TRUE;
    }
    default:
      return edit_default(c.self, message, wparam, lparam);
  }
}

LRESULT CALLBACK combo_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* c = new Combo;
    c->self = hwnd;
    const auto* params = static_cast<const ComboBoxCreate*>(create->lpCreateParams);
    c->dropped_height = params ? params->dropped_height : create->cy;
    c->sorted = (create->style & CBS_SORT) != 0;
    SetWindowLongPtrW(hwnd, g_edit_extra, reinterpret_cast<LONG_PTR>(c));
    // CBS_SORT is ES_NOHIDESEL to the edit, which must not take it so.
    CREATESTRUCTW edit_create = *create;
    edit_create.style &= ~static_cast<LONG>(CBS_SORT);
    return edit_default(hwnd, message, wparam, reinterpret_cast<LPARAM>(&edit_create));
  }
  Combo* c = combo_of(hwnd);
  if (!c) return edit_default(hwnd, message, wparam, lparam);
  LRESULT result = 0;
  if (on_input(*c, message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_PAINT: {
      // The edit fills its whole client area, margins too; the button goes over it.
      const LRESULT painted = edit_default(hwnd, message, wparam, lparam);
      redraw_button(*c);
      return painted;
    }
    case WM_GETDLGCODE:
      // An open list takes Return and Escape, which a dialog would take for itself.
      result = edit_default(hwnd, message, wparam, lparam);
      return c->dropped ? result | DLGC_WANTALLKEYS : result;
    case WM_SETFONT: {
      c->font = reinterpret_cast<HFONT>(wparam);
      edit_default(hwnd, message, wparam, lparam);
      // The text stops short of the button.
      const RECT button = button_rect(*c);
      edit_default(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                   MAKELPARAM(kTextMargin, button.right - button.left + kTextMargin));
      if (c->list) SendMessageW(c->list, WM_SETFONT, wparam, FALSE);
      return 0;
    }
    case WM_ENABLE:
      result = edit_default(hwnd, message, wparam, lparam);
      InvalidateRect(hwnd, nullptr, FALSE);  // the button's chevron greys with it
      return result;
    case WM_SETTEXT:
      c->quiet = true;
      result = edit_default(hwnd, message, wparam, lparam);
      c->quiet = false;
      return result;
    case WM_CTLCOLORLISTBOX:
      return SendMessageW(GetParent(hwnd), message, wparam, lparam);
    case WM_DESTROY:
      if (c->list) DestroyWindow(c->list);
      c->list = nullptr;
      break;
    case WM_NCDESTROY:
      result = edit_default(hwnd, message, wparam, lparam);
      SetWindowLongPtrW(hwnd, g_edit_extra, 0);
      delete c;
      return result;
    default:
      break;
  }
  if (message >= CB_GETEDITSEL && message <= CB_GETCOMBOBOXINFO)
    return on_combo_message(*c, message, wparam, lparam);
  return edit_default(hwnd, message, wparam, lparam);
}

}  // namespace

bool register_combo_box(HINSTANCE instance) {
  // The box is the system's edit with the list and the button added: one
  // window where a box made of an edit in a frame would take two.
  WNDCLASSEXW combo{};
  combo.cbSize = sizeof combo;
  if (!GetClassInfoExW(nullptr, L"EDIT", &combo)) return false;
  g_edit_proc = combo.lpfnWndProc;
  g_edit_extra = combo.cbWndExtra;
  combo.lpfnWndProc = combo_proc;
  combo.cbWndExtra += sizeof(Combo*);
  combo.hInstance = instance;
  combo.lpszClassName = kComboBoxClass;
  combo.style &= ~CS_GLOBALCLASS;
  return register_once(combo);
}

bool is_combo_box(HWND hwnd) {
  wchar_t name[std::size(kComboBoxClass) + 1] = {};
  return hwnd && GetClassNameW(hwnd, name, static_cast<int>(std::size(name))) &&
         lstrcmpiW(name, kComboBoxClass) == 0;
}

void set_combo_text_font(HWND box, HFONT font) {
  edit_default(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

bool forward_edit_notification(HWND from, WORD code) {
  // The box's own codes (CBN_*) all lie below the edit's (EN_*, from 0x100).
  if (code < EN_SETFOCUS || !is_combo_box(from)) return false;
  Combo* c = combo_of(from);
  if (!c) return true;
  switch (code) {
    case EN_CHANGE:
      if (!c->quiet) notify(*c, CBN_EDITCHANGE);
      break;
    case EN_UPDATE:
      if (!c->quiet) notify(*c, CBN_EDITUPDATE);
      break;
    case EN_SETFOCUS:
      edit_default(from, EM_SETSEL, 0, -1);
      notify(*c, CBN_SETFOCUS);
      break;
    case EN_KILLFOCUS:
      close_list(*c, false);
      notify(*c, CBN_KILLFOCUS);
      break;
    default:
      break;  // the edit's other notifications mean nothing for a combo box
  }
  return true;
}

int closed_combo_height(HFONT font) {
  // A line of text, a pixel below it and the edit's edge: as high as a
  // standard box draws itself for the same font.
  return text_height(font) + 1 + 2 * GetSystemMetrics(SM_CYEDGE);
}

}  // namespace tessaloom::win32

#include "ui/win32/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "ui/win32/geometry.h"
#include "ui/win32/text.h"

namespace tessaloom::win32 {
namespace {

// Window class and styles of one row of the layout table.
struct Native {
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
};

Native native_for(const layout::Control& row) {
  using layout::Kind;
  DWORD align = 0;
  switch (row.kind) {
    case Kind::kFrame:
    case Kind::kLabel:
      break;  // painted by the window itself (painted_rows.h), never a window of their own
    case Kind::kTextBox:
      align = row.align == layout::Align::kRight    ? ES_RIGHT
              : row.align == layout::Align::kCentre ? ES_CENTER
                                                    : ES_LEFT;
      return {L"EDIT", align | ES_AUTOHSCROLL,
              row.border == layout::Border::kSunken ? WS_EX_CLIENTEDGE : 0u};
    case Kind::kSlider:
      return {TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM, 0};
    case Kind::kCombo:
      // The system's drop-down box with an editable text; CBS_NOINTEGRALHEIGHT
      // keeps the dropped height the layout gives, which holds every entry.
      return {L"COMBOBOX",
              CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                  (row.sorted ? static_cast<DWORD>(CBS_SORT) : 0u),
              0};
    case Kind::kButton:
      return {L"BUTTON", BS_PUSHBUTTON, 0};
    case Kind::kList:
      return {L"LISTBOX", LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
  }
  return {L"STATIC", 0, 0};
}

// The control's rectangle in its parent at dpi. A combo box's height is the
// box with its list dropped; closed, it takes the height its font gives it.
RECT control_rect(const layout::Control& row, int dpi) {
  RECT pixels = twips_to_pixels(layout::client_rect(row), dpi);
  if (row.kind == layout::Kind::kCombo)
    pixels.bottom = pixels.top + (pixels.bottom - pixels.top) * 10;
  return pixels;
}

void apply_font(HWND hwnd, const layout::Control& row, HFONT font, int dpi) {
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (row.kind == layout::Kind::kTextBox) {
    // The font's own margins would clip "100" in the large total box,
    // which is only a little wider than its text.
    const int margin = MulDiv(1, dpi, 96);
    SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
  }
}

// The labels and frames are painted by the window beneath every child
// window, in the drawing order itself; of the windows, the one drawn over an
// overlapping other must come first. Each slot of a window in rows takes the
// first of the windows left that no overlapping one left must precede.
void stack_overlapping_windows(std::vector<const layout::Control*>& rows) {
  std::vector<std::size_t> height(layout::kControls.size());
  const std::vector<const layout::Control*>& drawing = layout::drawing_order();
  for (std::size_t i = 0; i < drawing.size(); ++i) height[layout::row_index(*drawing[i])] = i;
  std::vector<layout::Rect> place;
  for (const layout::Control& row : layout::kControls) place.push_back(layout::client_rect(row));
  auto is_window = [](const layout::Control* row) {
    return row->visible && row->kind != layout::Kind::kLabel && row->kind != layout::Kind::kFrame;
  };
  auto must_follow = [&](const layout::Control* row, const layout::Control* other) {
    const std::size_t r = layout::row_index(*row);
    const std::size_t o = layout::row_index(*other);
    return height[o] > height[r] && layout::overlap(place[r], place[o]);
  };
  std::vector<const layout::Control*> left;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(left), is_window);
  for (const layout::Control*& slot : rows) {
    if (!is_window(slot)) continue;
    const auto next = std::find_if(left.begin(), left.end(), [&](const layout::Control* row) {
      return std::none_of(left.begin(), left.end(),
                          [&](const layout::Control* other) { return must_follow(row, other); });
    });
    slot = *next;
    left.erase(next);
  }
}

}  // namespace

std::vector<FontSpec> layout_fonts() {
  std::vector<FontSpec> requests;
  for (const layout::FontSpec& font : layout::kFonts) {
    requests.push_back(
        {widen(font.face), font.points, font.weight >= FW_BOLD, font.face == layout::kGothic});
  }
  return requests;
}

std::size_t font_index(layout::FontMark mark) {
  for (std::size_t i = 0; i < layout::kFonts.size(); ++i) {
    if (layout::kFonts[i].mark == mark) return i;
  }
  return 0;
}

COLORREF colour_of(layout::Colour colour, int normal_system_colour) {
  switch (colour) {
    case layout::Colour::kWindow:
      return GetSysColor(COLOR_WINDOW);
    case layout::Colour::kWindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case layout::Colour::kPureRed:
      return RGB(255, 0, 0);
    case layout::Colour::kNormal:
      break;
  }
  return GetSysColor(normal_system_colour);
}

bool in_tab_order(std::string_view name) {
  return std::find(layout::kTabOrder.begin(), layout::kTabOrder.end(), name) !=
         layout::kTabOrder.end();
}

bool takes_text(HWND hwnd) {
  wchar_t window_class[16] = {};
  GetClassNameW(hwnd, window_class, 16);
  return lstrcmpiW(window_class, L"Edit") == 0;
}

// Windows draws the first-created sibling on top and tabs in creation order,
// so the rows are created: the tab stops in tab order, then the other
// controls, and the frames last. Where two windows overlap, the one the
// layout's drawing order puts on top is made first, whatever that gave.
std::vector<const layout::Control*> creation_order() {
  static const std::vector<const layout::Control*> order = [] {
    std::vector<const layout::Control*> rows;
    for (std::string_view name : layout::kTabOrder) rows.push_back(layout::find_control(name));
    for (auto it = layout::kControls.rbegin(); it != layout::kControls.rend(); ++it) {
      if (it->kind != layout::Kind::kFrame && !in_tab_order(it->name)) rows.push_back(&*it);
    }
    for (const layout::Control& row : layout::kControls) {
      if (row.kind == layout::Kind::kFrame) rows.push_back(&row);
    }
    stack_overlapping_windows(rows);
    return rows;
  }();
  return order;
}

HWND create_control(HWND parent, const layout::Control& row, int id, int slider_value, HFONT font,
                    int dpi, HINSTANCE instance) {
  const Native native = native_for(row);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | native.style;
  if (!row.visible) style |= WS_DISABLED;
  if (in_tab_order(row.name)) style |= WS_TABSTOP;
  // Creating a control with its text sends no change notification.
  const std::wstring text = widen(row.text);
  const RECT place = control_rect(row, dpi);
  HWND hwnd = CreateWindowExW(native.ex_style, native.window_class, text.c_str(), style, place.left,
                              place.top, place.right - place.left, place.bottom - place.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  apply_font(hwnd, row, font, dpi);
  // A combo box keeps the text it is made with for itself: its edit, which
  // the player sees, is given it here, which sends nothing.
  const bool combo = row.kind == layout::Kind::kCombo;
  if (combo) SetWindowTextW(hwnd, text.c_str());
  if (row.kind == layout::Kind::kTextBox || combo) {
    // Limits what the player types or pastes; texts the program writes keep their length.
    const int limit = row.max_length > 0 ? row.max_length : layout::kBoxLimitForToolkit;
    SendMessageW(hwnd, combo ? CB_LIMITTEXT : EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
  }
  if (row.kind == layout::Kind::kSlider && row.slider) {
    const SliderInfo& info = info_of(*row.slider);
    SendMessageW(hwnd, TBM_SETRANGE, FALSE, MAKELPARAM(info.minimum, info.maximum));
    SendMessageW(hwnd, TBM_SETLINESIZE, 0, info.small_step);
    SendMessageW(hwnd, TBM_SETPAGESIZE, 0, info.large_step);
    SendMessageW(hwnd, TBM_SETTICFREQ, static_cast<WPARAM>(info.tick_every), 0);
    SendMessageW(hwnd, TBM_SETPOS, TRUE, slider_value);
  }
  // Shown only once it has its font and settings: while it is hidden, each
  // of them spares wine a round of invalidating what it would have drawn.
  if (row.visible) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

void fill_list(const layout::Control& row, HWND hwnd) {
  const UINT add = row.kind == layout::Kind::kCombo  ? CB_ADDSTRING
                   : row.kind == layout::Kind::kList ? LB_ADDSTRING
                                                     : 0;
  if (!add) return;
  for (std::string_view entry : layout::list_entries(row)) {
    const std::wstring wide = widen(entry);
    SendMessageW(hwnd, add, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  // Adding entries leaves the shown text alone, but make sure no entry is
  // chosen: the first pick of any entry must register as a change. Clearing
  // the choice clears the box's edit, so its text is put back.
  if (row.kind == layout::Kind::kCombo) {
    const std::wstring text = window_text(hwnd);
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(hwnd, text.c_str());
  }
}

void place_control(HWND hwnd, const layout::Control& row, HFONT font, int dpi) {
  const RECT place = control_rect(row, dpi);
  MoveWindow(hwnd, place.left, place.top, place.right - place.left, place.bottom - place.top,
             FALSE);
  apply_font(hwnd, row, font, dpi);
}

}  // namespace tessaloom::win32

/*
 * Keeps a tool's hint, mark reason and stale text in separate maps, works out which one counts,
 * and mirrors the result in tips_, the record of what the tip window is told. Marking or staling
 * stores the text first, then goes through refresh(), which picks the text with tip(), replaces
 * the tool with show_tip() and repaints it. Before the tip window exists the same calls only fill
 * the maps, and create_windows() later replays tips_. The note takes a path of its own, through a
 * second, balloon-style window with a single tracked tool.
 */
#include "ui/win32/tooltips.h"

#include <commctrl.h>

#include "ui/win32/geometry.h"

namespace tessaloom::win32 {
namespace {

// The control and its child windows (the edit inside a combo box), so the
// tip shows wherever the pointer rests on it and the mark tints all of it.
template <typename Each>
void for_parts(HWND control, Each&& each) {
  each(control);
  // Only direct children are visited, not their own children.
  for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    each(child);
  }
}

}  // namespace

// The brush is made once and lives as long as the object, so painting code may borrow it but must
// not delete it.
Tooltips::Tooltips(HWND owner, HINSTANCE instance)
    : owner_(owner), instance_(instance), mark_brush_(CreateSolidBrush(kMarkBackground)) {}

void Tooltips::create_windows() {
  if (tooltip_) return;
  // The tips are topmost windows of their own, not owned by the window:
  // wine will not keep a window on top while it owns topmost popups.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                             nullptr, instance_, nullptr);
  // tooltip_ stays null on failure, so a later call tries again.
  if (!tooltip_) return;
  // Long reasons wrap instead of running off the screen.
  const int wrap = MulDiv(kTipWrapAt96, window_dpi(owner_), 96);
  // At 144 dpi the 560 becomes 840 pixels. Setting a width also makes the tip window honour line
  // breaks in the text.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, wrap);
  for (auto& [tool, kept] : tips_) add_tools(tool, kept);
  balloon_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             instance_, nullptr);
  if (balloon_) {
    // A long note wraps as the tips do, and stays beside the window.
    SendMessageW(balloon_, TTM_SETMAXTIPWIDTH, 0, wrap);
    // The tool's id stays 0, so owner_ with id 0 is how show_note() and hide_note() name this same
    // tool later.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner_;
    tool.lpszText = note_.data();
    SendMessageW(balloon_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void Tooltips::show_note(const RECT& beside, const std::wstring& text) {
  create_windows();  // a note is shown at once, whenever it comes
  note_ = text;
  if (!balloon_) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner_;
  tool.lpszText = note_.data();
  // Text and position go first, so the balloon appears with the new note in its new place. For a
  // rectangle from 100 to 300 across with its bottom at 50, it points at (200, 50).
  SendMessageW(balloon_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(balloon_, TTM_TRACKPOSITION, 0,
               MAKELPARAM((beside.left + beside.right) / 2, beside.bottom));
  SendMessageW(balloon_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void Tooltips::hide_note() {
  // An empty note_ stands for no note showing, so repeated calls cost nothing.
  if (note_.empty()) return;
  note_.clear();
  if (!balloon_) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner_;
  SendMessageW(balloon_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

// The tip windows have no owner window that would take them along, so they are destroyed here.
Tooltips::~Tooltips() {
  if (balloon_) DestroyWindow(balloon_);
  if (tooltip_) DestroyWindow(tooltip_);
  DeleteObject(mark_brush_);
}

void Tooltips::place_area(UINT_PTR id, const RECT& area) {
  areas_[id] = area;
  // Without a live tip the stored rectangle is enough: add_tools() reads it when a tip is added.
  if (!tooltip_ || !tips_.count(Tool::of_area(id))) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner_;
  tool.uId = id;
  tool.rect = area;
  SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Tooltips::set_hint(Tool tool, const std::wstring& hint) {
  hints_[tool] = hint;
  // A hint under a mark or stale text is only stored; refresh() brings it out once both are gone.
  if (!marks_.count(tool) && !stale_.count(tool)) show_tip(tool, hint);
}

namespace {

// Empty texts are never stored, so an entry's presence alone means marked or stale.
void keep(std::map<Tool, std::wstring>& kept, Tool tool, const std::wstring& text) {
  if (text.empty()) {
    kept.erase(tool);
  } else {
    kept[tool] = text;
  }
}

std::wstring find_in(const std::map<Tool, std::wstring>& kept, Tool tool) {
  const auto it = kept.find(tool);
  return it == kept.end() ? std::wstring() : it->second;
}

}  // namespace

void Tooltips::mark(Tool tool, const std::wstring& reason) {
  // A missing entry reads as empty, so clearing an unmarked tool, or repeating the same reason,
  // causes no flicker or repaint.
  if (!tool || find_in(marks_, tool) == reason) return;
  keep(marks_, tool, reason);
  refresh(tool);
}

void Tooltips::set_stale(Tool tool, const std::wstring& tooltip) {
  if (!tool || find_in(stale_, tool) == tooltip) return;
  keep(stale_, tool, tooltip);
  refresh(tool);
}

std::wstring Tooltips::reason(Tool tool) const {
  return find_in(marks_, tool);
}

std::wstring Tooltips::tip(Tool tool) const {
  if (const auto it = marks_.find(tool); it != marks_.end()) return it->second;
  if (const auto it = stale_.find(tool); it != stale_.end()) return it->second;
  return find_in(hints_, tool);
}

void Tooltips::refresh(Tool tool) {
  show_tip(tool, tip(tool));
  repaint(tool);
}

// A control's parts are erased too, so that their background changes colour. An area not yet
// placed has nothing to repaint.
void Tooltips::repaint(Tool tool) const {
  if (tool.window) {
    for_parts(tool.window, [](HWND part) { InvalidateRect(part, nullptr, TRUE); });
  } else if (const auto area = areas_.find(tool.area); area != areas_.end()) {
    InvalidateRect(owner_, &area->second, FALSE);
  }
}

// Replaces rather than edits: the old tool is removed from the tip window before its text is
// erased, because the window was given a pointer into that text. The text passed in must not
// itself live in tips_.
void Tooltips::show_tip(Tool tool, const std::wstring& text) {
  const auto had = tips_.find(tool);
  if (had != tips_.end()) {
    if (tooltip_) {
      auto remove = [this](UINT_PTR id) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = owner_;
        info.uId = id;
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
      };
      if (tool.window) {
        for_parts(tool.window, [&](HWND part) { remove(reinterpret_cast<UINT_PTR>(part)); });
      } else {
        remove(tool.area);
      }
    }
    tips_.erase(had);
  }
  if (text.empty()) return;
  // Map entries stay put as others come and go, so the pointer handed over remains valid until
  // this entry is erased.
  std::wstring& kept = tips_[tool] = text;
  if (tooltip_) add_tools(tool, kept);
}

void Tooltips::add_tools(Tool tool, std::wstring& kept) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = owner_;
  info.lpszText = kept.data();
  if (!tool.window) {
    // The owner's own area: the tip window watches the pointer over the
    // owner and shows the tip while it rests inside the rectangle.
    const auto area = areas_.find(tool.area);
    // An area with no rectangle gets no tool, so once the tip window exists, call place_area()
    // before giving the area a tip.
    if (area == areas_.end()) return;
    info.uFlags = TTF_SUBCLASS;
    info.uId = tool.area;
    info.rect = area->second;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return;
  }
  // A tool identified by its window covers that window alone, so every part is added separately,
  // all sharing one text.
  for_parts(tool.window, [&](HWND part) {
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.uId = reinterpret_cast<UINT_PTR>(part);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  });
}

}  // namespace tessaloom::win32

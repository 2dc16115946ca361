#include "ui/win32/tooltips.h"

#include <commctrl.h>

namespace tessaloom::win32 {
namespace {

// The control and its child windows (the edit inside a combo box), so the
// tip shows wherever the pointer rests on it.
template <typename Each>
void for_parts(HWND control, Each&& each) {
  each(control);
  for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    each(child);
  }
}

void repaint(HWND control) {
  for_parts(control, [](HWND part) { InvalidateRect(part, nullptr, TRUE); });
}

}  // namespace

Tooltips::Tooltips(HWND owner, HINSTANCE instance)
    : owner_(owner), instance_(instance), mark_brush_(CreateSolidBrush(kMarkBackground)) {}

void Tooltips::create_windows() {
  if (tooltip_) return;
  // The tips are topmost windows of their own, not owned by the window:
  // wine will not keep a window on top while it owns topmost popups.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                             nullptr, instance_, nullptr);
  if (!tooltip_) return;
  // Long reasons wrap instead of running off the screen.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 320);
  for (auto& [control, kept] : tips_) add_tools(control, kept);
  balloon_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             instance_, nullptr);
  if (balloon_) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner_;
    tool.lpszText = note_.data();
    SendMessageW(balloon_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void Tooltips::show_note(HWND control, const std::wstring& text) {
  create_windows();  // a note is shown at once, whenever it comes
  note_ = text;
  if (!balloon_ || !control) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner_;
  tool.lpszText = note_.data();
  SendMessageW(balloon_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  RECT box;
  GetWindowRect(control, &box);
  SendMessageW(balloon_, TTM_TRACKPOSITION, 0, MAKELPARAM((box.left + box.right) / 2, box.bottom));
  SendMessageW(balloon_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void Tooltips::hide_note() {
  if (note_.empty()) return;
  note_.clear();
  if (!balloon_) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner_;
  SendMessageW(balloon_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

Tooltips::~Tooltips() {
  if (balloon_) DestroyWindow(balloon_);
  if (tooltip_) DestroyWindow(tooltip_);
  DeleteObject(mark_brush_);
}

void Tooltips::set_hint(HWND control, const std::wstring& hint) {
  hints_[control] = hint;
  if (control != marked_) show_tip(control, hint);
}

void Tooltips::mark(HWND control, const std::wstring& reason) {
  if (control == marked_ && reason == reason_) return;
  HWND previous = marked_;
  marked_ = control;
  reason_ = control ? reason : std::wstring();
  if (previous && previous != control) {
    const auto hint = hints_.find(previous);
    show_tip(previous, hint == hints_.end() ? std::wstring() : hint->second);
    repaint(previous);
  }
  if (marked_) {
    show_tip(marked_, reason_);
    repaint(marked_);
  }
}

bool Tooltips::is_marked(HWND hwnd) const {
  return marked_ && hwnd && (hwnd == marked_ || GetParent(hwnd) == marked_);
}

void Tooltips::show_tip(HWND control, const std::wstring& text) {
  const auto had = tips_.find(control);
  if (had != tips_.end()) {
    if (tooltip_) {
      for_parts(control, [this](HWND part) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = owner_;
        tool.uId = reinterpret_cast<UINT_PTR>(part);
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
      });
    }
    tips_.erase(had);
  }
  if (text.empty()) return;
  std::wstring& kept = tips_[control] = text;
  if (tooltip_) add_tools(control, kept);
}

void Tooltips::add_tools(HWND control, std::wstring& kept) {
  for_parts(control, [this, &kept](HWND part) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner_;
    tool.uId = reinterpret_cast<UINT_PTR>(part);
    tool.lpszText = kept.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  });
}

}  // namespace tessaloom::win32

// The window's tooltips: an English hint on some captions, and the mark on
// the control whose input made the last event fail (a light red background
// and the reason as its tooltip) until an event completes cleanly.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace tessaloom::win32 {

// The tip windows themselves are made by create_windows(), which the window
// calls once it is shown: until then hints and marks are only kept, and each
// is handed to the tip window as it is made.
class Tooltips {
 public:
  Tooltips(HWND owner, HINSTANCE instance);
  ~Tooltips();
  Tooltips(const Tooltips&) = delete;
  Tooltips& operator=(const Tooltips&) = delete;

  // Makes the tip windows and gives them every hint and mark kept so far;
  // nothing the second time.
  void create_windows();
  // The window that shows the hints and the mark's reason, or null before create_windows().
  HWND tip_window() const { return tooltip_; }

  void set_hint(HWND control, const std::wstring& hint);

  // Moves the failure mark to control (nullptr clears it).
  void mark(HWND control, const std::wstring& reason);
  void clear_mark() { mark(nullptr, {}); }

  // True for the marked control and for a part of it (a combo box's edit).
  bool is_marked(HWND hwnd) const;
  HWND marked() const { return marked_; }
  const std::wstring& reason() const { return reason_; }

  // A short note in a balloon under control, shown without the pointer on
  // it, until hide_note(); the window's way to tell without stopping the player.
  void show_note(HWND control, const std::wstring& text);
  void hide_note();
  const std::wstring& note() const { return note_; }

  // What a marked control is painted with.
  static constexpr COLORREF kMarkBackground = RGB(255, 204, 204);
  HBRUSH mark_brush() const { return mark_brush_; }

 private:
  // The tip shown over control and its child windows, empty for none.
  void show_tip(HWND control, const std::wstring& text);
  // Hands the tip kept for control to the tip window, for it and its child windows.
  void add_tools(HWND control, std::wstring& kept);

  HWND owner_;
  HINSTANCE instance_;
  HWND tooltip_ = nullptr;
  HWND balloon_ = nullptr;
  std::wstring note_;
  HBRUSH mark_brush_;
  std::map<HWND, std::wstring> hints_;
  std::map<HWND, std::wstring> tips_;  // what each tool currently says; the text must outlive it
  HWND marked_ = nullptr;
  std::wstring reason_;
};

}  // namespace tessaloom::win32

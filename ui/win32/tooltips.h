// The window's tooltips: an English hint on some captions, the marks on boxes
// (a light red background and the reason as the tooltip), and the reason a
// stale result was not recalculated. A mark's reason comes before a stale
// result's, which comes before the hint.
#pragma once

#include <windows.h>

#include <compare>
#include <map>
#include <string>

namespace tessaloom::win32 {

// Where a tip's long lines wrap, at 96 dpi (scaled with the window's): wide
// enough to keep every line of the two-language reasons whole, so that a
// reason wraps only where it has a line of its own.
inline constexpr int kTipWrapAt96 = 560;

// What a tip is shown over: a child window of the owner (with its own child
// windows, such as a combo box's edit), or an area of the owner that the
// owner paints itself, named by a small odd id that no window handle has.
struct Tool {
  HWND window = nullptr;
  UINT_PTR area = 0;

  static Tool of(HWND window) { return {window, 0}; }
  static Tool of_area(UINT_PTR id) { return {nullptr, id}; }
  explicit operator bool() const { return window || area; }
  auto operator<=>(const Tool&) const = default;
};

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

  // Where an area tool lies in the owner's client area; again when it moves.
  void place_area(UINT_PTR id, const RECT& area);

  void set_hint(Tool tool, const std::wstring& hint);

  // Marks tool with reason; an empty reason takes its mark away.
  void mark(Tool tool, const std::wstring& reason);
  // Shows tool as a stale result with tooltip; an empty tooltip as fresh.
  void set_stale(Tool tool, const std::wstring& tooltip);

  bool is_marked(HWND hwnd) const {
    return hwnd && (marks_.count(Tool::of(hwnd)) || marks_.count(Tool::of(GetParent(hwnd))));
  }
  bool is_marked(Tool tool) const { return marks_.count(tool) != 0; }
  bool is_stale(HWND hwnd) const { return hwnd && stale_.count(Tool::of(hwnd)); }
  bool is_stale(Tool tool) const { return stale_.count(tool) != 0; }
  // The mark's reason on tool, empty for none.
  std::wstring reason(Tool tool) const;
  // What the tool's tooltip says now, empty for none.
  std::wstring tip(Tool tool) const;

  // A short note in a balloon under beside (screen coordinates), shown
  // without the pointer on it, until hide_note(); the window's way to tell
  // without stopping the player.
  void show_note(const RECT& beside, const std::wstring& text);
  void hide_note();
  const std::wstring& note() const { return note_; }
  // The balloon window that shows the note, null before create_windows().
  HWND note_window() const { return balloon_; }

  // What a marked control is painted with.
  static constexpr COLORREF kMarkBackground = RGB(255, 204, 204);
  HBRUSH mark_brush() const { return mark_brush_; }

 private:
  // The tip shown over tool, empty for none.
  void show_tip(Tool tool, const std::wstring& text);
  // Shows over tool what it should say now, and paints it again.
  void refresh(Tool tool);
  // Hands the tip kept for tool to the tip window.
  void add_tools(Tool tool, std::wstring& kept);
  void repaint(Tool tool) const;

  HWND owner_;
  HINSTANCE instance_;
  HWND tooltip_ = nullptr;
  HWND balloon_ = nullptr;
  std::wstring note_;
  HBRUSH mark_brush_;
  std::map<UINT_PTR, RECT> areas_;
  std::map<Tool, std::wstring> hints_;
  std::map<Tool, std::wstring> tips_;  // what each tool currently says; the text must outlive it
  std::map<Tool, std::wstring> marks_;
  std::map<Tool, std::wstring> stale_;
};

}  // namespace tessaloom::win32

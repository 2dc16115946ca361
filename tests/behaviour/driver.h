// What the behaviour suite does to a window and reads back from it, in the
// player's terms. Each toolkit has one driver; the suite is written once.
// Controls are named by their layout names.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "assist/transport.h"
#include "calc/calculator.h"
#include "ui/session/session.h"

namespace tessaloom::test {

// Keys by what they do, since the keys differ: the page key that raises a
// slider is Page Up in Qt and Page Down on a Win32 trackbar.
enum class Key {
  kStepUp,
  kStepDown,
  kPageRaise,
  kPageLower,
  kHome,
  kEnd,
  kTab,
  kBackTab,  // Shift+Tab
  kReturn,
  kSpace,
  kCopy,      // Ctrl+C
  kHelp,      // F1
  kOpenList,  // F4: opens or closes a combo box's list
  kEscape,
  kPageDown,  // the key itself, wherever it is (a slider's page is kPageRaise or kPageLower)
  kPaste,     // Ctrl+V
};

struct SeenMessage {
  std::string caption, text;
  bool centred = true;  // over the calculator's window
  bool operator==(const SeenMessage&) const = default;
};
inline void PrintTo(const SeenMessage& m, std::ostream* os) {
  *os << m.caption << ": \"" << m.text << "\"" << (m.centred ? "" : " (not centred)");
}

class Driver {
 public:
  virtual ~Driver() = default;

  // Focuses the box (or combo box), selects its whole text and types the
  // characters one at a time.
  virtual void type(std::string_view box, std::string_view characters) = 0;
  // Types the characters wherever the focus is.
  virtual void type_here(std::string_view characters) = 0;
  // Focuses control and presses key there.
  virtual void key(std::string_view control, Key key) = 0;
  // Presses key wherever the focus is.
  virtual void key(Key key) = 0;
  // One notch of the mouse wheel, away from the player, with the pointer
  // over control; the focus stays where it is.
  virtual void wheel(std::string_view control) = 0;
  // Drags the slider's thumb to position.
  virtual void drag(std::string_view slider, int position) = 0;
  // Opens the combo box's list and clicks entry index.
  virtual void pick(std::string_view combo, int index) = 0;
  // Clicks control with the mouse.
  virtual void click(std::string_view control) = 0;
  // Clicks the button twice, the second click arriving while the first one's
  // work still runs.
  virtual void double_click(std::string_view button) = 0;
  virtual void focus(std::string_view control) = 0;
  // Puts text on the clipboard and pastes it over the box's whole text, as
  // the box's own paste key does.
  virtual void paste(std::string_view box, std::string_view text) = 0;
  // Chooses an entry of the window's menu with the mouse.
  virtual void menu(session::Command command) = 0;
  // Moves the mouse pointer off the window, so that it rests on nothing.
  virtual void pointer_away() = 0;
  // Puts text on the clipboard, lines as the platform separates them.
  virtual void set_clipboard(std::string_view text) = 0;

  virtual std::string shown(std::string_view control) const = 0;
  virtual int position(std::string_view slider) const = 0;
  // The control that has the keyboard focus (a combo box for its edit).
  virtual std::string focused() const = 0;
  // The text the box shows selected: none in a box that draws no selection
  // without the focus.
  virtual std::string selected(std::string_view box) const = 0;
  // The control painted as the cause of the last failure, and its tooltip;
  // empty when nothing is marked.
  virtual std::string marked() const = 0;
  virtual std::string marked_reason() const = 0;
  // The reason a box's mark shows (tinted, with the reason as its tooltip),
  // empty when the box is not marked.
  virtual std::string mark_of(std::string_view control) const = 0;
  // True when the control's text is drawn in the platform's disabled-text colour.
  virtual bool greyed(std::string_view control) const = 0;
  // What the control's tooltip says.
  virtual std::string tooltip(std::string_view control) const = 0;
  // The note shown beside "data get" without the pointer on it, empty when none.
  virtual std::string note() const = 0;
  // The modal message boxes shown so far, each closed with OK.
  virtual std::vector<SeenMessage> messages() const = 0;
  virtual std::string clipboard() const = 0;
  // Whether the combo box's list is open.
  virtual bool list_open(std::string_view combo) const = 0;
  virtual bool on_top() const = 0;
  // The text of the help window while it is open, else "".
  virtual std::string help() const = 0;
  // The window's own core.
  virtual const Calculator& core() const = 0;

  // The comparison window, opened through the menu: whether it is open, its
  // rows top to bottom as shown (each the cells' texts in column order), a
  // click on a column's header, a stamina typed into its box, and Ctrl+C in
  // its table.
  virtual bool comparison_open() const = 0;
  virtual std::vector<std::vector<std::string>> comparison_rows() const = 0;
  virtual void sort_comparison(session::CompareColumn column) = 0;
  virtual void comparison_stamina(int stamina) = 0;
  virtual void copy_comparison() = 0;
  // The tooltip of a cell, by its shown row from the top.
  virtual std::string comparison_tooltip(int position, session::CompareColumn column) const = 0;

  // The comparison's own controls are named by their rows of
  // layout::kCompareControls ("cmp_stamina", "cmp_table", …).
  // Focuses the stamina box, selects its text, types the characters one at a
  // time and then presses Tab, so that the box is left.
  virtual void comparison_type_stamina(std::string_view characters) = 0;
  // Focuses the name filter, selects its text and types the characters.
  virtual void comparison_filter_name(std::string_view characters) = 0;
  // Picks entry index of a filter list ("cmp_group", "cmp_hands").
  virtual void comparison_pick(std::string_view combo, int index) = 0;
  // Clicks the check box ("cmp_wieldable").
  virtual void comparison_click(std::string_view check_box) = 0;
  // Presses key where the focus is in the comparison window (after the first
  // call, the focus is in its table).
  virtual void comparison_key(Key key) = 0;
  // Focuses a control of the comparison window.
  virtual void comparison_focus(std::string_view control) = 0;
  // The comparison control that has the keyboard focus, "" when none of them.
  virtual std::string comparison_focused() const = 0;
  // What a control of the comparison window shows: the stamina box's text,
  // a list's chosen entry, "1"/"0" for the check box.
  virtual std::string comparison_shown(std::string_view control) const = 0;
  // The header text a column shows, and the sort mark it carries: 0 none,
  // 1 ascending, -1 descending.
  virtual std::string comparison_header(session::CompareColumn column) const = 0;
  virtual int comparison_sort_mark(session::CompareColumn column) const = 0;
  // Whether the cell of a shown row is drawn in the warning colour.
  virtual bool comparison_marked(int position, session::CompareColumn column) const = 0;
  // The plot as the window was last handed it.
  virtual session::Plot comparison_plot() const = 0;
};

// A new window, shown and loaded, whose assistant answers through transport
// (null: an assistant never found).
std::unique_ptr<Driver> open_window(std::unique_ptr<assist::Transport> transport);

}  // namespace tessaloom::test

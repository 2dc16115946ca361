// The window session both windows share. It owns the calculator and the
// assistant link, turns each player action into core calls, and decides once
// what the window shows: which texts to copy, what to mark and why, which
// note or message to show. A window only translates its toolkit's events
// into the calls below and draws what its View is told.
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assist/link.h"
#include "calc/calculator.h"
#include "ui/layout/layout.h"
#include "ui/session/compare.h"
#include "ui/session/stale.h"
#include "ui/session/view.h"

namespace tessaloom::assist {
class Transport;
}

namespace tessaloom::session {

// What the window's menus offer besides the calculator itself.
enum class Command { kCopyResults, kKeepOnTop, kHelp, kCompare };
struct MenuEntry {
  Command command;
  std::string_view label;
  std::string_view shortcut;  // as the menu shows it; empty for none
  bool checkable;
};
// F2 opens the comparison: neither Windows nor Qt's key bindings give it a meaning.
inline constexpr std::array<MenuEntry, 4> kMenu = {{
    {Command::kCopyResults, "Copy results", "Ctrl+C", false},
    {Command::kCompare, "Compare weapons", "F2", false},
    {Command::kKeepOnTop, "Keep on top", "", true},
    {Command::kHelp, "Help", "F1", false},
}};

// The hint a box shows while it holds a paste that its limit cut.
inline constexpr std::string_view kCutPasteHint =
    "Only the first 32767 characters of the paste were kept: the box takes no more.";
static_assert(layout::kLongestBoxText == 32767, "the hint names the limit");

// The entry a combo box has chosen once it shows text: the entry of that
// text, or -1, none, for any other text. A box whose caption a pick in
// another box has reset is a fresh box again: Down on it picks its first
// entry, as in a box never used, not the entry after its old pick.
int chosen_entry(const layout::Control& combo, std::string_view text);

// The menu's entry for command.
constexpr const MenuEntry& menu_entry(Command command) {
  for (const MenuEntry& entry : kMenu) {
    if (entry.command == command) return entry;
  }
  throw std::logic_error("a command without a menu entry");
}

class Session {
 public:
  // A null transport makes a session whose assistant is never found.
  Session(View& view, std::unique_ptr<assist::Transport> transport);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The window's controls exist and it is about to be shown for the first
  // time: the assistant is looked up once, and the focus goes where the
  // player starts typing.
  void load();

  // The player's actions, each naming the control it came from.
  // Typing: the box's (or a combo box's edit) whole text after the keystroke.
  void type(const layout::Control& box, std::string_view text);
  // A slider's position after a key, a wheel step, a click or a drag.
  void slide(const layout::Control& slider, int position);
  // An entry picked from a combo box's list (0-based).
  void pick(const layout::Control& combo, int index);
  // The focus left control for another control of the same window.
  void leave(const layout::Control& control);
  // The "data get" button was pressed.
  void press(const layout::Control& button);
  // A menu entry was chosen, or its shortcut pressed.
  void choose(Command command);
  // Ctrl+C: copies the results, unless the box with the focus has selected
  // text, which is then the box's own to copy. True when it copied the results.
  bool copy_shortcut(bool focused_box_has_selection);

  const Calculator& calculator() const { return calculator_; }
  const assist::AssistLink& link() const { return link_; }
  bool busy() const { return busy_; }
  bool on_top() const { return on_top_; }
  // The box marked as the cause of the last event's failure (null for
  // none), and the note the window was last told to show.
  const layout::Control* marked() const { return marked_; }
  const std::string& note() const { return note_; }
  // The results a failed event left as they were.
  const StaleResults& stale() const { return stale_; }

  // The catalogue row of the weapon last chosen, empty before the first pick.
  std::optional<int> weapon_row() const { return weapon_row_; }
  // The comparison of every weapon, shown through view until it is closed;
  // it follows every event of this window. Opening it again keeps the one open.
  Comparison& open_comparison(CompareView& view);
  void close_comparison();
  Comparison* comparison() const { return comparison_.get(); }

 private:
  template <typename Call>
  void run_event(Call&& call);
  void mirror(const Changes& changed);
  void show_stale_results();
  void show_marks();
  void set_note(std::string note);

  View& view_;
  Calculator calculator_;
  assist::AssistLink link_;
  // The control of each field and slider, looked up once.
  std::array<const layout::Control*, kFieldCount> field_controls_{};
  std::array<const layout::Control*, kSliderCount> slider_controls_{};
  const layout::Control* button_ = nullptr;
  const layout::Control* marked_ = nullptr;
  // The mark each control of the layout shows now, by row; empty for none.
  std::vector<std::string> marks_;
  // How many of them are not empty, and the fields changed since they were
  // last worked out.
  int marks_shown_ = 0;
  std::bitset<kFieldCount> changed_since_marks_;
  StaleResults stale_;
  std::bitset<kFieldCount> shown_stale_;
  std::array<std::optional<Failure>, kFieldCount> shown_causes_{};
  std::string note_;
  // The boxes that show kCutPasteHint now.
  std::bitset<kFieldCount> cut_;
  bool busy_ = false;
  bool on_top_ = false;  // not remembered: the program keeps no settings
  std::optional<int> weapon_row_;
  std::unique_ptr<Comparison> comparison_;
};

}  // namespace tessaloom::session

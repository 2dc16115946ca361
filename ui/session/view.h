// What a window must do for the session: show what it is told, nothing more.
// Each call names a control by its row of the layout table; a window keeps
// its widgets in the table's order and finds one by the row's index.
#pragma once

#include <string_view>

#include "ui/layout/layout.h"

namespace tessaloom::session {

class View {
 public:
  virtual ~View() = default;

  // A field's text or a slider's value, shown without raising any event. A
  // box that shows the text already (the one the player types into) keeps
  // its caret where it is. A combo box given another text chooses the entry
  // chosen_entry (session.h) names for it, none for a reset caption.
  virtual void show_text(const layout::Control& control, std::string_view text) = 0;
  virtual void show_slider(const layout::Control& control, int value) = 0;

  // Marks a box with a reason for the player (a tint and the reason as its
  // tooltip); an empty reason takes the mark away. Several boxes can be
  // marked at once, each with one mark.
  virtual void show_mark(const layout::Control& control, std::string_view reason) = 0;

  // Shows a result as stale, its text in the platform's disabled-text colour
  // with tooltip as its tooltip; an empty tooltip shows it as a fresh result
  // again, with its own hint.
  virtual void show_stale(const layout::Control& control, std::string_view tooltip) = 0;

  // A note beside control that stays until the next call; null hides it.
  virtual void show_note(const layout::Control* beside, std::string_view note) = 0;

  // A modal message box with an OK button only and no icon.
  virtual void show_message(std::string_view caption, std::string_view text) = 0;

  // While busy, the window takes no further press of control (the button and
  // the pointer show it); when busy ends, presses queued meanwhile are dropped.
  virtual void show_busy(const layout::Control& control, bool busy) = 0;

  // Puts the keyboard focus into control, with its whole text selected.
  virtual void focus_and_select(const layout::Control& control) = 0;

  // The tooltip a control shows when nothing is marked on it.
  virtual void show_hint(const layout::Control& control, std::string_view hint) = 0;

  // Replaces the clipboard's content with text.
  virtual void put_on_clipboard(std::string_view text) = 0;
  // Keeps the window above every other window, or not.
  virtual void show_on_top(bool on_top) = 0;
  // A help window with a caption and a read-only text, not modal.
  virtual void show_help(std::string_view caption, std::string_view text) = 0;
  // The comparison window of this window, made and handed to
  // Session::open_comparison the first time, brought to the front after.
  virtual void show_comparison() = 0;
};

}  // namespace tessaloom::session

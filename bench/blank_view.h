// A window that draws nothing, for the benchmarks of a press through the
// session: what is left is the session's, the link's and the calculator's
// own work. It counts the message boxes, which only a press that did not
// finish shows.
#pragma once

#include <string_view>

#include "ui/session/view.h"

namespace tessaloom::bench {

struct BlankView : session::View {
  void show_text(const layout::Control&, std::string_view) override {}
  void show_slider(const layout::Control&, int) override {}
  void show_mark(const layout::Control&, std::string_view) override {}
  void show_stale(const layout::Control&, std::string_view) override {}
  void show_note(const layout::Control*, std::string_view) override {}
  void show_message(std::string_view, std::string_view) override { ++messages; }
  void show_busy(const layout::Control&, bool) override {}
  void focus_and_select(const layout::Control&) override {}
  void show_hint(const layout::Control&, std::string_view) override {}
  void put_on_clipboard(std::string_view) override {}
  void show_on_top(bool) override {}
  void show_help(std::string_view, std::string_view) override {}
  void show_comparison() override {}
  int messages = 0;
};

}  // namespace tessaloom::bench

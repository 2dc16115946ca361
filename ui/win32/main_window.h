// The calculator's native window: every control of the layout table. It
// turns each player action into one call on the shared session and draws
// what the session tells it; it decides nothing itself.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/layout/layout.h"
#include "ui/session/session.h"
#include "ui/session/view.h"
#include "ui/win32/compare_window.h"
#include "ui/win32/fonts.h"
#include "ui/win32/help_window.h"
#include "ui/win32/painted_rows.h"
#include "ui/win32/pick_pairing.h"
#include "ui/win32/tooltips.h"

namespace tessaloom::win32 {

// The session's view is public, so that a test can tell the window what the
// session would.
class MainWindow : public session::View {
 public:
  // Looks the assistant up through window messages.
  MainWindow();
  // Through transport instead; null for a window whose assistant is never found.
  explicit MainWindow(std::unique_ptr<assist::Transport> transport);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window and its controls (raising no handling), then runs the
  // assistant lookup; the window stays hidden. False when Windows refused.
  bool create(HINSTANCE instance);
  // Shows the window and puts the focus where the layout table says. What
  // the first shown frame does not need follows before the first input.
  void show(int show_command);

  HWND hwnd() const { return hwnd_; }
  const session::Session& session() const { return session_; }
  const Calculator& calculator() const { return session_.calculator(); }
  // The control of the layout table's name, or nullptr (also for the labels
  // and frames, which the window paints itself).
  HWND control(std::string_view name) const;
  // The painted label or frame of that name as it is drawn now, or nullptr.
  const PaintedRow* painted(std::string_view name) const;
  // The colours a painted row is drawn with now.
  Colours painted_colours(const PaintedRow& painted) const;
  // For the message loop: Tab, Shift+Tab and the arrow keys between controls.
  bool translate_dialog_keys(MSG& msg);

  // The window that shows the controls' tooltips, null until the window has
  // handled the messages of its first show.
  HWND tooltip_window() const { return tooltips_ ? tooltips_->tip_window() : nullptr; }

  // The failure mark: the marked control (or nullptr) and the reason it shows.
  HWND marked_control() const;
  std::wstring marked_reason() const;
  // The mark's reason on a control or painted row, empty for none.
  std::wstring mark_of(std::string_view name) const;
  // What a control's or painted row's tooltip says now.
  std::wstring tip_of(std::string_view name) const;

  // The help page's text while it is open, else empty.
  std::wstring help_text() const { return help_.text(); }
  // The comparison window while it is open, else null.
  const CompareWindow* comparison_window() const {
    return compare_ && compare_->hwnd() ? compare_.get() : nullptr;
  }

  // What a click on an entry of the window's menu sends (the menu itself
  // comes with the right mouse button), and the system menu's own entry.
  static constexpr UINT kMenuCommandBase = 0x7100;
  // Posted by show(): the rest of the start-up, handled before any input.
  static constexpr UINT kFinishStartUp = WM_APP + 1;
  static constexpr UINT kKeepOnTopSystemCommand = 0x7200;  // below 0xF000, a multiple of 16

  // The note shown beside "data get" after a press that did not complete,
  // empty once the next event has run.
  const std::wstring& link_note() const { return note_; }
  // The balloon that shows that note, null until the window has handled its first show.
  HWND note_window() const { return tooltips_ ? tooltips_->note_window() : nullptr; }

 private:
  struct Control {
    const layout::Control* row;
    HWND hwnd;
  };

  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  // Every control the first frame shows; the never-shown ones follow in finish_start_up.
  void create_controls();
  void create_child(const layout::Control& row);
  void finish_start_up();
  void place_controls();
  const Control* find(HWND hwnd) const;
  const Control* find(std::string_view name) const;

  void on_command(HWND from, int code);
  void on_entry_changed(const Control& control);
  void on_scroll(HWND from, int code);
  void on_combo_pick(const Control& control);
  void on_focus_lost(const Control& control);
  // A paste into a box that takes long texts (long_paste.h).
  static LRESULT CALLBACK paste_subclass(HWND edit, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR id, DWORD_PTR self);
  LRESULT on_paste(HWND edit, WPARAM wparam, LPARAM lparam);
  LRESULT on_colour(HDC dc, HWND from, UINT message);
  // Every painted row that meets area, beneath first.
  void paint(HDC dc, const RECT& area) const;
  // The control's window, or the area its painted row takes.
  Tool tool_of(const layout::Control& row) const;

  // session::View
  void show_text(const layout::Control& row, std::string_view text) override;
  void show_slider(const layout::Control& row, int value) override;
  void show_mark(const layout::Control& row, std::string_view reason) override;
  void show_stale(const layout::Control& row, std::string_view tooltip) override;
  void show_note(const layout::Control* beside, std::string_view note) override;
  void show_message(std::string_view caption, std::string_view text) override;
  void show_busy(const layout::Control& row, bool busy) override;
  void focus_and_select(const layout::Control& row) override;
  void show_hint(const layout::Control& row, std::string_view hint) override;
  void put_on_clipboard(std::string_view text) override;
  void show_on_top(bool on_top) override;
  void show_help(std::string_view caption, std::string_view text) override;
  void show_comparison() override;
  void show_menu(POINT at);
  HWND hwnd_of(const layout::Control& row) const;

  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  std::vector<Control> controls_;
  std::vector<HWND> by_row_;  // every control by its row of layout::kControls
  PaintedRows painted_;
  std::unique_ptr<Tooltips> tooltips_;
  FontSet fonts_;  // indexed like layout::kFonts
  HWND focus_on_deactivate_ = nullptr;
  HWND first_focus_ = nullptr;
  std::wstring note_;
  // Set while the window copies the session's texts into its controls, so
  // that the change notifications those writes send are not taken for the player's.
  bool mirroring_ = false;
  // While a box's edit takes a paste: the box, and its text as the paste
  // gives it before the edit's limit cuts it.
  HWND pasting_into_ = nullptr;
  std::wstring pasted_;
  HWND busy_ = nullptr;
  PickPairing picks_;
  HelpWindow help_;
  std::unique_ptr<CompareWindow> compare_;
  HINSTANCE instance_ = nullptr;
  int next_id_ = 0;
  bool started_ = false;  // finish_start_up has run
  session::Session session_;
};

}  // namespace tessaloom::win32

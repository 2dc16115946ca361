// The calculator's native window: every control of the layout table, bound
// to the core. The window computes nothing; it turns each player action into
// one Calculator call and copies back the texts the core reports changed.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assist/link.h"
#include "calc/calculator.h"
#include "ui/layout/layout.h"
#include "ui/win32/fonts.h"
#include "ui/win32/tooltips.h"

namespace tessaloom::win32 {

class MainWindow {
 public:
  MainWindow(Calculator& calculator, assist::AssistLink& link);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window and its controls (raising no handling), then runs the
  // assistant lookup; the window stays hidden. False when Windows refused.
  bool create(HINSTANCE instance);
  // Shows the window and puts the focus where the layout table says.
  void show(int show_command);

  HWND hwnd() const { return hwnd_; }
  // The control of the layout table's name, or nullptr.
  HWND control(std::string_view name) const;
  // For the message loop: Tab, Shift+Tab and the arrow keys between controls.
  bool translate_dialog_keys(MSG& msg) const;

  // The failure mark: the marked control (or nullptr) and the reason it shows.
  HWND marked_control() const { return tooltips_ ? tooltips_->marked() : nullptr; }
  std::wstring marked_reason() const { return tooltips_ ? tooltips_->reason() : L""; }

  // The note shown beside "data get" after a press that did not complete,
  // empty once the next event has run.
  const std::wstring& link_note() const { return tooltips_ ? tooltips_->note() : link_note_; }

 private:
  struct Control {
    const layout::Control* row;
    HWND hwnd;
  };

  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  void create_controls(HINSTANCE instance);
  void place_controls();
  const Control* find(HWND hwnd) const;
  const Control* find(std::string_view name) const;

  void on_command(HWND from, int code);
  void on_entry_changed(const Control& control);
  void on_scroll(HWND from, int code);
  void on_combo_pick(const Control& control);
  void on_combo_focus_lost(const Control& control);
  void on_data_get();
  LRESULT on_colour(HDC dc, HWND from, UINT message);

  // Runs one player event against the core, then moves the failure mark.
  template <typename Event>
  void run_event(Event&& event);
  void update_mark();
  void mirror(const Changes& changed);
  void mirror_text(const Control& control, const std::string& text);

  Calculator& calculator_;
  assist::AssistLink& link_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  std::vector<Control> controls_;
  std::unique_ptr<Tooltips> tooltips_;
  FontSet fonts_;  // indexed like layout::kFonts
  HWND focus_on_deactivate_ = nullptr;
  std::wstring link_note_;
  // Set while the window copies the core's texts into its controls, so that
  // the change notifications those writes send are not taken for the player's.
  bool mirroring_ = false;
  // The last entry chosen, until the second notification of its pick arrives.
  HWND pick_from_ = nullptr;
  int pick_index_ = -1;
};

}  // namespace tessaloom::win32

// The comparison window of the calculator window: its controls made from
// layout::kCompareControls (the stamina with arrows, the filters, a
// report-view list of the weapons the session shows, in its order) and a GDI
// plot of the picture the session works out. It shows what the session's
// comparison tells it and hands back the player's actions.
#pragma once

// clang-format off
#include <windows.h>  // before every other Windows header
#include <commctrl.h>
// clang-format on

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/layout/compare_layout.h"
#include "ui/session/compare.h"

namespace tessaloom::session {
class Session;
}

namespace tessaloom::win32 {

class CompareWindow final : public session::CompareView {
 public:
  CompareWindow() = default;
  ~CompareWindow() override;
  CompareWindow(const CompareWindow&) = delete;
  CompareWindow& operator=(const CompareWindow&) = delete;

  // Makes the window, owned by the calculator window so that it closes with
  // it, and fills it from the session. False when Windows refused.
  bool create(HWND owner, HINSTANCE instance, session::Session& session);
  HWND hwnd() const { return hwnd_; }
  // A control by its name in layout::kCompareControls (the spin box's edit
  // for "cmp_stamina"), or null.
  HWND control(std::string_view name) const;
  HWND list() const { return control("cmp_table"); }
  HWND stamina_box() const { return control("cmp_stamina"); }
  HWND plot_window() const { return control("cmp_plot"); }
  HWND arrows() const { return arrows_; }
  HWND tooltip_window() const { return tips_; }
  const session::Plot& plot() const { return plot_data_; }
  // For the message loop: Ctrl+C, Escape and the dialog keys of this window.
  bool translate(MSG& msg);
  // The catalogue rows as shown, top to bottom.
  std::vector<int> shown_rows() const { return order_; }
  // The tooltip of the cell of a shown position, as the window would show it.
  std::wstring cell_tooltip(int position, int column) const;
  bool cell_marked(int position, int column) const;
  const session::CompareSort& sort() const { return sort_; }

  static constexpr UINT kSelectionChanged = WM_APP + 21;

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK plot_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // In front of the list's and its header's own procedures: their mouse
  // messages go to the tooltip too.
  static LRESULT CALLBACK tip_relay(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT on_notify(NMHDR* header);
  LRESULT on_custom_draw(NMLVCUSTOMDRAW* draw);
  void on_command(HWND from, int code);
  void make_controls(HINSTANCE instance);
  void build_fonts();
  void layout_children();
  SIZE least_client() const;
  void fit_columns();
  void measure_changed();
  int width_of(HDC dc, const std::wstring& text);
  void copy_rows();
  void selection_changed();
  std::vector<int> selected_rows() const;
  void reselect(const std::vector<int>& rows);
  // The tooltip for where the pointer is over the list or its header.
  std::wstring tip_at(POINT screen) const;
  session::Comparison* comparison() const;

  // session::CompareView
  void show_cell(int row, session::CompareColumn column, const session::CompareCell& cell) override;
  void cells_done() override;
  void show_rows(std::span<const int> rows, const session::CompareSort& sort) override;
  void show_form_row(int row) override;
  void show_stamina(std::string_view text) override;
  void show_plot(const session::Plot& plot) override;
  void put_on_clipboard(std::string_view text) override;

  session::Session* session_ = nullptr;
  HWND hwnd_ = nullptr;
  std::array<HWND, layout::kCompareControls.size()> controls_{};
  HWND list_ = nullptr;  // the table's row, kept at hand
  HWND arrows_ = nullptr;
  HWND tips_ = nullptr;
  // The list's and its header's own procedures, in that order.
  struct Relay {
    CompareWindow* owner = nullptr;
    WNDPROC next = nullptr;
  };
  std::array<Relay, 2> relays_{};
  HFONT font_ = nullptr;
  int dpi_ = 96;
  std::vector<std::wstring> hints_;  // the controls' tooltips, which the tooltip reads
  struct Cell {
    std::wstring text;
    bool marked = false;
    int width = -1;  // of the text in the list's font; -1 until measured
  };
  std::array<std::array<Cell, session::kCompareColumnCount>, kWeaponCount> cells_{};
  // The list holds no texts of its own (it asks for each one it paints): a
  // changed cell costs a repaint of its column between the first and the last
  // changed row shown, the rows' order is kept here.
  std::vector<int> order_;                       // the catalogue row at each position
  std::array<int, kWeaponCount> position_of_{};  // and back, -1 for a row not shown
  std::array<bool, session::kCompareColumnCount> changed_columns_{};
  struct Span {
    int first = kWeaponCount;  // list positions; empty while first > last
    int last = -1;
  };
  std::array<Span, session::kCompareColumnCount> changed_span_{};
  std::array<int, session::kCompareColumnCount> column_width_{};
  std::unordered_map<std::wstring, int> widths_;  // in the list's font
  session::CompareSort sort_;
  int form_row_ = -1;
  bool selection_pending_ = false;
  bool setting_text_ = false;
  session::Plot plot_data_;
  std::wstring tip_;          // the text last handed to the tooltip
  std::wstring hovered_tip_;  // the tip of the cell under the pointer
};

}  // namespace tessaloom::win32

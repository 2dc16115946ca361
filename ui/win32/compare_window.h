// The comparison window of the calculator window: a report-view list of
// every weapon, sorted by a click on a header, the stamina it is computed
// for in an edit with arrows, and a GDI plot of swing time against stamina.
// It shows what the session's comparison tells it and hands back the
// stamina, the selection, a header click and Ctrl+C.
#pragma once

// clang-format off
#include <windows.h>  // before every other Windows header
#include <commctrl.h>
// clang-format on

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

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
  HWND list() const { return list_; }
  HWND stamina_box() const { return stamina_; }
  HWND plot_window() const { return plot_; }
  const session::Plot& plot() const { return plot_data_; }
  // For the message loop: Ctrl+C and the dialog keys of this window.
  bool translate(MSG& msg);
  // The catalogue rows as shown, top to bottom.
  std::vector<int> shown_rows() const;
  // The tooltip of the cell of a shown position, as the window would show it.
  std::wstring cell_tooltip(int position, int column) const;

  // Posted once by the first changed cell of an event: the list is told
  // everything that event changed in one go after it.
  static constexpr UINT kShowChanges = WM_APP + 20;
  static constexpr UINT kSelectionChanged = WM_APP + 21;

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK plot_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK tip_subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR data);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT on_notify(NMHDR* header);
  LRESULT on_custom_draw(NMLVCUSTOMDRAW* draw);
  void build_fonts();
  void layout_children();
  void fit_columns();
  void measure_changed();
  int width_of(HDC dc, const std::wstring& text);
  void show_changes();
  void sort();
  void order_rows();
  void copy_rows();
  void selection_changed();
  void on_stamina_edit();
  // The box shows the stamina the table is computed for.
  void show_stamina();
  void paint_plot(HDC dc, const RECT& area) const;
  // The tooltip for where the pointer is over the list or its header.
  std::wstring tip_at(POINT screen) const;
  std::vector<int> selected_rows() const;
  void reselect(const std::vector<int>& rows);

  // session::CompareView
  void show_cell(int row, session::CompareColumn column, const session::CompareCell& cell) override;
  void show_form_row(int row) override;
  void show_plot(const session::Plot& plot) override;
  void put_on_clipboard(std::string_view text) override;

  session::Session* session_ = nullptr;
  HWND hwnd_ = nullptr;
  HWND owner_ = nullptr;
  HWND label_ = nullptr;
  HWND stamina_ = nullptr;
  HWND arrows_ = nullptr;
  HWND list_ = nullptr;
  HWND plot_ = nullptr;
  HWND tips_ = nullptr;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  struct Cell {
    std::wstring text, tooltip;
    double sort = 0;
    bool marked = false;
    int width = -1;  // of the text in the list's font; -1 until measured
  };
  std::array<std::array<Cell, session::kCompareColumnCount>, kWeaponCount> cells_{};
  // The list holds no texts of its own (it asks for each one it paints):
  // a changed cell costs a repaint of its row, the rows' order is kept here.
  std::vector<int> order_;                       // the catalogue row at each position
  std::array<int, kWeaponCount> position_of_{};  // and back
  std::array<bool, kWeaponCount> changed_rows_{};
  std::array<bool, session::kCompareColumnCount> changed_columns_{};
  std::array<int, session::kCompareColumnCount> column_width_{};
  bool changes_pending_ = false;
  std::unordered_map<std::wstring, int> widths_;  // in the list's font
  int form_row_ = -1;
  int sort_column_ = -1;
  bool sort_up_ = true;
  bool selection_pending_ = false;
  bool setting_stamina_ = false;
  session::Plot plot_data_;
  std::wstring tip_;          // the text last handed to the tooltip
  std::wstring hovered_tip_;  // the tip of the cell under the pointer
};

}  // namespace tessaloom::win32

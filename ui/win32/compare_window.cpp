#include "ui/win32/compare_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "ui/session/session.h"
#include "ui/win32/controls.h"
#include "ui/win32/fonts.h"
#include "ui/win32/geometry.h"
#include "ui/win32/help_window.h"
#include "ui/win32/text.h"
#include "ui/win32/window_class.h"

namespace tessaloom::win32 {
namespace {

using session::CompareColumn;
using session::kCompareColumns;

constexpr wchar_t kCompareClass[] = L"TessaloomCompare";
constexpr wchar_t kPlotClass[] = L"TessaloomComparePlot";
constexpr COLORREF kFormRow = RGB(255, 244, 190);
constexpr COLORREF kMarked = RGB(190, 0, 0);
constexpr int kStaminaId = 10;

COLORREF colour_of(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

int scaled(int pixels_at_96, int dpi) {
  return MulDiv(pixels_at_96, dpi, 96);
}

SIZE text_size(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

void draw_text(HDC dc, const std::wstring& text, RECT box, UINT format) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
            format | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

}  // namespace

CompareWindow::~CompareWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
}

bool CompareWindow::create(HWND owner, HINSTANCE instance, session::Session& session) {
  if (!register_once(window_class(instance, kCompareClass, window_proc, COLOR_BTNFACE)) ||
      !register_once(window_class(instance, kPlotClass, plot_proc, COLOR_WINDOW))) {
    return false;
  }
  session_ = &session;
  owner_ = owner;
  dpi_ = window_dpi(owner);
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kCompareClass, L"Compare weapons - Tessaloom",
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                          scaled(900, dpi_), scaled(700, dpi_), owner, nullptr, instance, this);
  if (!hwnd_) return false;
  dpi_ = window_dpi(hwnd_);
  build_fonts();

  label_ = CreateWindowExW(0, L"STATIC", L"Stamina", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, 0, 0,
                           0, 0, hwnd_, nullptr, instance, nullptr);
  stamina_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_RIGHT, 0,
      0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStaminaId)), instance, nullptr);
  SendMessageW(stamina_, EM_SETLIMITTEXT, 3, 0);
  arrows_ = CreateWindowExW(
      0, UPDOWN_CLASSW, nullptr,
      WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
      0, 0, 0, hwnd_, nullptr, instance, nullptr);
  SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(stamina_), 0);
  SendMessageW(arrows_, UDM_SETRANGE32, kFirstStamina, kLastStamina);
  setting_stamina_ = true;
  SendMessageW(arrows_, UDM_SETPOS32, 0, session::kStartStamina);
  setting_stamina_ = false;

  list_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, 0, 0, 0,
      0, hwnd_, nullptr, instance, nullptr);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES);
  for (int c = 0; c < session::kCompareColumnCount; ++c) {
    const std::wstring header = widen(kCompareColumns[static_cast<std::size_t>(c)].header);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    // The first column of a list view is always left-aligned.
    column.fmt =
        c > 0 && kCompareColumns[static_cast<std::size_t>(c)].numeric ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = 10;
    column.pszText = const_cast<wchar_t*>(header.c_str());
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                 reinterpret_cast<LPARAM>(&column));
  }
  order_.clear();
  for (int row = 0; row < kWeaponCount; ++row) {
    order_.push_back(row);
    position_of_[static_cast<std::size_t>(row)] = row;
  }
  SendMessageW(list_, LVM_SETITEMCOUNT, static_cast<WPARAM>(order_.size()), 0);
  plot_ = CreateWindowExW(WS_EX_CLIENTEDGE, kPlotClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                          hwnd_, nullptr, instance, this);

  // The cells' and the header's tooltips: one tool each, its text asked for
  // where the pointer is.
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
  SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, scaled(400, dpi_));
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  for (HWND tool_window : {list_, header}) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(tool_window);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowSubclass(tool_window, tip_subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }

  for (HWND child : {label_, stamina_, list_, tips_}) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  session.open_comparison(*this);
  changes_pending_ = false;  // the columns are fitted to every first text just below
  changed_rows_ = {};
  changed_columns_ = {};
  fit_columns();
  show_stamina();
  // Wide enough for every column where the screen allows.
  int wide = GetSystemMetrics(SM_CXVSCROLL) + scaled(24, dpi_);
  for (int c = 0; c < session::kCompareColumnCount; ++c) {
    wide += static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
  }
  RECT frame{0, 0, wide, scaled(680, dpi_)};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  SetWindowPos(hwnd_, nullptr, 0, 0,
               std::min<int>(frame.right - frame.left, work.right - work.left),
               std::min<int>(frame.bottom - frame.top, work.bottom - work.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  layout_children();
  return true;
}

void CompareWindow::build_fonts() {
  if (font_) DeleteObject(font_);
  const std::vector<FontSpec> fonts = layout_fonts();
  font_ = make_font(fonts[font_index(layout::FontMark::kWindow)], dpi_);
}

LRESULT CALLBACK CompareWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<CompareWindow*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CompareWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

LRESULT CompareWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      layout_children();
      return 0;
    case WM_NOTIFY:
      return on_notify(reinterpret_cast<NMHDR*>(lparam));
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lparam) == stamina_ && HIWORD(wparam) == EN_CHANGE) {
        on_stamina_edit();
      }
      // A number left half typed, or out of range, gives way to the stamina in use.
      if (reinterpret_cast<HWND>(lparam) == stamina_ && HIWORD(wparam) == EN_KILLFOCUS) {
        show_stamina();
      }
      return 0;
    case kShowChanges:
      show_changes();
      return 0;
    case kSelectionChanged:
      selection_pending_ = false;
      selection_changed();
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wparam);
      build_fonts();
      for (HWND child : {label_, stamina_, list_, tips_}) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
      }
      fit_columns();
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      layout_children();
      return 0;
    }
    case WM_DESTROY:
      // Closed by the player, or with the calculator window: the session stops following.
      if (session_) session_->close_comparison();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      list_ = plot_ = stamina_ = arrows_ = label_ = tips_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void CompareWindow::layout_children() {
  if (!hwnd_ || !list_) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const SIZE label = text_size(dc, L"Stamina");
  const SIZE digits = text_size(dc, L"0000");
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  const int margin = scaled(8, dpi_);
  const int box_height = metrics.tmHeight + scaled(8, dpi_);
  const int arrows_width = GetSystemMetrics(SM_CXVSCROLL);
  MoveWindow(label_, margin, margin, label.cx + scaled(2, dpi_), box_height, TRUE);
  const int box_left = margin + label.cx + margin;
  MoveWindow(stamina_, box_left, margin, digits.cx + scaled(10, dpi_) + arrows_width, box_height,
             TRUE);
  // The arrows take their place beside the box again.
  SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(stamina_), 0);
  const int top = margin + box_height + margin;
  const int rest = std::max<int>(0, client.bottom - top - margin);
  const int list_height = rest * 3 / 5;
  MoveWindow(list_, margin, top, std::max<int>(0, client.right - 2 * margin), list_height, TRUE);
  MoveWindow(plot_, margin, top + list_height + margin, std::max<int>(0, client.right - 2 * margin),
             std::max(0, rest - list_height - margin), TRUE);
}

void CompareWindow::show_cell(int row, CompareColumn column, const session::CompareCell& cell) {
  Cell& kept = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  kept = {widen(cell.text), widen(cell.tooltip), cell.sort, cell.marked, -1};
  changed_rows_[static_cast<std::size_t>(row)] = true;
  changed_columns_[static_cast<std::size_t>(column)] = true;
  if (!changes_pending_) {
    changes_pending_ = true;
    PostMessageW(hwnd_, kShowChanges, 0, 0);
  }
}

void CompareWindow::show_changes() {
  changes_pending_ = false;
  if (!list_) return;
  measure_changed();
  if (sort_column_ >= 0 && changed_columns_[static_cast<std::size_t>(sort_column_)]) {
    sort();  // which repaints every row
  } else {
    // Only the changed columns are painted again, from the top row shown down.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    RECT client;
    GetClientRect(list_, &client);
    RECT header_box{};
    GetWindowRect(header, &header_box);
    for (std::size_t c = 0; c < changed_columns_.size(); ++c) {
      if (!changed_columns_[c]) continue;
      RECT column{};
      SendMessageW(header, HDM_GETITEMRECT, c, reinterpret_cast<LPARAM>(&column));
      const RECT stripe{column.left, header_box.bottom - header_box.top, column.right,
                        client.bottom};
      InvalidateRect(list_, &stripe, FALSE);
    }
  }
  changed_rows_ = {};
  changed_columns_ = {};
}

void CompareWindow::measure_changed() {
  // Every text whole: each new text measured in the list's font, each
  // column's width set at most once, and only when a text outgrew it.
  HDC dc = GetDC(list_);
  HGDIOBJ old = SelectObject(dc, font_);
  const int margins = scaled(16, dpi_);
  for (std::size_t c = 0; c < changed_columns_.size(); ++c) {
    if (!changed_columns_[c]) continue;
    int widest = column_width_[c];
    for (auto& row : cells_) {
      Cell& cell = row[c];
      if (cell.width < 0) cell.width = width_of(dc, cell.text);
      widest = std::max(widest, cell.width + margins);
    }
    if (widest != column_width_[c]) {
      column_width_[c] = widest;
      SendMessageW(list_, LVM_SETCOLUMNWIDTH, c, widest);
    }
  }
  SelectObject(dc, old);
  ReleaseDC(list_, dc);
}

int CompareWindow::width_of(HDC dc, const std::wstring& text) {
  // The texts of a column come back as the player types to and fro.
  const auto [at, fresh] = widths_.try_emplace(text, 0);
  if (fresh) at->second = text_size(dc, text).cx;
  return at->second;
}

void CompareWindow::fit_columns() {
  widths_.clear();  // a new font, or a new size of it
  HDC dc = GetDC(list_);
  HGDIOBJ old = SelectObject(dc, font_);
  for (std::size_t c = 0; c < kCompareColumns.size(); ++c) {
    // The header also holds the sort arrow.
    int widest = text_size(dc, widen(kCompareColumns[c].header)).cx + scaled(28, dpi_);
    for (auto& row : cells_) {
      row[c].width = width_of(dc, row[c].text);
      widest = std::max(widest, row[c].width + scaled(16, dpi_));
    }
    column_width_[c] = widest;
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, c, widest);
  }
  SelectObject(dc, old);
  ReleaseDC(list_, dc);
}

void CompareWindow::show_form_row(int row) {
  const int before = form_row_;
  form_row_ = row;
  for (const int changed : {before, row}) {
    const int position = changed < 0 ? -1 : position_of_[static_cast<std::size_t>(changed)];
    if (position >= 0)
      SendMessageW(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(position), position);
  }
}

void CompareWindow::show_plot(const session::Plot& plot) {
  plot_data_ = plot;
  if (plot_) InvalidateRect(plot_, nullptr, FALSE);
}

void CompareWindow::put_on_clipboard(std::string_view text) {
  win32::put_on_clipboard(hwnd_, widen(text));
}

void CompareWindow::sort() {
  if (sort_column_ < 0) return;
  const std::vector<int> selected = selected_rows();
  order_rows();
  for (std::size_t p = 0; p < order_.size(); ++p) {
    position_of_[static_cast<std::size_t>(order_[p])] = static_cast<int>(p);
  }
  reselect(selected);
  SendMessageW(list_, LVM_REDRAWITEMS, 0, static_cast<LPARAM>(order_.size()) - 1);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  for (int c = 0; c < session::kCompareColumnCount; ++c) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (c == sort_column_) item.fmt |= sort_up_ ? HDF_SORTUP : HDF_SORTDOWN;
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
  }
}

void CompareWindow::order_rows() {
  const auto column = static_cast<std::size_t>(sort_column_);
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    const Cell& x = cells_[static_cast<std::size_t>(a)][column];
    const Cell& y = cells_[static_cast<std::size_t>(b)][column];
    int result = 0;
    if (kCompareColumns[column].numeric) {
      result = x.sort < y.sort ? -1 : y.sort < x.sort ? 1 : 0;
    } else {
      result = std::wcscmp(x.text.c_str(), y.text.c_str());
    }
    if (!sort_up_) result = -result;
    // Equal cells keep the catalogue's order.
    return result != 0 ? result < 0 : a < b;
  });
}

std::vector<int> CompareWindow::shown_rows() const {
  return order_;
}

std::vector<int> CompareWindow::selected_rows() const {
  std::vector<int> rows;
  for (int i = -1; (i = static_cast<int>(SendMessageW(
                        list_, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;) {
    if (i < static_cast<int>(order_.size())) rows.push_back(order_[static_cast<std::size_t>(i)]);
  }
  return rows;
}

void CompareWindow::reselect(const std::vector<int>& rows) {
  // The same weapons stay selected where they moved to, and the plot keeps them.
  selection_pending_ = true;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED;
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED;
  for (const int row : rows) {
    const int position = position_of_[static_cast<std::size_t>(row)];
    if (position >= 0) {
      SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(position),
                   reinterpret_cast<LPARAM>(&state));
    }
  }
  selection_pending_ = false;
}

void CompareWindow::copy_rows() {
  // The selected rows in the order shown, or every row shown.
  std::vector<int> rows = selected_rows();
  if (rows.empty()) rows = order_;
  if (session::Comparison* comparison = session_->comparison()) comparison->copy(rows);
}

void CompareWindow::selection_changed() {
  const std::vector<int> rows = selected_rows();
  if (session::Comparison* comparison = session_->comparison()) comparison->select(rows);
}

void CompareWindow::show_stamina() {
  const session::Comparison* comparison = session_ ? session_->comparison() : nullptr;
  const int stamina = comparison ? comparison->stamina() : session::kStartStamina;
  if (window_text(stamina_) == std::to_wstring(stamina)) return;
  setting_stamina_ = true;
  SendMessageW(arrows_, UDM_SETPOS32, 0, stamina);
  setting_stamina_ = false;
}

void CompareWindow::on_stamina_edit() {
  if (setting_stamina_) return;
  // A number outside the range is one being typed: the last one in range holds.
  const std::wstring text = window_text(stamina_);
  if (text.empty() || text.size() > 3) return;
  const int value = std::wcstol(text.c_str(), nullptr, 10);
  if (value < kFirstStamina || value > kLastStamina) return;
  if (session::Comparison* comparison = session_->comparison()) comparison->set_stamina(value);
}

bool CompareWindow::translate(MSG& msg) {
  if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
    // A box with selected text copies that itself; anywhere else the rows go.
    DWORD from = 0;
    DWORD to = 0;
    if (msg.hwnd == stamina_) {
      SendMessageW(stamina_, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
    }
    if (from == to) {
      copy_rows();
      return true;
    }
    return false;
  }
  return IsDialogMessageW(hwnd_, &msg);
}

LRESULT CompareWindow::on_notify(NMHDR* header) {
  if (header->hwndFrom == list_) {
    switch (header->code) {
      case LVN_COLUMNCLICK: {
        const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
        sort_up_ = column == sort_column_ ? !sort_up_ : true;
        sort_column_ = column;
        sort();
        return 0;
      }
      case LVN_ITEMCHANGED:
      case LVN_ODSTATECHANGED: {
        // A list without texts of its own tells of a range, or of every item at once.
        bool selection = header->code == LVN_ODSTATECHANGED;
        if (header->code == LVN_ITEMCHANGED) {
          const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
          selection = (change->uChanged & LVIF_STATE) &&
                      ((change->uOldState ^ change->uNewState) & LVIS_SELECTED);
        }
        if (selection && !selection_pending_) {
          selection_pending_ = true;
          PostMessageW(hwnd_, kSelectionChanged, 0, 0);
        }
        return 0;
      }
      case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0 && item.iItem >= 0 &&
            item.iItem < static_cast<int>(order_.size()) && item.iSubItem >= 0 &&
            item.iSubItem < session::kCompareColumnCount) {
          const Cell& cell =
              cells_[static_cast<std::size_t>(order_[static_cast<std::size_t>(item.iItem)])]
                    [static_cast<std::size_t>(item.iSubItem)];
          lstrcpynW(item.pszText, cell.text.c_str(), item.cchTextMax);
        }
        return 0;
      }
      case NM_CUSTOMDRAW:
        return on_custom_draw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
      default:
        return 0;
    }
  }
  if (header->hwndFrom == tips_ && header->code == TTN_GETDISPINFOW) {
    POINT at;
    GetCursorPos(&at);
    tip_ = tip_at(at);  // kept: the tooltip reads it after this returns
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = const_cast<wchar_t*>(tip_.c_str());
    return 0;
  }
  return 0;
}

LRESULT CompareWindow::on_custom_draw(NMLVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      // Each cell is asked for only in a row with a colour of its own.
      const auto position = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
      if (position >= order_.size()) return CDRF_DODEFAULT;
      const int row = order_[position];
      const auto& cells = cells_[static_cast<std::size_t>(row)];
      const bool coloured = row == form_row_ || std::any_of(cells.begin(), cells.end(),
                                                            [](const Cell& c) { return c.marked; });
      return coloured ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
    }
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const auto position = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
      if (position >= order_.size() || draw->iSubItem < 0 ||
          draw->iSubItem >= session::kCompareColumnCount) {
        return CDRF_DODEFAULT;
      }
      const auto row = static_cast<std::size_t>(order_[position]);
      const Cell& cell = cells_[row][static_cast<std::size_t>(draw->iSubItem)];
      draw->clrText = cell.marked ? kMarked : GetSysColor(COLOR_WINDOWTEXT);
      draw->clrTextBk = static_cast<int>(row) == form_row_ ? kFormRow : GetSysColor(COLOR_WINDOW);
      return CDRF_NEWFONT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

std::wstring CompareWindow::cell_tooltip(int position, int column) const {
  if (position < 0 || position >= static_cast<int>(order_.size()) || column < 0 ||
      column >= session::kCompareColumnCount) {
    return L"";
  }
  return cells_[static_cast<std::size_t>(order_[static_cast<std::size_t>(position)])]
               [static_cast<std::size_t>(column)]
                   .tooltip;
}

std::wstring CompareWindow::tip_at(POINT screen) const {
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  POINT in_header = screen;
  ScreenToClient(header, &in_header);
  RECT header_box;
  GetClientRect(header, &header_box);
  if (PtInRect(&header_box, in_header)) {
    HDHITTESTINFO hit{};
    hit.pt = in_header;
    const int column =
        static_cast<int>(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (column < 0 || column >= session::kCompareColumnCount) return L"";
    return widen(kCompareColumns[static_cast<std::size_t>(column)].tooltip);
  }
  LVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(list_, &hit.pt);
  if (SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0) return L"";
  return cell_tooltip(hit.iItem, hit.iSubItem);
}

LRESULT CALLBACK CompareWindow::tip_subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                             UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<CompareWindow*>(data);
  if (message == WM_MOUSEMOVE && self->tips_) {
    // Another cell is another tip: the shown one goes, and the next asks again.
    POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    ClientToScreen(hwnd, &at);
    const std::wstring now = self->tip_at(at);
    if (now != self->hovered_tip_) {
      self->hovered_tip_ = now;
      SendMessageW(self->tips_, TTM_POP, 0, 0);
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof tool;
      tool.hwnd = self->hwnd_;
      tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
      tool.lpszText = LPSTR_TEXTCALLBACKW;
      SendMessageW(self->tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, tip_subclass, 1);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK CompareWindow::plot_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<CompareWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_ERASEBKGND) return 1;  // the paint covers everything, drawn off screen first
  if (message == WM_PAINT && self) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT area;
    GetClientRect(hwnd, &area);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap =
        CreateCompatibleBitmap(dc, std::max<int>(1, area.right), std::max<int>(1, area.bottom));
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    self->paint_plot(memory, area);
    BitBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_SIZE) InvalidateRect(hwnd, nullptr, FALSE);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void CompareWindow::paint_plot(HDC dc, const RECT& client) const {
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ old_font = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  SetTextColor(dc, text);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int line = metrics.tmHeight;
  const int pad = text_size(dc, L"0").cx;
  const session::Plot& p = plot_data_;

  int label_width = 0;
  for (std::int32_t t = 0; t <= p.top_tenths; t += p.tick_tenths) {
    label_width = std::max<int>(label_width, text_size(dc, widen(tenths_text(t))).cx);
  }
  const RECT area{label_width + 2 * pad, line * 2 + pad, client.right - 2 * pad,
                  client.bottom - line * 2 - pad};
  if (area.right <= area.left || area.bottom <= area.top) {
    SelectObject(dc, old_font);
    return;
  }
  const auto x_of = [&](double stamina) {
    return area.left + static_cast<int>((stamina - kFirstStamina) * (area.right - area.left) /
                                        (kLastStamina - kFirstStamina));
  };
  const auto y_of = [&](double tenths) {
    return area.bottom - static_cast<int>(tenths * (area.bottom - area.top) / p.top_tenths);
  };

  HPEN grid = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old_pen = SelectObject(dc, grid);
  for (std::int32_t t = 0; t <= p.top_tenths; t += p.tick_tenths) {
    const int y = y_of(t);
    MoveToEx(dc, area.left, y, nullptr);
    LineTo(dc, area.right, y);
    draw_text(dc, widen(tenths_text(t)),
              RECT{pad, y - line / 2, pad + label_width, y + line / 2 + 1}, DT_RIGHT | DT_VCENTER);
  }
  for (const std::int32_t s : p.stamina_ticks) {
    const int x = x_of(s);
    MoveToEx(dc, x, area.top, nullptr);
    LineTo(dc, x, area.bottom);
    draw_text(dc, std::to_wstring(s),
              RECT{x - 3 * pad, area.bottom + 2, x + 3 * pad, area.bottom + 2 + line},
              DT_CENTER | DT_TOP);
  }
  draw_text(dc, L"stamina",
            RECT{area.left, area.bottom + 2 + line, area.right, area.bottom + 2 + 2 * line},
            DT_RIGHT | DT_TOP);
  const std::wstring seconds = L"seconds";
  draw_text(dc, seconds, RECT{pad, 2, pad + text_size(dc, seconds).cx, 2 + line}, DT_LEFT | DT_TOP);

  // One step line per weapon: each time holds from its stamina to the next step.
  for (const session::PlotLine& l : p.lines) {
    HPEN pen = CreatePen(PS_SOLID, scaled(l.form_weapon ? 3 : 2, dpi_), colour_of(l.rgb));
    SelectObject(dc, pen);
    for (std::size_t k = 0; k < l.steps.size(); ++k) {
      const int y = y_of(l.steps[k].tenths);
      const int from = x_of(l.steps[k].stamina);
      const int to = k + 1 < l.steps.size() ? x_of(l.steps[k + 1].stamina) : x_of(kLastStamina);
      if (k == 0) {
        MoveToEx(dc, from, y, nullptr);
      } else {
        LineTo(dc, from, y);
      }
      LineTo(dc, to, y);
    }
    SelectObject(dc, grid);
    DeleteObject(pen);
  }

  // The stamina marker, and its number beside it.
  HPEN dashed = CreatePen(PS_DOT, 1, GetSysColor(COLOR_HIGHLIGHT));
  SelectObject(dc, dashed);
  const int marker = x_of(p.stamina);
  MoveToEx(dc, marker, area.top, nullptr);
  LineTo(dc, marker, area.bottom);
  const std::wstring at = L"stamina " + std::to_wstring(p.stamina);
  const int at_width = text_size(dc, at).cx;
  const int at_left =
      marker + at_width + pad > area.right ? marker - at_width - pad : marker + pad / 2;
  draw_text(dc, at, RECT{at_left, area.top, at_left + at_width + 2, area.top + line},
            DT_LEFT | DT_TOP);

  // The legend across the top, a swatch before each name.
  int left = std::max<int>(area.left, 4 * pad + text_size(dc, seconds).cx);
  for (const session::PlotLine& l : p.lines) {
    const std::wstring name = widen(l.name);
    HPEN pen = CreatePen(PS_SOLID, scaled(l.form_weapon ? 3 : 2, dpi_), colour_of(l.rgb));
    SelectObject(dc, pen);
    MoveToEx(dc, left, 2 + line / 2, nullptr);
    LineTo(dc, left + 2 * pad, 2 + line / 2);
    SelectObject(dc, grid);
    DeleteObject(pen);
    const int w = text_size(dc, name).cx;
    draw_text(dc, name, RECT{left + 5 * pad / 2, 2, left + 5 * pad / 2 + w + 2, 2 + line},
              DT_LEFT | DT_TOP);
    left += 5 * pad / 2 + w + 2 * pad;
  }
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, area.left, area.top, area.right + 1, area.bottom + 1);
  SelectObject(dc, old_pen);
  DeleteObject(grid);
  DeleteObject(dashed);
  SelectObject(dc, old_font);
}

}  // namespace tessaloom::win32

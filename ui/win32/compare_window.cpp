/*
 * Runs the comparison window: a bar of filters, a list that holds no texts of its own, and a plot.
 * What the player does goes from handle through on_command and on_notify to the session's
 * comparison; what is to be seen comes back through the show_ methods, which the session can reach
 * once create has passed it this window. Texts are kept in cells_ by the session's row number, and
 * order_ and position_of_ translate between those rows and the places in the list. A batch of
 * show_cell calls is measured and painted by cells_done. Window user data points into the object,
 * so it must not move while its windows exist.
 */
#include "ui/win32/compare_window.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/session/session.h"
#include "ui/win32/compare_plot.h"
#include "ui/win32/controls.h"
#include "ui/win32/fonts.h"
#include "ui/win32/geometry.h"
#include "ui/win32/help_window.h"
#include "ui/win32/text.h"
#include "ui/win32/tooltips.h"
#include "ui/win32/window_class.h"

namespace tessaloom::win32 {
namespace {

using layout::CompareKind;
using layout::kCompareControls;
using session::CompareColumn;
using session::kCompareColumns;

constexpr wchar_t kCompareClass[] = L"TessaloomCompare";
constexpr wchar_t kPlotClass[] = L"TessaloomComparePlot";
// The background of the row set by show_form_row; kMarked is the text colour of a marked cell. One
// cell can have both.
constexpr COLORREF kFormRow = RGB(255, 244, 190);
constexpr COLORREF kMarked = RGB(190, 0, 0);

// MulDiv rounds to the nearest pixel: 16 at 144 dpi gives 24, and 15 at 120 dpi gives 18.75, so
// 19.
int scaled(int pixels_at_96, int dpi) {
  return MulDiv(pixels_at_96, dpi, 96);
}

// There are 1440 twips to the inch, so at 96 dpi 15 twips make one pixel.
int pixels(int twips, int dpi) {
  return MulDiv(twips, dpi, 1440);
}

SIZE text_size(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// An unknown name gives the size of the table, one past the last index, which control turns into a
// null window.
std::size_t index_of(std::string_view name) {
  for (std::size_t i = 0; i < kCompareControls.size(); ++i) {
    if (kCompareControls[i].name == name) return i;
  }
  return kCompareControls.size();
}

}  // namespace

// The window goes first: destroying it sends WM_DESTROY and WM_NCDESTROY into handle while the
// members are still alive, and the controls are gone before their font is deleted. If the window
// was closed earlier, hwnd_ is already null.
CompareWindow::~CompareWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
}

// Null for an unknown name, and for every name once WM_NCDESTROY has emptied controls_. The place
// in controls_ is the place in kCompareControls.
HWND CompareWindow::control(std::string_view name) const {
  const std::size_t i = index_of(name);
  return i < controls_.size() ? controls_[i] : nullptr;
}

// Null before create has been given a session, and whenever the session has no comparison, so each
// caller tests it.
session::Comparison* CompareWindow::comparison() const {
  return session_ ? session_->comparison() : nullptr;
}

bool CompareWindow::create(HWND owner, HINSTANCE instance, session::Session& session) {
  if (!register_once(window_class(instance, kCompareClass, window_proc, COLOR_BTNFACE)) ||
      !register_once(window_class(instance, kPlotClass, plot_proc, COLOR_WINDOW))) {
    return false;
  }
  // Set before the window is made, because messages reach handle while CreateWindowExW is still
  // running. The owner's dpi serves for the first size.
  session_ = &session;
  dpi_ = window_dpi(owner);
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kCompareClass,
                          widen(session::compare_words::kTitle).c_str(),
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                          scaled(900, dpi_), scaled(700, dpi_), owner, nullptr, instance, this);
  if (!hwnd_) return false;
  // The window may have come up on a monitor with another dpi than its owner's, so it is read
  // again before the fonts and controls that depend on it are made.
  dpi_ = window_dpi(hwnd_);
  build_fonts();
  make_controls(instance);
  for (std::size_t c = 0; c < kCompareColumns.size(); ++c) {
    const std::wstring header = widen(kCompareColumns[c].header);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    // The first column of a list view is always left-aligned.
    column.fmt = c > 0 && kCompareColumns[c].numeric ? LVCFMT_RIGHT : LVCFMT_LEFT;
    // Only a placeholder: fit_columns below gives each column its real width.
    column.cx = 10;
    column.pszText = const_cast<wchar_t*>(header.c_str());
    SendMessageW(list_, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  // From here the session holds this window and can call its show_ methods, so the list and its
  // columns must exist by now. fit_columns follows, to measure whatever cells have been filled in.
  session.open_comparison(*this);
  fit_columns();
  // Wide enough for every column where the screen allows.
  int wide = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi_)) + scaled(24, dpi_);
  for (const int width : column_width_) wide += width;
  const SIZE least = least_client();
  // A client area as wide as the columns, the scroll bar and some slack, but not below
  // least_client. AdjustWindowRectEx then adds the title bar and borders.
  RECT frame{0, 0, std::max<int>(wide, least.cx), std::max<int>(scaled(720, dpi_), least.cy)};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Whole on the screen: moved in where its size would take it past an edge.
  const int width = std::min<int>(frame.right - frame.left, work.right - work.left);
  const int height = std::min<int>(frame.bottom - frame.top, work.bottom - work.top);
  RECT placed;
  GetWindowRect(hwnd_, &placed);
  // width and height were cut to the work area above, so neither clamp has its upper bound below
  // its lower. On a work area from 0 to 1920, a window 1200 wide placed at 900 moves to 720.
  SetWindowPos(hwnd_, nullptr, std::clamp<int>(placed.left, work.left, work.right - width),
               std::clamp<int>(placed.top, work.top, work.bottom - height), width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // SetWindowPos brings no WM_SIZE when the size stays the same, so the children are placed here
  // in any case.
  layout_children();
  return true;
}

// Makes one child window for each entry of kCompareControls. The entry's index is shared by
// controls_, hints_ and the rectangles of layout::compare_rects, so all of them must keep the
// table's order. The children start with no size; layout_children places them.
void CompareWindow::make_controls(HINSTANCE instance) {
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
  // The cells' reasons wrap as the calculator's tips do.
  SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, scaled(kTipWrapAt96, dpi_));
  hints_.assign(kCompareControls.size(), L"");
  for (std::size_t i = 0; i < kCompareControls.size(); ++i) {
    const layout::CompareControl& c = kCompareControls[i];
    const session::ControlWords words = session::compare_control_words(c.name);
    const std::wstring caption = widen(words.caption.japanese);
    // An entry with a negative tab is passed over by the Tab key, which IsDialogMessageW handles
    // in translate.
    const DWORD tab = c.tab >= 0 ? WS_TABSTOP : 0;
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i));
    // Only the plot is given this window as its creation parameter; plot_proc stores it at
    // WM_NCCREATE.
    const auto make = [&](DWORD ex, const wchar_t* cls, const wchar_t* text, DWORD style) {
      return CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | tab | style, 0, 0, 0, 0, hwnd_,
                             id, instance, cls == kPlotClass ? this : nullptr);
    };
    HWND& made = controls_[i];
    switch (c.kind) {
      case CompareKind::kLabel:
        made = make(0, L"STATIC", caption.c_str(), SS_CENTERIMAGE | SS_NOPREFIX);
        break;
      case CompareKind::kSpinBox:
        made = make(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_NUMBER | ES_RIGHT);
        // The limit holds for typing and pasting; text set by the program through show_stamina is
        // not cut by it.
        SendMessageW(made, EM_SETLIMITTEXT, 3, 0);
        arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                  WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0,
                                  0, hwnd_, nullptr, instance, nullptr);
        // The arrows are tied to the box but lack UDS_SETBUDDYINT, so they write no number into
        // it. A step reaches the session as UDN_DELTAPOS instead.
        SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(made), 0);
        SendMessageW(arrows_, UDM_SETRANGE32, session::kLeastStamina, session::kMostStamina);
        break;
      case CompareKind::kTextBox:
        made = make(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_AUTOHSCROLL);
        // TRUE keeps the prompt visible in an empty box even while it has the focus.
        SendMessageW(made, EM_SETCUEBANNER, TRUE,
                     reinterpret_cast<LPARAM>(widen(words.caption.japanese).c_str()));
        break;
      case CompareKind::kCombo: {
        made = make(0, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL);
        const std::vector<std::string> entries = c.list == layout::CompareList::kGroups
                                                     ? session::group_filter_entries()
                                                     : session::hands_filter_entries();
        for (const std::string& entry : entries) {
          SendMessageW(made, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(entry).c_str()));
        }
        // Choosing an entry by message sends no CBN_SELCHANGE, so the session hears of a filter
        // only when the player picks one.
        SendMessageW(made, CB_SETCURSEL, 0, 0);
        break;
      }
      case CompareKind::kCheckBox:
        made = make(0, L"BUTTON", caption.c_str(), BS_AUTOCHECKBOX);
        break;
      case CompareKind::kTable:
        // With LVS_OWNERDATA the list knows only how many rows it has and asks for each text by
        // LVN_GETDISPINFOW. A change in cells_ or order_ is therefore not seen until the list is
        // made to paint again.
        made = list_ = make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA);
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                     LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES);
        break;
      case CompareKind::kPlot:
        made = make(WS_EX_CLIENTEDGE, kPlotClass, L"", 0);
        break;
    }
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (c.kind == CompareKind::kTable || words.hint.english.empty()) continue;
    hints_[i] = widen(session::both(words.hint));
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_SUBCLASS lets the tooltip watch the control's mouse messages by itself. The tools for
    // the list and its header further down go without the flag and depend on tip_relay.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(made);
    tool.lpszText = hints_[i].data();
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageW(tips_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // The cells' and the header's tooltips: one tool each, its text asked for
  // where the pointer is. The two windows hand their mouse messages to the
  // tooltip from a window procedure put in front of theirs, not through
  // SetWindowSubclass: the list paints through many messages to its header,
  // and under wine each message to a window subclassed that way asks the
  // server for the window's property (5 to 7 ms a paint, however small).
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  // The first relay belongs to the list, the next to its header, and each keeps the window
  // procedure it displaced.
  for (std::size_t t = 0; t < relays_.size(); ++t) {
    HWND tool_window = t == 0 ? list_ : header;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(tool_window);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    relays_[t].owner = this;
    // The user data goes in before the procedure is replaced, because tip_relay looks for its
    // Relay there and without one would give the message to DefWindowProcW, past the control's own
    // procedure.
    SetWindowLongPtrW(tool_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&relays_[t]));
    relays_[t].next = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tool_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tip_relay)));
  }
}

// The old font is deleted at once, so after a second call the controls must be given the new font_
// straight away, as WM_DPICHANGED does.
void CompareWindow::build_fonts() {
  if (font_) DeleteObject(font_);
  const std::vector<FontSpec> fonts = layout_fonts();
  font_ = make_font(fonts[font_index(layout::FontMark::kWindow)], dpi_);
}

// Finds the object through the window's user data. Messages sent before WM_NCCREATE, such as the
// first WM_GETMINMAXINFO, find none there and get the default handling.
LRESULT CALLBACK CompareWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<CompareWindow*>(create->lpCreateParams);
    // Kept now and not when CreateWindowExW returns, since handle uses hwnd_ for the messages that
    // come in between.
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
    // The minimum asked for is that of the whole window, so the frame is added to the least client
    // area before it is compared with the work area.
    case WM_GETMINMAXINFO: {
      const SIZE client = least_client();
      RECT least{0, 0, client.cx, client.cy};
      AdjustWindowRectEx(&least, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
      // Never more than the screen holds, where a small screen has a large dpi.
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = {std::min<LONG>(least.right - least.left, work.right - work.left),
                              std::min<LONG>(least.bottom - least.top, work.bottom - work.top)};
      return 0;
    }
    case WM_NOTIFY:
      return on_notify(reinterpret_cast<NMHDR*>(lparam));
    case WM_COMMAND:
      if (lparam != 0) on_command(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
      return 0;
    case kSelectionChanged:
      // Cleared before the session is told, so that a selection change arising during that call
      // can post a message of its own.
      selection_pending_ = false;
      selection_changed();
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wparam);
      // The order matters: fit_columns measures in the new font, and the resize asks for a minimum
      // size that is worked out from the new dpi and font.
      build_fonts();
      for (HWND child : controls_)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
      SendMessageW(tips_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
      fit_columns();
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      // Laid out even if the suggested size equals the present one and no WM_SIZE came, because
      // the rectangles also depend on the dpi.
      layout_children();
      return 0;
    }
    case WM_DESTROY:
      // Closed by the player, or with the calculator window: the session stops following.
      if (session_) session_->close_comparison();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      // With these handles null, later calls stop early: cells_done, layout_children and
      // selected_rows test list_ or hwnd_, and the destructor does not destroy the window a second
      // time.
      hwnd_ = nullptr;
      controls_ = {};
      list_ = arrows_ = tips_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

// Starts from the layout's own least size and widens it until the plot's rectangle can hold
// session::least_plot_size in the current font.
SIZE CompareWindow::least_client() const {
  // The bar, a few rows, and a plot whose labels do not crowd in this font.
  SIZE least{pixels(layout::kCompareLeastWidth, dpi_), pixels(layout::kCompareLeastHeight, dpi_)};
  // The question can come while the window is being made, before build_fonts; the layout's own
  // least size has to do then.
  if (!font_) return least;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_);
  session::TextSize plot = session::least_plot_size(dpi_ / 96.0, measure_in(dc));
  SelectObject(dc, old);
  DeleteDC(dc);
  // The plot's sunken edge comes off its client area.
  const int edges = 2 * GetSystemMetricsForDpi(SM_CXEDGE, static_cast<UINT>(dpi_));
  plot.width += edges;
  plot.height += edges;
  const std::size_t at = index_of("cmp_plot");
  // The layout may give the plot only a share of what is added, so the shortfall is added and the
  // layout asked again. If the plot needs 300 and gets 250, the width grows by 51; should half of
  // that reach the plot, it has 275 and the next round adds 26. The added one makes up for the
  // fraction lost in the cast, and the count of 64 ends the loop when growing does not help.
  for (int grown = 0; grown < 64; ++grown) {
    const layout::Rect r = layout::compare_rects(least.cx, least.cy, 1440.0 / dpi_)[at];
    if (r.width >= plot.width && r.height >= plot.height) break;
    if (r.width < plot.width) least.cx += static_cast<int>(plot.width - r.width) + 1;
    if (r.height < plot.height) least.cy += static_cast<int>(plot.height - r.height) + 1;
  }
  return least;
}

// Passes the player's input on to the session. Nothing goes through while setting_text_ is up,
// since a text put in by show_stamina also raises EN_CHANGE and would come back as if typed.
void CompareWindow::on_command(HWND from, int code) {
  session::Comparison* compare = comparison();
  if (!compare || setting_text_) return;
  if (from == control("cmp_stamina")) {
    // Each keystroke sends the text as it stands, unfinished or empty; leaving the box is reported
    // separately.
    if (code == EN_CHANGE) compare->type_stamina(narrow(window_text(from)));
    if (code == EN_KILLFOCUS) compare->leave_stamina();
  } else if (from == control("cmp_name") && code == EN_CHANGE) {
    compare->filter_name(narrow(window_text(from)));
  } else if (code == CBN_SELCHANGE) {
    // Notification codes are numbered per control class, so the same value can come from a control
    // that is no combo box. The comparisons below decide whether the entry counts.
    const int entry = static_cast<int>(SendMessageW(from, CB_GETCURSEL, 0, 0));
    if (from == control("cmp_group")) compare->filter_group(entry);
    if (from == control("cmp_hands")) compare->filter_hands(entry);
  } else if (from == control("cmp_wieldable") && code == BN_CLICKED) {
    // An automatic check box has already switched when BN_CLICKED arrives, so this reads the new
    // state.
    compare->filter_wieldable(SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED);
  }
}

void CompareWindow::layout_children() {
  // WM_SIZE can arrive before make_controls has run; there is nothing to place then.
  if (!hwnd_ || !list_) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  const auto rects = layout::compare_rects(client.right, client.bottom, 1440.0 / dpi_);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const layout::Rect& r = rects[i];
    // A drop-down list's height is its open list's.
    const int height = kCompareControls[i].kind == CompareKind::kCombo ? r.height * 8 : r.height;
    MoveWindow(controls_[i], r.left, r.top, r.width, height, TRUE);
  }
  // The arrows take their place at the box's right edge, as wide as this dpi's.
  HWND box = control("cmp_stamina");
  RECT at;
  // The loop gave the box its full rectangle, which is now shared: from 80 pixels with arrows 17
  // wide, the box keeps 63 and the arrows take the rest. Reading the position back works only
  // because the box was placed anew just before.
  GetWindowRect(box, &at);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&at), 2);
  const int arrows = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi_));
  MoveWindow(box, at.left, at.top, std::max<int>(0, at.right - at.left - arrows),
             at.bottom - at.top, TRUE);
  MoveWindow(arrows_, at.right - arrows, at.top, arrows, at.bottom - at.top, TRUE);
}

// Takes one cell from the session and only notes what changed; nothing is measured or painted
// until cells_done. row is the session's row number, not the place in the list.
void CompareWindow::show_cell(int row, CompareColumn column, const session::CompareCell& cell) {
  const auto c = static_cast<std::size_t>(column);
  Cell& kept = cells_[static_cast<std::size_t>(row)][c];
  // The tooltip is asked of the session when it shows: it adds what it works out then.
  std::wstring text = widen(cell.text);
  if (text == kept.text && cell.marked == kept.marked) return;
  // A width of -1 stands for not yet measured; measure_changed fills it in.
  kept = {std::move(text), cell.marked, -1};
  // Marked for hidden rows too, so that their texts count towards the column's width before they
  // are shown.
  changed_columns_[c] = true;
  // A row not shown is painted whole when it is shown again.
  const int position = position_of_[static_cast<std::size_t>(row)];
  if (position < 0) return;
  // The span covers everything between its ends: changes at places 7 and 3 give 3 to 7, and the
  // rows between are painted with them.
  changed_span_[c].first = std::min(changed_span_[c].first, position);
  changed_span_[c].last = std::max(changed_span_[c].last, position);
}

void CompareWindow::cells_done() {
  if (!list_) return;
  // Comes before the rectangles are read, because a wider column moves those to its right.
  measure_changed();
  // Only the changed cells are painted again: wine paints the box around
  // everything invalid at once, so each column's box is kept to the rows that
  // changed in it, and the columns a key changes together stand side by side.
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  RECT client;
  GetClientRect(list_, &client);
  RECT header_box{};
  GetWindowRect(header, &header_box);
  const int below_header = header_box.bottom - header_box.top;
  // Rows are of one height, so the first row's box places every other.
  RECT first_row{};
  first_row.left = LVIR_BOUNDS;
  const bool placed =
      SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first_row)) != 0;
  const int height = first_row.bottom - first_row.top;
  for (std::size_t c = 0; c < changed_columns_.size(); ++c) {
    const Span span = changed_span_[c];
    if (!changed_columns_[c] || span.first > span.last) continue;
    RECT column{};
    SendMessageW(header, HDM_GETITEMRECT, c, reinterpret_cast<LPARAM>(&column));
    // The whole column below the header, used as it is when the list could not give the first
    // row's place.
    RECT box{column.left, below_header, column.right, client.bottom};
    if (placed && height > 0) {
      // With the first row at 24 and rows 20 high, a span of 3 to 5 runs from 84 to 144. Scrolling
      // moves the first row up, even to a negative top, and the max keeps the box off the header.
      box.top = std::max<LONG>(box.top, first_row.top + span.first * height);
      box.bottom = std::min<LONG>(box.bottom, first_row.top + (span.last + 1) * height);
    }
    if (box.top < box.bottom) InvalidateRect(list_, &box, FALSE);
  }
  changed_columns_ = {};
  changed_span_ = {};
}

// Widens columns but never narrows them, so they do not jump about while the player types; only
// fit_columns can make one smaller.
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
      // Cells measured earlier keep their width, so only the texts replaced since then cost a
      // lookup.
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

// Remembers each text's width by the text alone, which holds for one font only. fit_columns must
// empty the store whenever the font changes.
int CompareWindow::width_of(HDC dc, const std::wstring& text) {
  // The texts of a column come back as the player types to and fro.
  const auto [at, fresh] = widths_.try_emplace(text, 0);
  if (fresh) at->second = text_size(dc, text).cx;
  return at->second;
}

// Measures every header and cell afresh and sets each column to its widest, narrower than before
// if need be. font_ must already be the new one.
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
  changed_columns_ = {};
  changed_span_ = {};
}

void CompareWindow::show_rows(std::span<const int> rows, const session::CompareSort& sort) {
  // Read before order_ is replaced, because selected_rows translates list places through the old
  // order.
  const std::vector<int> selected = selected_rows();
  order_.assign(rows.begin(), rows.end());
  // The reverse of order_, with -1 for a row that is filtered out. Rows 4, 0, 2 give
  // position_of_[4] = 0, position_of_[0] = 1 and position_of_[2] = 2.
  position_of_.fill(-1);
  for (std::size_t p = 0; p < order_.size(); ++p) {
    position_of_[static_cast<std::size_t>(order_[p])] = static_cast<int>(p);
  }
  // The flag keeps the scroll position where it is when the number of rows changes.
  SendMessageW(list_, LVM_SETITEMCOUNT, order_.size(), LVSICF_NOSCROLL);
  reselect(selected);
  // After sorting, the same number of rows holds other texts, so everything is painted again.
  InvalidateRect(list_, nullptr, FALSE);
  sort_ = sort;
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  for (int c = 0; c < session::kCompareColumnCount; ++c) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    // The format is read first and only its arrow bits are changed, which keeps the column's
    // alignment. Clearing both on every column also removes the arrow from the one sorted before.
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (sort.column && static_cast<int>(*sort.column) == c) {
      item.fmt |= sort.descending ? HDF_SORTDOWN : HDF_SORTUP;
    }
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
  }
}

// Gives the session's row numbers in the order shown. The search starts from -1, before the first
// item, and ends when the list answers -1; with nothing selected the result is empty.
std::vector<int> CompareWindow::selected_rows() const {
  std::vector<int> rows;
  if (!list_) return rows;
  for (int i = -1; (i = static_cast<int>(SendMessageW(
                        list_, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;) {
    if (i < static_cast<int>(order_.size())) rows.push_back(order_[static_cast<std::size_t>(i)]);
  }
  return rows;
}

void CompareWindow::reselect(const std::vector<int>& rows) {
  // The same weapons stay selected where they moved to (a filtered-out one
  // no longer is), and the plot is told once.
  const bool was_pending = selection_pending_;
  // Raised so that on_notify posts nothing for the state changes made here.
  selection_pending_ = true;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED;
  // Item -1 means every item: the whole selection is cleared before the rows are selected at their
  // new places.
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED;
  bool dropped = false;
  for (const int row : rows) {
    const int position = position_of_[static_cast<std::size_t>(row)];
    dropped = dropped || position < 0;
    if (position >= 0) {
      SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(position),
                   reinterpret_cast<LPARAM>(&state));
    }
  }
  selection_pending_ = was_pending;
  // The selection as a set of rows changes only when one was filtered out, so only then is a
  // message posted. One already under way will read the final selection anyway.
  if (dropped && !selection_pending_) {
    selection_pending_ = true;
    PostMessageW(hwnd_, kSelectionChanged, 0, 0);
  }
}

// Moves the coloured background to row, a negative number meaning no row. form_row_ changes first,
// so that both the row left and the row entered are painted by the new value; a hidden one is
// skipped.
void CompareWindow::show_form_row(int row) {
  const int before = form_row_;
  form_row_ = row;
  for (const int changed : {before, row}) {
    const int position = changed < 0 ? -1 : position_of_[static_cast<std::size_t>(changed)];
    if (position >= 0)
      SendMessageW(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(position), position);
  }
}

void CompareWindow::show_stamina(std::string_view text) {
  HWND box = control("cmp_stamina");
  const std::wstring wide = widen(text);
  // An equal text is left alone, since setting it would send the caret back to the start while the
  // player types.
  if (!box || window_text(box) == wide) return;
  // SetWindowTextW sends EN_CHANGE before it returns, so the flag has to be up around just this
  // call.
  setting_text_ = true;
  SetWindowTextW(box, wide.c_str());
  setting_text_ = false;
}

void CompareWindow::show_plot(const session::Plot& plot) {
  // A copy is kept because painting happens later, whenever plot_proc receives WM_PAINT.
  plot_data_ = plot;
  if (HWND p = plot_window()) InvalidateRect(p, nullptr, FALSE);
}

void CompareWindow::put_on_clipboard(std::string_view text) {
  // Without win32:: the name would find this method and not the free function.
  win32::put_on_clipboard(hwnd_, widen(text));
}

void CompareWindow::copy_rows() {
  // The selected rows in the order shown, or every row shown.
  if (session::Comparison* compare = comparison()) compare->copy(selected_rows());
}

// Reached through the posted kSelectionChanged, after the list has finished its own changes, so
// the rows read here are the settled selection.
void CompareWindow::selection_changed() {
  if (session::Comparison* compare = comparison()) compare->select(selected_rows());
}

LRESULT CompareWindow::on_notify(NMHDR* header) {
  if (header->hwndFrom == arrows_ && header->code == UDN_DELTAPOS) {
    // The session takes the step and shows the box; the arrows keep no number.
    if (session::Comparison* compare = comparison()) {
      compare->step_stamina(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
    }
    // A nonzero answer forbids the arrows to change their own position.
    return 1;
  }
  if (header->hwndFrom == list_) {
    switch (header->code) {
      case LVN_COLUMNCLICK:
        if (session::Comparison* compare = comparison()) {
          compare->sort_by(
              static_cast<CompareColumn>(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem));
        }
        return 0;
      case LVN_ITEMCHANGED:
      case LVN_ODSTATECHANGED: {
        // A list without texts of its own tells of a range, or of every item at once.
        bool selection = header->code == LVN_ODSTATECHANGED;
        if (header->code == LVN_ITEMCHANGED) {
          const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
          // Focus moves raise this notice as well. The xor leaves the bits that differ: from 0 to
          // focused (1) there is no selected bit (2), while from 0 to focused and selected (3)
          // there is.
          selection = (change->uChanged & LVIF_STATE) &&
                      ((change->uOldState ^ change->uNewState) & LVIS_SELECTED);
        }
        if (selection && !selection_pending_) {
          // One action can raise many notices. The first posts the message and the flag holds back
          // the rest until handle has taken it, so the session is told once.
          selection_pending_ = true;
          PostMessageW(hwnd_, kSelectionChanged, 0, 0);
        }
        return 0;
      }
      case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
        // The list may ask for other things than text, and the indices are tested before they
        // reach order_ and cells_.
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0 && item.iItem >= 0 &&
            item.iItem < static_cast<int>(order_.size()) && item.iSubItem >= 0 &&
            item.iSubItem < session::kCompareColumnCount) {
          const Cell& cell =
              cells_[static_cast<std::size_t>(order_[static_cast<std::size_t>(item.iItem)])]
                    [static_cast<std::size_t>(item.iSubItem)];
          // Copies at most cchTextMax - 1 characters and ends the text with a null, so a longer
          // one is cut to the list's buffer.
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

// The list asks in stages, and each answer decides whether the next is sent: the whole list, then
// each row, then each cell of a row that needs colours. dwItemSpec is the place in the list, so
// order_ leads to the row.
LRESULT CompareWindow::on_custom_draw(NMLVCUSTOMDRAW* draw) {
  const auto position = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      // Each cell is asked for only in a row with a colour of its own.
      if (position >= order_.size()) return CDRF_DODEFAULT;
      const int row = order_[position];
      const auto& cells = cells_[static_cast<std::size_t>(row)];
      const bool coloured = row == form_row_ || std::any_of(cells.begin(), cells.end(),
                                                            [](const Cell& c) { return c.marked; });
      return coloured ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
    }
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      if (position >= order_.size() || draw->iSubItem < 0 ||
          draw->iSubItem >= session::kCompareColumnCount) {
        return CDRF_DODEFAULT;
      }
      const int row = order_[position];
      const Cell& cell =
          cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(draw->iSubItem)];
      // Both colours are set for each cell asked about, because those set for one cell can carry
      // over to the next in its row.
      draw->clrText = cell.marked ? kMarked : GetSysColor(COLOR_WINDOWTEXT);
      draw->clrTextBk = row == form_row_ ? kFormRow : GetSysColor(COLOR_WINDOW);
      return CDRF_NEWFONT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

// Takes the place and column as shown. The text is empty outside the table and when there is no
// comparison to ask.
std::wstring CompareWindow::cell_tooltip(int position, int column) const {
  if (position < 0 || position >= static_cast<int>(order_.size()) || column < 0 ||
      column >= session::kCompareColumnCount) {
    return L"";
  }
  const session::Comparison* compare = comparison();
  return compare ? widen(compare->tooltip(order_[static_cast<std::size_t>(position)],
                                          static_cast<CompareColumn>(column)))
                 : L"";
}

// Takes the place and column as shown, like cell_tooltip, and answers false for anything outside
// the table.
bool CompareWindow::cell_marked(int position, int column) const {
  if (position < 0 || position >= static_cast<int>(order_.size()) || column < 0 ||
      column >= session::kCompareColumnCount) {
    return false;
  }
  return cells_[static_cast<std::size_t>(order_[static_cast<std::size_t>(position)])]
               [static_cast<std::size_t>(column)]
                   .marked;
}

// For the message loop, before it dispatches: true means the message was used up here, false that
// it should take its normal way. Messages for other windows are refused at once.
bool CompareWindow::translate(MSG& msg) {
  if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  // Escape closes an open filter list first, as it does anywhere.
  const bool list_open = (msg.hwnd == control("cmp_group") || msg.hwnd == control("cmp_hands")) &&
                         SendMessageW(msg.hwnd, CB_GETDROPPEDSTATE, 0, 0);
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && !list_open) {
    // Posted, so the window is not destroyed while this call is still using it.
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
    // A box with selected text copies that itself; anywhere else the rows go.
    DWORD from = 0;
    DWORD to = 0;
    if (msg.hwnd == control("cmp_stamina") || msg.hwnd == control("cmp_name")) {
      // Only the two edits are asked. For any other control both ends stay 0, which counts as no
      // selection, and the rows are copied.
      SendMessageW(msg.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
    }
    if (from == to) {
      copy_rows();
      return true;
    }
    return false;
  }
  // Gives the window the keyboard handling of a dialog, such as moving between controls with Tab.
  return IsDialogMessageW(hwnd_, &msg);
}
// Finds the text for a screen point. The header lies inside the list's window, so it is tried
// first; a point on it belongs to a column and not to a cell.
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
    return widen(session::both(kCompareColumns[static_cast<std::size_t>(column)].tooltip));
  }
  LVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(list_, &hit.pt);
  // The answer is -1 where there is no item, such as below the last row.
  if (SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0) return L"";
  return cell_tooltip(hit.iItem, hit.iSubItem);
}

// Stands in front of the procedures of the list and its header. It watches the mouse for the
// tooltip, and every message still goes on to the procedure it displaced.
LRESULT CALLBACK CompareWindow::tip_relay(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto* relay = reinterpret_cast<const Relay*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!relay) return DefWindowProcW(hwnd, message, wparam, lparam);
  CompareWindow* self = relay->owner;
  const WNDPROC next = relay->next;
  // The position is read as signed, because a captured mouse can be left of or above the window:
  // 0xFFFE means -2, not 65534.
  if (message == WM_MOUSEMOVE && self->tips_) {
    // Another cell is another tip: the shown one goes, and the next asks again.
    POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    ClientToScreen(hwnd, &at);
    const std::wstring now = self->tip_at(at);
    // Texts are compared, not cells, so moving between two cells with the same tip leaves it
    // standing.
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
  // These two tools lack TTF_SUBCLASS, so the tooltip learns of the pointer only from what is
  // relayed here.
  if (self->tips_ && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    MSG relayed{hwnd, message, wparam, lparam, 0, {}};
    SendMessageW(self->tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  // The last message the window gets: the displaced procedure is put back and the link to the
  // Relay cut. next was copied above, so the call below still reaches it.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  }
  return CallWindowProcW(next, hwnd, message, wparam, lparam);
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
    // Drawn into a bitmap and copied in one go, so no half-drawn plot shows. An empty client area
    // still gets a bitmap of one pixel by one.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap =
        CreateCompatibleBitmap(dc, std::max<int>(1, area.right), std::max<int>(1, area.bottom));
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    paint_plot(memory, area, self->plot_data_, self->font_, self->dpi_);
    BitBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Draws straight into the device context the sender supplies, with no BeginPaint, as nothing on
  // the screen is being updated.
  if (message == WM_PRINTCLIENT && self) {
    RECT area;
    GetClientRect(hwnd, &area);
    paint_plot(reinterpret_cast<HDC>(wparam), area, self->plot_data_, self->font_, self->dpi_);
    return 0;
  }
  // The picture is laid out for the whole client area, so a new size outdates all of it and not
  // just the part uncovered.
  if (message == WM_SIZE) InvalidateRect(hwnd, nullptr, FALSE);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace tessaloom::win32

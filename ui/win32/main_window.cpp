#include "ui/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "assist/platform_transport.h"
#include "ui/session/summary.h"
#include "ui/win32/accessible.h"
#include "ui/win32/controls.h"
#include "ui/win32/fit.h"
#include "ui/win32/geometry.h"
#include "ui/win32/long_paste.h"
#include "ui/win32/resources.h"
#include "ui/win32/tab_order.h"
#include "ui/win32/text.h"
#include "ui/win32/window_class.h"

namespace tessaloom::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TessaloomMainWindow";
constexpr int kFirstControlId = 100;

// The colours a row of its own colours is drawn with; nothing for a row that
// takes its kind's (normal_back: the background a static or an edit has).
std::optional<Colours> row_colours(const layout::Control& row, int normal_back) {
  if (row.fore == layout::Colour::kNormal && row.back == layout::Colour::kNormal) return {};
  const int system_back = row.back == layout::Colour::kWindow ? COLOR_WINDOW : normal_back;
  return Colours{colour_of(row.fore, COLOR_WINDOWTEXT), GetSysColor(system_back),
                 GetSysColorBrush(system_back)};
}

// While it lives, the next window of this thread to be activated (a message
// box) is centred on the owner, inside the owner's monitor's work area.
class CentredOnOwner {
 public:
  explicit CentredOnOwner(HWND owner) {
    owner_ = owner;
    hook_ = SetWindowsHookExW(WH_CBT, on_cbt, nullptr, GetCurrentThreadId());
  }
  ~CentredOnOwner() {
    if (hook_) UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
  }
  CentredOnOwner(const CentredOnOwner&) = delete;
  CentredOnOwner& operator=(const CentredOnOwner&) = delete;

 private:
  static LRESULT CALLBACK on_cbt(int code, WPARAM wparam, LPARAM lparam) {
    const LRESULT next = CallNextHookEx(hook_, code, wparam, lparam);
    if (code == HCBT_ACTIVATE && hook_) {
      centre(reinterpret_cast<HWND>(wparam));
      UnhookWindowsHookEx(hook_);
      hook_ = nullptr;
    }
    return next;
  }
  static void centre(HWND box) {
    RECT owner;
    RECT own;
    if (!GetWindowRect(owner_, &owner) || !GetWindowRect(box, &own)) return;
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const int left = std::clamp(
        static_cast<int>((owner.left + owner.right - width) / 2), static_cast<int>(work.left),
        std::max(static_cast<int>(work.left), static_cast<int>(work.right) - width));
    const int top = std::clamp(
        static_cast<int>((owner.top + owner.bottom - height) / 2), static_cast<int>(work.top),
        std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - height));
    SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  static inline HWND owner_ = nullptr;
  static inline HHOOK hook_ = nullptr;
};

// The edit a control's text is typed into: a combo box's own, or the control.
HWND text_part(HWND control) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(control, &info) && info.hwndItem ? info.hwndItem : control;
}

}  // namespace

MainWindow::MainWindow() : MainWindow(assist::make_platform_transport()) {}

MainWindow::MainWindow(std::unique_ptr<assist::Transport> transport)
    : by_row_(layout::kControls.size()), session_(*this, std::move(transport)) {}

MainWindow::~MainWindow() {
  // The comparison follows the session, which goes before the other members.
  compare_.reset();
  tooltips_.reset();
  if (hwnd_) DestroyWindow(hwnd_);
}

bool MainWindow::create(HINSTANCE instance) {
  INITCOMMONCONTROLSEX common{sizeof common,
                              ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&common);

  WNDCLASSEXW main_class = window_class(instance, kWindowClass, window_proc, COLOR_BTNFACE);
  main_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(TESSALOOM_ICON));
  main_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(TESSALOOM_ICON),
                                                     IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), 0));
  if (!register_once(main_class)) return false;

  const std::wstring caption = widen(layout::kCaption);
  // Made at its size for the system's DPI, which nearly always is the DPI of
  // the monitor it lands on: under wine each resize of a top-level window
  // costs a new window surface. place_controls corrects it where it is not.
  const SIZE size = window_size(WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT, window_dpi(nullptr));
  // The labels and frames lie beneath the child windows: the window's own
  // paint never covers a child.
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, caption.c_str(),
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                          size.cx, size.cy, nullptr, nullptr, instance, this);
  if (!hwnd_) return false;
  instance_ = instance;
  // Keep on top, in the window's own system menu.
  if (HMENU system = GetSystemMenu(hwnd_, FALSE)) {
    AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    const std::wstring label = widen(session::menu_entry(session::Command::kKeepOnTop).label);
    AppendMenuW(system, MF_STRING, kKeepOnTopSystemCommand, label.c_str());
  }
  dpi_ = window_dpi(hwnd_);
  fonts_.build(layout_fonts(), dpi_);
  tooltips_ = std::make_unique<Tooltips>(hwnd_, instance);
  place_controls();   // with no children yet, this sizes the window alone
  create_controls();  // each child at its place, with its font
  // The window's Load: the assistant is looked up once, before the player can press anything.
  session_.load();
  return true;
}

void MainWindow::show(int show_command) {
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  if (first_focus_) focus_as_dialog(first_focus_);
  // A posted message is taken from the queue before any key or click, so
  // the lists and tips are there before the player can open a list or rest
  // the pointer on a control; the first frame, shown above, needs neither.
  PostMessageW(hwnd_, kFinishStartUp, 0, 0);
}

void MainWindow::finish_start_up() {
  if (started_) return;
  started_ = true;
  // The catalogue columns are never shown: made now, they cost the first frame nothing.
  for (const layout::Control* row : creation_order()) {
    if (!row->visible) create_child(*row);
  }
  // The closed boxes show only their text; their entries matter once a list opens.
  mirroring_ = true;
  for (const Control& c : controls_) fill_list(*c.row, c.hwnd);
  mirroring_ = false;
  // Under wine each tip window is a top-level window of its own, a few
  // milliseconds each; they are given every hint kept so far.
  tooltips_->create_windows();
}

HWND MainWindow::control(std::string_view name) const {
  const layout::Control* row = layout::find_control(name);
  return row ? hwnd_of(*row) : nullptr;
}

HWND MainWindow::hwnd_of(const layout::Control& row) const {
  return by_row_[layout::row_index(row)];
}

const PaintedRow* MainWindow::painted(std::string_view name) const {
  const layout::Control* row = layout::find_control(name);
  return row ? painted_.find(*row) : nullptr;
}

Tool MainWindow::tool_of(const layout::Control& row) const {
  // Odd, and far below any window handle.
  if (painted_.find(row)) return Tool::of_area(2 * layout::row_index(row) + 1);
  return Tool::of(hwnd_of(row));
}

bool MainWindow::translate_dialog_keys(MSG& msg) {
  if (compare_ && compare_->translate(msg)) return true;
  if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) {
    return hwnd_ && IsDialogMessageW(hwnd_, &msg);
  }
  if (move_focus_on_tab(hwnd_, msg, [this](auto name) { return control(name); })) return true;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) {
    session_.choose(session::Command::kHelp);
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F2) {
    session_.choose(session::Command::kCompare);
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
    // An edit with selected text (a text box, or a combo box's) copies that
    // itself; anywhere else the results go.
    DWORD from = 0;
    DWORD to = 0;
    const bool edit = takes_text(msg.hwnd);
    if (edit) {
      SendMessageW(msg.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
    }
    if (session_.copy_shortcut(edit && from != to)) return true;
  }
  // Return on the focused button presses it, as Space does: the dialog
  // manager would send it to a default button this window does not have.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    const Control* c = find(msg.hwnd);
    if (c && c->row->kind == layout::Kind::kButton) {
      SendMessageW(msg.hwnd, BM_CLICK, 0, 0);
      return true;
    }
  }
  return IsDialogMessageW(hwnd_, &msg);
}

void MainWindow::create_controls() {
  next_id_ = kFirstControlId;
  for (const layout::Control* row : creation_order()) {
    if (!row->visible) continue;
    if (!is_painted(*row)) {
      create_child(*row);
    } else if (!row->hint.empty()) {
      tooltips_->set_hint(tool_of(*row), widen(row->hint));
    }
  }
}

void MainWindow::create_child(const layout::Control& row) {
  const int slider_value = row.slider ? session_.calculator().slider(*row.slider) : 0;
  HWND hwnd = create_control(hwnd_, row, next_id_++, slider_value, fonts_[font_index(row.font)],
                             dpi_, instance_);
  controls_.push_back({&row, hwnd});
  by_row_[layout::row_index(row)] = hwnd;
  const bool takes_long_texts =
      row.field && row.max_length == 0 &&
      (row.kind == layout::Kind::kTextBox || row.kind == layout::Kind::kCombo);
  if (takes_long_texts) {
    SetWindowSubclass(text_part(hwnd), paste_subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  if (!row.hint.empty()) tooltips_->set_hint(Tool::of(hwnd), widen(row.hint));
}

void MainWindow::place_controls() {
  const SIZE client = twips_to_pixels(SIZE{layout::kClientWidth, layout::kClientHeight}, dpi_);
  const SIZE size =
      window_size(GetWindowLongW(hwnd_, GWL_STYLE), GetWindowLongW(hwnd_, GWL_EXSTYLE), dpi_);
  RECT now;
  GetWindowRect(hwnd_, &now);
  if (now.right - now.left != size.cx || now.bottom - now.top != size.cy) {
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The frame drawn may differ from the one computed for the DPI (wine keeps
  // the system's): correct by what the client area actually came out as.
  RECT got;
  GetClientRect(hwnd_, &got);
  if (got.right != client.cx || got.bottom != client.cy) {
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx + client.cx - got.right,
                 size.cy + client.cy - got.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (const Control& c : controls_) {
    place_control(c.hwnd, *c.row, fonts_[font_index(c.row->font)], dpi_);
  }
  HDC dc = GetDC(hwnd_);
  painted_.place(dc, fonts_, dpi_);
  ReleaseDC(hwnd_, dc);
  // Results without a hint of their own get a tip too while they are stale.
  for (const PaintedRow& p : painted_.rows()) {
    if (!p.row->hint.empty() || p.row->field) tooltips_->place_area(tool_of(*p.row).area, p.rect);
  }
  // Children too: the window clips them, so its own invalidation leaves them out.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

const MainWindow::Control* MainWindow::find(HWND hwnd) const {
  for (const Control& c : controls_) {
    if (c.hwnd == hwnd) return &c;
  }
  return nullptr;
}

const MainWindow::Control* MainWindow::find(std::string_view name) const {
  for (const Control& c : controls_) {
    if (c.row->name == name) return &c;
  }
  return nullptr;
}

LRESULT CALLBACK MainWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<MainWindow*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (lparam) {
        on_command(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
      } else if (LOWORD(wparam) >= kMenuCommandBase &&
                 LOWORD(wparam) < kMenuCommandBase + session::kMenu.size()) {
        session_.choose(session::kMenu[LOWORD(wparam) - kMenuCommandBase].command);
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == kKeepOnTopSystemCommand) {
        session_.choose(session::Command::kKeepOnTop);
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      show_menu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_HELP:
      session_.choose(session::Command::kHelp);
      return TRUE;
    case WM_HSCROLL:
      if (lparam) on_scroll(reinterpret_cast<HWND>(lparam), LOWORD(wparam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      paint(dc, ps.rcPaint);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      if (lparam & PRF_ERASEBKGND) SendMessageW(hwnd_, WM_ERASEBKGND, wparam, 0);
      RECT all;
      GetClientRect(hwnd_, &all);
      paint(dc, all);
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      return on_colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam), message);
    case WM_ACTIVATE:
      // Keep the control that had the focus, as a dialog box does.
      if (LOWORD(wparam) == WA_INACTIVE) {
        focus_on_deactivate_ = GetFocus();
      } else if (focus_on_deactivate_ && IsChild(hwnd_, focus_on_deactivate_)) {
        SetFocus(focus_on_deactivate_);
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wparam);
      fonts_.build(layout_fonts(), dpi_);
      place_controls();  // and the painted rows, each with its text's font
      for (const Control& c : controls_)
        fit_font(c.hwnd, *c.row, window_text(c.hwnd), fonts_[font_index(c.row->font)]);
      // Windows' suggested place, at the size the layout gives for the new DPI.
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case kFinishStartUp:
      finish_start_up();
      return 0;
    case WM_GETOBJECT:
      return answer_get_object(hwnd_, wparam, lparam,
                               widen(session::results_summary(session_.calculator())));
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void MainWindow::on_command(HWND from, int code) {
  const Control* c = find(from);
  if (!c || mirroring_) return;
  switch (c->row->kind) {
    case layout::Kind::kTextBox:
      if (code == EN_CHANGE) on_entry_changed(*c);
      break;
    case layout::Kind::kCombo:
      if (code == CBN_EDITCHANGE) on_entry_changed(*c);
      if (code == CBN_SELENDOK || code == CBN_SELCHANGE) on_combo_pick(*c);
      if (code == CBN_KILLFOCUS) {
        picks_.forget();
        on_focus_lost(*c);
      }
      break;
    case layout::Kind::kButton:
      if (code == BN_CLICKED) session_.press(*c->row);
      break;
    default:
      break;
  }
}

void MainWindow::on_entry_changed(const Control& c) {
  session_.type(*c.row, narrow(pasting_into_ == c.hwnd ? pasted_ : window_text(c.hwnd)));
}

LRESULT CALLBACK MainWindow::paste_subclass(HWND edit, UINT message, WPARAM wparam, LPARAM lparam,
                                            UINT_PTR, DWORD_PTR self) {
  if (message == WM_PASTE)
    return reinterpret_cast<MainWindow*>(self)->on_paste(edit, wparam, lparam);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, paste_subclass, 1);
  return DefSubclassProc(edit, message, wparam, lparam);
}

LRESULT MainWindow::on_paste(HWND edit, WPARAM wparam, LPARAM lparam) {
  const Control* c = find(edit);
  if (!c) c = find(GetParent(edit));
  std::optional<std::wstring> after = text_after_paste(edit);
  if (!c || mirroring_ || !after) return DefSubclassProc(edit, WM_PASTE, wparam, lparam);
  // The font the text needs, while the edit still holds its short text.
  fit_font(c->hwnd, *c->row, *after, fonts_[font_index(c->row->font)]);
  pasting_into_ = c->hwnd;
  pasted_ = std::move(*after);
  // The edit cuts the paste where the session will: nothing is rewritten.
  SendMessageW(edit, EM_SETLIMITTEXT, layout::kLongestBoxText, 0);
  const LRESULT result = DefSubclassProc(edit, WM_PASTE, wparam, lparam);
  SendMessageW(edit, EM_SETLIMITTEXT, layout::kBoxLimitForToolkit, 0);
  pasting_into_ = nullptr;
  pasted_.clear();
  return result;
}

void MainWindow::on_scroll(HWND from, int code) {
  // TB_ENDTRACK follows every key or mouse step and carries no movement of its own.
  if (mirroring_ || code == TB_ENDTRACK) return;
  const Control* c = find(from);
  if (!c || !c->row->slider) return;
  // Already the new position, also while dragging.
  session_.slide(*c->row, static_cast<int>(SendMessageW(from, TBM_GETPOS, 0, 0)));
}

void MainWindow::on_combo_pick(const Control& c) {
  // The shown text is still the old one here: the pick is the list position.
  const int index = static_cast<int>(SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0));
  if (picks_.is_new_pick(c.hwnd, index)) session_.pick(*c.row, index);
}

void MainWindow::on_focus_lost(const Control& c) {
  // The focus moving into the box's own edit or list is not leaving it, and
  // only a move to another control of this window counts, not a switch to
  // another program.
  HWND now = GetFocus();
  if (!now || now == c.hwnd || IsChild(c.hwnd, now) || !IsChild(hwnd_, now)) return;
  // Only the control with the focus shows a selection, as in a dialog box.
  drop_selection(c.hwnd);
  session_.leave(*c.row);
}

void MainWindow::show_text(const layout::Control& row, std::string_view text) {
  if (const PaintedRow* p = painted_.find(row)) {
    HDC dc = GetDC(hwnd_);
    const bool changed = painted_.set_text(dc, row, widen(text), fonts_[font_index(row.font)]);
    ReleaseDC(hwnd_, dc);
    // Only this row is drawn again, over its own background.
    if (changed) InvalidateRect(hwnd_, &p->rect, FALSE);
    return;
  }
  HWND hwnd = hwnd_of(row);
  const std::wstring wide = widen(text);
  fit_font(hwnd, row, wide, fonts_[font_index(row.font)]);
  // Rewriting an unchanged text would move the caret under the player's fingers.
  const std::wstring shown = window_text(hwnd);
  if (shown == wide) return;
  mirroring_ = true;
  bool edit_kept = false;  // the edit still holds the text shown
  if (row.kind == layout::Kind::kCombo) {
    // The chosen entry follows the text, so that picking the entry a reset
    // caption replaced counts as a pick again. A box that chooses none is a
    // fresh box: its list's caret goes back to the first entry too, where a
    // Down with nothing chosen starts. Setting it rewrites the box's edit, so
    // only where it changes.
    const int entry = session::chosen_entry(row, text);
    if (SendMessageW(hwnd, CB_GETCURSEL, 0, 0) != entry) {
      if (entry < 0) SendMessageW(hwnd, CB_SETCURSEL, 0, 0);
      SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    } else {
      edit_kept = true;
    }
    picks_.text_set(hwnd, static_cast<int>(entry));
  } else {
    edit_kept = true;
  }
  const bool cut = shown.size() > static_cast<std::size_t>(layout::kLongestBoxText) &&
                   shown.compare(0, wide.size(), wide) == 0;
  if (edit_kept && cut) {
    // A text the session cut to the box's length: only the tail goes, and
    // the caret stays at the end where the player was typing. Under wine an
    // edit takes as long to be given a long text anew as to take a paste.
    HWND edit = text_part(hwnd);
    SendMessageW(edit, EM_SETSEL, wide.size(), -1);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
  } else {
    SetWindowTextW(hwnd, wide.c_str());
  }
  mirroring_ = false;
}

void MainWindow::show_slider(const layout::Control& row, int value) {
  // Raises no WM_HSCROLL: only the player's moves are scroll events.
  SendMessageW(hwnd_of(row), TBM_SETPOS, TRUE, value);
}

void MainWindow::show_mark(const layout::Control& row, std::string_view reason) {
  tooltips_->mark(tool_of(row), widen(reason));
}

void MainWindow::show_stale(const layout::Control& row, std::string_view tooltip) {
  tooltips_->set_stale(tool_of(row), widen(tooltip));
}

HWND MainWindow::marked_control() const {
  return session_.marked() ? hwnd_of(*session_.marked()) : nullptr;
}

std::wstring MainWindow::marked_reason() const {
  return session_.marked() && tooltips_ ? tooltips_->reason(tool_of(*session_.marked())) : L"";
}

std::wstring MainWindow::mark_of(std::string_view name) const {
  const layout::Control* row = layout::find_control(name);
  return row && tooltips_ ? tooltips_->reason(tool_of(*row)) : L"";
}

std::wstring MainWindow::tip_of(std::string_view name) const {
  const layout::Control* row = layout::find_control(name);
  return row && tooltips_ ? tooltips_->tip(tool_of(*row)) : L"";
}

void MainWindow::show_note(const layout::Control* beside, std::string_view note) {
  note_ = widen(note);
  if (beside) {
    RECT box{};
    if (const PaintedRow* p = painted_.find(*beside)) {
      box = p->rect;
      MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&box), 2);
    } else {
      GetWindowRect(hwnd_of(*beside), &box);
    }
    tooltips_->show_note(box, note_);
  } else {
    tooltips_->hide_note();
  }
}

void MainWindow::show_message(std::string_view caption, std::string_view text) {
  const std::wstring wide_text = widen(text);
  const std::wstring wide_caption = widen(caption);
  // Owned by the window, the box still opens in the middle of the screen:
  // it is moved over the window as it is activated.
  const CentredOnOwner centred(hwnd_);
  MessageBoxW(hwnd_, wide_text.c_str(), wide_caption.c_str(), MB_OK);
}

void MainWindow::show_busy(const layout::Control& row, bool busy) {
  HWND button = hwnd_of(row);
  if (busy) {
    busy_ = button;
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return;
  }
  // Clicks and keys that reached the button while the press ran are not new
  // presses: they are taken from the queue unseen, a posted BM_CLICK too.
  // Peeking also delivers the clicks other threads sent meanwhile, which the
  // session, still busy, drops.
  MSG dropped;
  while (PeekMessageW(&dropped, button, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&dropped, button, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&dropped, button, BM_CLICK, BM_CLICK, PM_REMOVE)) {
  }
  SendMessageW(button, BM_SETSTATE, FALSE, 0);
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  busy_ = nullptr;
}

void MainWindow::show_menu(POINT at) {
  HMENU menu = CreatePopupMenu();
  for (std::size_t i = 0; i < session::kMenu.size(); ++i) {
    const session::MenuEntry& entry = session::kMenu[i];
    std::wstring label = widen(entry.label);
    if (!entry.shortcut.empty()) label += L"\t" + widen(entry.shortcut);
    UINT flags = MF_STRING;
    if (entry.command == session::Command::kKeepOnTop && session_.on_top()) flags |= MF_CHECKED;
    AppendMenuW(menu, flags, kMenuCommandBase + i, label.c_str());
  }
  // From the keyboard (Shift+F10) the menu opens at the window's corner.
  if (at.x == -1 && at.y == -1) {
    at = {0, 0};
    ClientToScreen(hwnd_, &at);
  }
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
  DestroyMenu(menu);
}

void MainWindow::show_hint(const layout::Control& row, std::string_view hint) {
  tooltips_->set_hint(tool_of(row), widen(hint));
}

void MainWindow::put_on_clipboard(std::string_view text) {
  win32::put_on_clipboard(hwnd_, widen(text));
}

void MainWindow::show_on_top(bool on_top) {
  SetWindowPos(hwnd_, on_top ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (HMENU system = GetSystemMenu(hwnd_, FALSE)) {
    CheckMenuItem(system, kKeepOnTopSystemCommand,
                  MF_BYCOMMAND | (on_top ? MF_CHECKED : MF_UNCHECKED));
  }
}

void MainWindow::show_help(std::string_view caption, std::string_view text) {
  help_.show(hwnd_, instance_, fonts_[font_index(layout::FontMark::G9)], widen(caption),
             widen(text));
}

void MainWindow::focus_and_select(const layout::Control& row) {
  // The window is not shown yet: the focus goes there when it is.
  first_focus_ = hwnd_of(row);
}

LRESULT MainWindow::on_colour(HDC dc, HWND from, UINT message) {
  const bool marked = tooltips_ && tooltips_->is_marked(from);
  const Control* c = find(from);
  if (!c && from) c = find(GetParent(from));  // the edit or list inside a combo box
  if (marked) {
    SetBkColor(dc, Tooltips::kMarkBackground);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(tooltips_->mark_brush());
  }
  const int normal_back = message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW;
  const bool stale = tooltips_ && tooltips_->is_stale(from);
  if (const std::optional<Colours> own = c ? row_colours(*c->row, normal_back) : std::nullopt) {
    SetTextColor(dc, stale ? GetSysColor(COLOR_GRAYTEXT) : own->text);
    SetBkColor(dc, own->back);
    return reinterpret_cast<LRESULT>(own->brush);
  }
  const LRESULT brush =
      DefWindowProcW(hwnd_, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(from));
  // The system's colour for text that does not count now.
  if (stale) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  return brush;
}

Colours MainWindow::painted_colours(const PaintedRow& p) const {
  if (tooltips_ && tooltips_->is_marked(tool_of(*p.row))) {
    return {GetSysColor(COLOR_WINDOWTEXT), Tooltips::kMarkBackground, tooltips_->mark_brush()};
  }
  // As a static control's parent answers for it, and as the system does where it does not.
  Colours colours{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE),
                  GetSysColorBrush(COLOR_BTNFACE)};
  if (const std::optional<Colours> own = row_colours(*p.row, COLOR_BTNFACE)) colours = *own;
  if (tooltips_ && tooltips_->is_stale(tool_of(*p.row))) colours.text = GetSysColor(COLOR_GRAYTEXT);
  return colours;
}

void MainWindow::paint(HDC dc, const RECT& area) const {
  for (const PaintedRow& p : painted_.rows()) {
    RECT meets;
    if (IntersectRect(&meets, &p.rect, &area)) win32::paint(dc, p, painted_colours(p));
  }
}

void MainWindow::show_comparison() {
  // Made when first asked for, so that the calculator alone costs nothing more.
  if (!compare_) compare_ = std::make_unique<CompareWindow>();
  if (!compare_->hwnd() && !compare_->create(hwnd_, instance_, session_)) return;
  ShowWindow(compare_->hwnd(), SW_SHOWNORMAL);
  SetForegroundWindow(compare_->hwnd());
}

}  // namespace tessaloom::win32

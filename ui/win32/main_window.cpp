#include "ui/win32/main_window.h"

#include <commctrl.h>

#include "ui/win32/controls.h"
#include "ui/win32/fit.h"
#include "ui/win32/geometry.h"
#include "ui/win32/resources.h"
#include "ui/win32/tab_order.h"
#include "ui/win32/text.h"

namespace tessaloom::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TessaloomMainWindow";
constexpr int kFirstControlId = 100;

}  // namespace

MainWindow::MainWindow(Calculator& calculator, assist::AssistLink& link)
    : calculator_(calculator), link_(link) {}

MainWindow::~MainWindow() {
  calculator_.set_observer(nullptr);
  tooltips_.reset();
  if (hwnd_) DestroyWindow(hwnd_);
}

bool MainWindow::create(HINSTANCE instance) {
  INITCOMMONCONTROLSEX common{sizeof common,
                              ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&common);

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(TESSALOOM_ICON));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(TESSALOOM_ICON),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  // A test creates several windows in one process; the class is registered once.
  if (!GetClassInfoExW(instance, kWindowClass, &registered) && !RegisterClassExW(&window_class)) {
    return false;
  }

  const std::wstring caption = widen(layout::kCaption);
  // Sized later, once the DPI of the monitor it lands on is known.
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, caption.c_str(), WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                          nullptr, instance, this);
  if (!hwnd_) return false;
  dpi_ = window_dpi(hwnd_);
  fonts_.build(layout_fonts(), dpi_);
  tooltips_ = std::make_unique<Tooltips>(hwnd_, instance);
  create_controls(instance);
  place_controls();
  calculator_.set_observer([this](std::span<const std::string_view> changed) { mirror(changed); });
  // The window's Load: the assistant is looked up once, before the player can press anything.
  link_.lookup();
  return true;
}

void MainWindow::show(int show_command) {
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  SetFocus(control(layout::kTabOrder.front()));
}

HWND MainWindow::control(std::string_view name) const {
  const Control* found = find(name);
  return found ? found->hwnd : nullptr;
}

bool MainWindow::translate_dialog_keys(MSG& msg) const {
  return hwnd_ && (move_focus_on_tab(hwnd_, msg, [this](auto name) { return control(name); }) ||
                   IsDialogMessageW(hwnd_, &msg));
}

void MainWindow::create_controls(HINSTANCE instance) {
  int id = kFirstControlId;
  for (const layout::Control* row : creation_order()) {
    const int slider_value = row->slider ? calculator_.slider(*row->slider) : 0;
    HWND hwnd = create_control(hwnd_, *row, id++, slider_value, instance);
    controls_.push_back({row, hwnd});
    if (!row->hint.empty()) tooltips_->set_hint(hwnd, widen(row->hint));
  }
}

void MainWindow::place_controls() {
  const SIZE client = twips_to_pixels(SIZE{layout::kClientWidth, layout::kClientHeight}, dpi_);
  RECT outer{0, 0, client.cx, client.cy};
  adjust_window_rect(outer, GetWindowLongW(hwnd_, GWL_STYLE), GetWindowLongW(hwnd_, GWL_EXSTYLE),
                     dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame drawn may differ from the one computed for the DPI (wine keeps
  // the system's): correct by what the client area actually came out as.
  RECT got;
  GetClientRect(hwnd_, &got);
  if (got.right != client.cx || got.bottom != client.cy) {
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left + client.cx - got.right,
                 outer.bottom - outer.top + client.cy - got.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (const Control& c : controls_) {
    place_control(c.hwnd, *c.row, fonts_[font_index(c.row->font)], dpi_);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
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
      if (lparam) on_command(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
      return 0;
    case WM_HSCROLL:
      if (lparam) on_scroll(reinterpret_cast<HWND>(lparam), LOWORD(wparam));
      return 0;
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
      place_controls();
      for (const Control& c : controls_)
        fit_font(c.hwnd, *c.row, window_text(c.hwnd), fonts_[font_index(c.row->font)]);
      // Windows' suggested place, at the size the layout gives for the new DPI.
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY:
      calculator_.set_observer(nullptr);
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
  if (!c) return;
  switch (c->row->kind) {
    case layout::Kind::kTextBox:
      if (code == EN_CHANGE) on_entry_changed(*c);
      break;
    case layout::Kind::kCombo:
      if (code == CBN_EDITCHANGE) on_entry_changed(*c);
      if (code == CBN_SELENDOK || code == CBN_SELCHANGE) on_combo_pick(*c);
      if (code == CBN_KILLFOCUS) {
        pick_from_ = nullptr;
        on_combo_focus_lost(*c);
      }
      break;
    case layout::Kind::kButton:
      if (code == BN_CLICKED && c->row->name == "Command1") on_data_get();
      break;
    default:
      break;
  }
}

// Every text the player types reaches the core: into the six entry boxes it
// runs their handling, into the other boxes and the combo boxes' edits it is
// only kept, for the next calculation that reads it.
void MainWindow::on_entry_changed(const Control& c) {
  if (mirroring_ || !c.row->field) return;
  const std::string typed = narrow(window_text(c.hwnd));
  // A keystroke the box refused (a fourth character) still reports a change
  // under wine, with the text as it was: the player changed nothing, so
  // nothing runs. The program's own writes never come here; the core runs
  // their handling itself, also for an unchanged text.
  if (typed == calculator_.text(*c.row->field)) return;
  run_event([&] { calculator_.write_text(*c.row->field, typed); });
}

void MainWindow::on_scroll(HWND from, int code) {
  // TB_ENDTRACK follows every key or mouse step and carries no movement of its own.
  if (mirroring_ || code == TB_ENDTRACK) return;
  const Control* c = find(from);
  if (!c || !c->row->slider) return;
  // Already the new position, also while dragging.
  const int position = static_cast<int>(SendMessageW(from, TBM_GETPOS, 0, 0));
  run_event([&] { calculator_.scroll(*c->row->slider, position); });
}

// A pick sends two notifications, CBN_SELENDOK and CBN_SELCHANGE, in either
// order (a key on the closed box: SELENDOK first; arrows in the open list:
// SELCHANGE at each step, SELENDOK when it closes on the entry). The first
// one for an entry chooses it; its partner for the same entry is dropped.
void MainWindow::on_combo_pick(const Control& c) {
  if (mirroring_ || !c.row->field) return;
  // The shown text is still the old one here: the pick is the list position.
  const int index = static_cast<int>(SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0));
  if (index < 0) return;
  if (pick_from_ == c.hwnd && pick_index_ == index) {
    pick_from_ = nullptr;
    return;
  }
  pick_from_ = c.hwnd;
  pick_index_ = index;
  const Field field = *c.row->field;
  if (field == Field::Combo1) {
    run_event([&] { calculator_.choose_speed(index); });
  } else {
    const int group = static_cast<int>(field) - static_cast<int>(Field::cmb_myWepon1) + 1;
    run_event([&] { calculator_.choose_weapon(group, index); });
  }
}

void MainWindow::on_combo_focus_lost(const Control& c) {
  if (c.row->field != Field::Combo1) return;
  // The focus moving into the box's own edit or list is not leaving it, and
  // only a move to another control of this window validates, not a switch
  // to another program.
  HWND now = GetFocus();
  if (!now || now == c.hwnd || IsChild(c.hwnd, now) || !IsChild(hwnd_, now)) return;
  run_event([&] { calculator_.validate_speed(); });
}

void MainWindow::on_data_get() {
  if (mirroring_) return;
  const assist::PressResult result = link_.data_get(calculator_);
  link_note_.clear();
  if (result.outcome == assist::PressOutcome::kNotRunning) {
    const std::wstring message = widen(result.message);
    const std::wstring caption = widen(assist::kMessageCaption);
    MessageBoxW(hwnd_, message.c_str(), caption.c_str(), MB_OK);
  } else if (result.outcome != assist::PressOutcome::kDone) {
    link_note_ = widen(result.message);
  }
  update_mark();
}

template <typename Event>
void MainWindow::run_event(Event&& event) {
  link_note_.clear();
  event();
  update_mark();
}

void MainWindow::update_mark() {
  const std::optional<Failure>& failure = calculator_.failure();
  if (failure) {
    tooltips_->mark(control(failure->control), widen(failure->reason));
  } else {
    tooltips_->clear_mark();
  }
  // The link's note stays beside the button until the next event.
  if (link_note_.empty()) {
    tooltips_->hide_note();
  } else {
    tooltips_->show_note(control("Command1"), link_note_);
  }
}

void MainWindow::mirror(std::span<const std::string_view> changed) {
  mirroring_ = true;
  for (std::string_view name : changed) {
    const Control* c = find(name);
    if (!c) continue;
    if (c->row->slider) {
      // Raises no WM_HSCROLL: only the player's moves are scroll events.
      SendMessageW(c->hwnd, TBM_SETPOS, TRUE, calculator_.slider(*c->row->slider));
    } else if (c->row->field) {
      mirror_text(*c, calculator_.text(*c->row->field));
    }
  }
  mirroring_ = false;
}

void MainWindow::mirror_text(const Control& c, const std::string& text) {
  const std::wstring wide = widen(text);
  fit_font(c.hwnd, *c.row, wide, fonts_[font_index(c.row->font)]);
  // Rewriting an unchanged text would move the caret under the player's fingers.
  if (window_text(c.hwnd) == wide) return;
  if (c.row->kind == layout::Kind::kCombo) {
    // The chosen entry follows the text, so that picking the entry a reset
    // caption replaced counts as a pick again.
    const LRESULT entry = SendMessageW(c.hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wide.c_str()));
    SendMessageW(c.hwnd, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    if (c.hwnd == pick_from_ && entry != pick_index_) pick_from_ = nullptr;
  }
  SetWindowTextW(c.hwnd, wide.c_str());
}

LRESULT MainWindow::on_colour(HDC dc, HWND from, UINT message) {
  const bool marked = tooltips_ && tooltips_->is_marked(from);
  const Control* c = find(from);
  if (!c && from) c = find(GetParent(from));  // the edit inside a combo box
  if (marked) {
    SetBkColor(dc, Tooltips::kMarkBackground);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(tooltips_->mark_brush());
  }
  if (c && (c->row->fore != layout::Colour::kNormal || c->row->back != layout::Colour::kNormal)) {
    const int normal_back = message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW;
    const int system_back = c->row->back == layout::Colour::kWindow ? COLOR_WINDOW : normal_back;
    SetTextColor(dc, colour_of(c->row->fore, COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(system_back));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(system_back));
  }
  return DefWindowProcW(hwnd_, message, reinterpret_cast<WPARAM>(dc),
                        reinterpret_cast<LPARAM>(from));
}

}  // namespace tessaloom::win32

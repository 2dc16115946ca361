// The behaviour suite's hands on the Win32 window: the window lives in the
// test process and is driven with the messages the system would send.
// clang-format off
#include <windows.h>  // before every other Windows header
#include <commctrl.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "tests/behaviour/driver.h"
#include "tests/win32/message_box_closer.h"
#include "tests/win32/pixels.h"
#include "ui/layout/compare_layout.h"
#include "ui/layout/layout.h"
#include "ui/win32/help_window.h"
#include "ui/win32/main_window.h"
#include "ui/win32/text.h"

namespace tessaloom::test {
namespace {

using win32::narrow;
using win32::widen;
using win32::window_text;
using win32::testing::Pixels;

// Window class names ignore case, hence lstrcmpiW. The buffer keeps at most 31 characters, and a
// failed call leaves it empty, which matches no class asked for here.
bool is_class(HWND hwnd, const wchar_t* name) {
  wchar_t window_class[32] = {};
  GetClassNameW(hwnd, window_class, 32);
  return lstrcmpiW(window_class, name) == 0;
}

// Where keys go in a control: a combo box takes them in its edit.
HWND key_target(HWND control) {
  if (is_class(control, L"ComboBox")) {
    // A drop-down list combo box has no edit child, so the search finds nothing and the combo box
    // itself takes the keys.
    if (HWND edit = FindWindowExW(control, nullptr, L"Edit", nullptr)) return edit;
  }
  return control;
}

POINT centre_on_screen(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // Screen coordinates, halved as integers: left 100 and right 301 give 200.
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Owns a real MainWindow and plays the user on the thread that created it, which matters because
// focus, keyboard state and the message queue belong to a thread. Actions send or post messages
// and then call pump(), so that the effects have landed before the test looks. Queries read the
// window's state, its controls or the pixels on the screen.
class Win32Driver final : public Driver {
 public:
  explicit Win32Driver(std::unique_ptr<assist::Transport> transport)
      : window_(std::move(transport)) {
    // EXPECT and not ASSERT, because ASSERT returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(window_.create(GetModuleHandleW(nullptr)));
    window_.show(SW_SHOWNORMAL);
    pump();
  }

  void type(std::string_view box, std::string_view characters) override {
    focus(box);
    // Selecting the whole text makes the first character replace it, so type() overwrites where
    // type_here() adds at the caret.
    SendMessageW(key_target(control(box)), EM_SETSEL, 0, -1);
    type_here(characters);
  }

  void type_here(std::string_view characters) override {
    // One WM_CHAR for each UTF-16 unit. The focus is read again for each, since handling one
    // character may move it. These messages skip the dialog keys and the key translation done in
    // pump().
    for (wchar_t c : widen(characters)) {
      SendMessageW(GetFocus(), WM_CHAR, c, 1);
      pump();
    }
  }

  void key(std::string_view control_name, Key key) override {
    focus(control_name);
    // The parameter hides the method's name, so the call to the other overload needs this->.
    this->key(key);
  }

  void key(Key key) override {
    if (key == Key::kTab || key == Key::kBackTab) {
      // Real keys, through the system's input queue and the window's message
      // loop: which control the focus reaches and what it selects there are
      // the dialog manager's rules, kept by the window.
      press_for_real(VK_TAB, key == Key::kBackTab);
      return;
    }
    HWND target = GetFocus();
    const bool slider = is_class(target, TRACKBAR_CLASSW);
    const WPARAM vk = virtual_key(key, slider);
    // Through the queue and the message loop, where the dialog keys are taken.
    auto press = [&] {
      // Ctrl held down, as the keyboard state the window reads says.
      BYTE keys[256] = {};
      // The table is this thread's own view of the keyboard. The high bit of an entry, 0x80, means
      // the key is down.
      GetKeyboardState(keys);
      const BYTE was = keys[VK_CONTROL];
      const BYTE shift_was = keys[VK_SHIFT];
      if (key == Key::kCopy || key == Key::kPaste) keys[VK_CONTROL] = 0x80;
      if (key == Key::kBackTab) keys[VK_SHIFT] = 0x80;
      // The changed state has to last until pump() has delivered the posted keys, because
      // TranslateMessage and the window read it at that moment and not when the message is posted.
      SetKeyboardState(keys);
      PostMessageW(target, WM_KEYDOWN, vk, 1);
      // The flags of a key release: bit 31 says the key is going up, bit 30 that it was down
      // before, and the low word is a repeat count of 1.
      PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
      pump();
      keys[VK_CONTROL] = was;
      keys[VK_SHIFT] = shift_was;
      SetKeyboardState(keys);
    };
    // Return and Space can press a button whose answer is a message box. The box runs its own loop
    // and would hold pump() until somebody closed it.
    if (key == Key::kReturn || key == Key::kSpace) {
      closing_boxes(press);
    } else {
      press();
    }
  }

  void wheel(std::string_view control_name) override {
    // The system sends the wheel to the window with the focus, with the
    // pointer's place on the screen.
    const POINT at = centre_on_screen(control(control_name));
    // One notch towards the user, with no button or modifier in the low word. -120 travels as
    // 0xFF88 in the high word and is read back as a signed value. The named control gives only the
    // pointer's place; the focused window gets the message.
    PostMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(at.x, at.y));
    pump();
  }

  void drag(std::string_view slider, int position) override {
    // What the trackbar sends while its thumb is dragged, and when it is let go.
    HWND bar = control(slider);
    // TBM_SETPOS moves the thumb without telling the parent, so the notifications have to be sent
    // by hand. The position travels in their high word, which leaves it 16 bits.
    SendMessageW(bar, TBM_SETPOS, TRUE, position);
    for (WORD code : {WORD{TB_THUMBTRACK}, WORD{TB_THUMBPOSITION}, WORD{TB_ENDTRACK}}) {
      SendMessageW(window_.hwnd(), WM_HSCROLL, MAKEWPARAM(code, position),
                   reinterpret_cast<LPARAM>(bar));
    }
    pump();
  }

  void pick(std::string_view combo, int index) override {
    HWND box = control(combo);
    focus(combo);
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // The dropped list is not a child window of the combo box, so its handle has to be asked for.
    // A failed ASSERT leaves pick() at once and nothing is chosen.
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    HWND list = info.hwndList;
    // The entry must be in view first: the rectangle asked for next is in the list's client
    // coordinates, and for an entry scrolled out of sight the click would land outside the list.
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT item;
    ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item)),
              LB_ERR);
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // The move puts the highlight on the entry under the pointer, and the release takes it as the
    // choice and closes the list.
    SendMessageW(list, WM_MOUSEMOVE, 0, at);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    pump();
  }

  void click(std::string_view control_name) override {
    HWND target = control(control_name);
    // BM_CLICK does not return until the button's handler has, so a message box opened there would
    // block the test unless something closes it meanwhile.
    closing_boxes([&] {
      SendMessageW(target, BM_CLICK, 0, 0);
      pump();
    });
  }

  void double_click(std::string_view button) override {
    // The second click waits in the queue while the first one's press runs.
    HWND target = control(button);
    // Posted before the first click is sent, or there would be nothing waiting. If the first
    // click's handler runs a message loop, this press arrives in the middle of it; otherwise
    // pump() delivers it afterwards.
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    closing_boxes([&] {
      SendMessageW(target, BM_CLICK, 0, 0);
      pump();
    });
  }

  void menu(session::Command command) override {
    // What a click on the entry sends: keep on top lives in the system menu,
    // every entry in the menu of the right mouse button.
    if (command == session::Command::kKeepOnTop) {
      PostMessageW(window_.hwnd(), WM_SYSCOMMAND, win32::MainWindow::kKeepOnTopSystemCommand, 0);
    } else {
      // An entry's command id is the base plus its index in kMenu, so the entry at index 2 is
      // kMenuCommandBase + 2. A command that is not in the table posts nothing.
      for (std::size_t i = 0; i < session::kMenu.size(); ++i) {
        if (session::kMenu[i].command != command) continue;
        PostMessageW(window_.hwnd(), WM_COMMAND,
                     MAKEWPARAM(win32::MainWindow::kMenuCommandBase + i, 0), 0);
      }
    }
    pump();
  }

  void pointer_away() override {
    // The last pixel of the primary screen: (1919, 1079) on one of 1920 by 1080. A window lying
    // over that corner would still have the pointer on it.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    pump();
  }

  void set_clipboard(std::string_view text) override {
    ASSERT_TRUE(win32::put_on_clipboard(window_.hwnd(), widen(text)));
  }

  bool list_open(std::string_view combo) const override {
    return SendMessageW(control(combo), CB_GETDROPPEDSTATE, 0, 0) != 0;
  }

  void paste(std::string_view box, std::string_view text) override {
    ASSERT_TRUE(win32::put_on_clipboard(window_.hwnd(), widen(text)));
    focus(box);
    HWND edit = key_target(control(box));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // Sent straight to the edit, so this tests the paste itself; key(Key::kPaste) goes by way of
    // Ctrl+V. The text stays on the clipboard afterwards.
    SendMessageW(edit, WM_PASTE, 0, 0);
    pump();
  }

  void focus(std::string_view control_name) override {
    SetFocus(control(control_name));
    pump();
  }

  std::string shown(std::string_view control_name) const override {
    // The labels have no window: the window paints them with the text it keeps.
    if (const win32::PaintedRow* painted = window_.painted(control_name)) {
      return narrow(painted->text);
    }
    // Painted rows are looked up first because control() records a test failure for a name that
    // has no window.
    return narrow(window_text(control(control_name)));
  }

  int position(std::string_view slider) const override {
    return static_cast<int>(SendMessageW(control(slider), TBM_GETPOS, 0, 0));
  }

  std::string focused() const override { return name_of(GetFocus()); }

  std::string selected(std::string_view box) const override {
    HWND edit = key_target(control(box));
    // An edit draws its selection only while it has the focus, unless it
    // was made to keep showing it (as a combo box's edit is).
    if (GetFocus() != edit && !(GetWindowLongW(edit, GWL_STYLE) & ES_NOHIDESEL)) return "";
    DWORD from = 0;
    DWORD to = 0;
    // The ends come back through pointers because the packed return value has only 16 bits for
    // each.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // The positions count UTF-16 units, so the cut is made before narrowing. From 2 to 5 gives
    // three units, and equal ends give an empty string.
    return narrow(window_text(edit).substr(from, to - from));
  }

  // Read from what is drawn, as mark_of reads one: the first drawn marked.
  std::string marked() const override {
    // The order of kControls decides which field is reported when several are marked. A field
    // drawn as marked but without a tooltip text counts as unmarked, since mark_of() then returns
    // an empty string.
    for (const layout::Control& c : layout::kControls) {
      if (c.field && c.visible && !mark_of(c.name).empty()) return std::string(c.name);
    }
    return "";
  }
  std::string marked_reason() const override {
    const std::string control = marked();
    return control.empty() ? "" : mark_of(control);
  }
  std::string mark_of(std::string_view control_name) const override {
    if (drawn(control_name).back != win32::Tooltips::kMarkBackground) return "";
    return tooltip(control_name);
  }
  bool greyed(std::string_view control_name) const override {
    // inked has to be tested too: without text, ink stays 0, which is black and not a colour that
    // was seen.
    const Drawn seen = drawn(control_name);
    return seen.inked && seen.ink == GetSysColor(COLOR_GRAYTEXT);
  }
  std::string tooltip(std::string_view control_name) const override {
    // What the tip window itself holds for the control, or for the area of
    // the window where a painted row lies.
    HWND tips = window_.tooltip_window();
    if (!tips) return "";
    // The tip window finds a tool by the pair of hwnd and uId. For a control the uId is its window
    // handle; for a painted row it is unknown and has to be searched for.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_.hwnd();
    if (const win32::PaintedRow* painted = window_.painted(control_name)) {
      const int count = static_cast<int>(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
      bool found = false;
      for (int i = 0; i < count && !found; ++i) {
        TTTOOLINFOW each{};
        each.cbSize = sizeof each;
        if (!SendMessageW(tips, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(&each))) {
          continue;
        }
        // Tools that stand for a window are passed over. Of the area tools, the one with exactly
        // the row's rectangle is taken, so the tool's area must match the row's current place.
        found = !(each.uFlags & TTF_IDISHWND) && EqualRect(&each.rect, &painted->rect);
        if (found) tool.uId = each.uId;
      }
      if (!found) return "";
    } else {
      tool.uId = reinterpret_cast<UINT_PTR>(control(control_name));
    }
    // Zeroed, so a control without a tip reads as an empty string.
    wchar_t text[1024] = {};
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return narrow(text);
  }
  std::string note() const override {
    // The balloon beside the button, shown without the pointer on it.
    HWND balloon = window_.note_window();
    if (!balloon || !IsWindowVisible(balloon)) return "";
    wchar_t text[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_.hwnd();
    tool.lpszText = text;
    // uId is left at 0, so this reads the tool with that id under the main window.
    SendMessageW(balloon, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return narrow(text);
  }
  std::vector<SeenMessage> messages() const override { return messages_; }
  const Calculator& core() const override { return window_.calculator(); }
  std::string clipboard() const override {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      // The text is copied while the memory is locked. The handle belongs to the clipboard and
      // must not be freed here.
      std::wstring wide(static_cast<const wchar_t*>(GlobalLock(data)));
      GlobalUnlock(data);
      // Clipboard lines end in CR LF; "a\r\nb" becomes "a\nb", so tests can compare with plain
      // newlines.
      std::erase(wide, L'\r');
      text = narrow(wide);
    }
    CloseClipboard();
    return text;
  }
  bool on_top() const override {
    return (GetWindowLongW(window_.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  }
  std::string help() const override { return narrow(window_.help_text()); }

  bool comparison_open() const override {
    const win32::CompareWindow* compare = window_.comparison_window();
    // The window may exist while hidden, so having one is not enough.
    return compare != nullptr && IsWindowVisible(compare->hwnd());
  }
  std::vector<std::vector<std::string>> comparison_rows() const override {
    // The comparison must have been opened before this call, as for the other methods that use its
    // list directly.
    HWND list = window_.comparison_window()->list();
    std::vector<std::vector<std::string>> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int c = 0; c < session::kCompareColumnCount; ++c) {
        wchar_t text[256] = {};
        LVITEMW item{};
        item.iSubItem = c;
        item.pszText = text;
        item.cchTextMax = 256;
        // The row goes in wParam and the column in iSubItem. A cell's text is cut at 255
        // characters.
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        row.push_back(narrow(text));
      }
    }
    return rows;
  }
  void sort_comparison(session::CompareColumn column) override {
    // A click on the header item, as the mouse gives it.
    HWND header = reinterpret_cast<HWND>(
        SendMessageW(window_.comparison_window()->list(), LVM_GETHEADER, 0, 0));
    RECT item{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // The rectangle is in the header's client coordinates. Press and release must fall on the same
    // item for the header to report a click.
    SendMessageW(header, WM_MOUSEMOVE, 0, at);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
    pump();
  }
  void comparison_stamina(int stamina) override {
    HWND box = compare_control("cmp_stamina");
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    pump();
    // The focus stays in the box, unlike in comparison_type_stamina(), which leaves it with Tab.
    type_here(std::to_string(stamina));
  }
  std::string comparison_tooltip(int position, session::CompareColumn column) const override {
    return narrow(window_.comparison_window()->cell_tooltip(position, static_cast<int>(column)));
  }
  void copy_comparison() override {
    // key() sends to whatever has the focus, so the list must have it before Ctrl+C.
    SetFocus(window_.comparison_window()->list());
    pump();
    key(Key::kCopy);
  }

  void comparison_type_stamina(std::string_view characters) override {
    HWND box = compare_control("cmp_stamina");
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    pump();
    type_here(characters);
    key(Key::kTab);
  }
  void comparison_filter_name(std::string_view characters) override {
    HWND box = compare_control("cmp_name");
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    pump();
    // type_here() sends nothing for an empty string, so clearing the box takes a Backspace over
    // the selection.
    if (characters.empty()) {
      SendMessageW(box, WM_CHAR, VK_BACK, 1);  // the selected text goes
      pump();
    }
    type_here(characters);
  }
  void comparison_pick(std::string_view combo, int index) override {
    // The list's choice, as a click on its entry ends.
    HWND box = compare_control(combo);
    SetFocus(box);
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL changes the choice without notifying the parent, so the notification is sent by
    // hand, after the new choice is in place for the handler to read.
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
    pump();
  }
  void comparison_click(std::string_view check_box) override {
    HWND box = compare_control(check_box);
    const POINT at{4, 4};
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    pump();
  }
  void comparison_key(Key pressed) override {
    HWND focus = GetFocus();
    const win32::CompareWindow* compare = window_.comparison_window();
    // Focus already inside the comparison is kept, so a series of keys goes on from where the last
    // one left it. IsChild is false for the comparison window itself, so focus on its frame also
    // moves to the table.
    if (!compare || focus == nullptr || !IsChild(compare->hwnd(), focus)) {
      SetFocus(compare_control("cmp_table"));
      pump();
    }
    key(pressed);
  }
  void comparison_focus(std::string_view control_name) override {
    SetFocus(compare_control(control_name));
    pump();
  }
  std::string comparison_focused() const override {
    const win32::CompareWindow* compare = window_.comparison_window();
    if (!compare) return "";
    // Climbs from the focused window, so an edit inside a combo box is reported under the combo
    // box's name. With the focus elsewhere the climb ends without a match and gives an empty
    // string.
    for (HWND hwnd = GetFocus(); hwnd != nullptr && hwnd != compare->hwnd();
         hwnd = GetParent(hwnd)) {
      for (const layout::CompareControl& c : layout::kCompareControls) {
        if (compare->control(c.name) == hwnd) return std::string(c.name);
      }
      // The arrows are a window apart from the box, but focus on them counts as focus on the
      // stamina field.
      if (hwnd == compare->arrows()) return "cmp_stamina";
    }
    return "";
  }
  std::string comparison_shown(std::string_view control_name) const override {
    HWND hwnd = compare_control(control_name);
    if (is_class(hwnd, L"ComboBox")) {
      const LRESULT at = SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
      if (at < 0) return "";
      wchar_t text[256] = {};
      // CB_GETLBTEXT takes no buffer size, so the length is checked first. It leaves out the
      // terminator: 255 characters just fit in 256.
      if (SendMessageW(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) >= 256) return "";
      SendMessageW(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
      return narrow(text);
    }
    if (is_class(hwnd, L"Button")) {
      return SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
    }
    return narrow(window_text(hwnd));
  }
  std::string comparison_header(session::CompareColumn column) const override {
    HWND header = reinterpret_cast<HWND>(
        SendMessageW(window_.comparison_window()->list(), LVM_GETHEADER, 0, 0));
    wchar_t text[256] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
    return narrow(text);
  }
  int comparison_sort_mark(session::CompareColumn column) const override {
    HWND header = reinterpret_cast<HWND>(
        SendMessageW(window_.comparison_window()->list(), LVM_GETHEADER, 0, 0));
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
    // The sort arrow is kept in the item's format flags: 1 for the up arrow, -1 for the down
    // arrow, 0 for neither.
    return (item.fmt & HDF_SORTUP) ? 1 : (item.fmt & HDF_SORTDOWN) ? -1 : 0;
  }
  bool comparison_marked(int position, session::CompareColumn column) const override {
    return window_.comparison_window()->cell_marked(position, static_cast<int>(column));
  }
  session::Plot comparison_plot() const override { return window_.comparison_window()->plot(); }

 private:
  // What a control's text area shows on the screen: its background (the
  // colour most of it has) and its text's ink (the pixel farthest from the
  // background, which a stroke's core has whole), none where it shows no text.
  struct Drawn {
    COLORREF back = 0;
    COLORREF ink = 0;
    bool inked = false;
  };
  Drawn drawn(std::string_view name) const {
    // Paints what is still waiting to be painted, children included; otherwise the pixels could
    // show the state before the last action.
    RedrawWindow(window_.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HWND from = window_.hwnd();
    RECT area{};
    if (const win32::PaintedRow* painted = window_.painted(name)) {
      area = painted->text_rect;
    } else {
      from = key_target(control(name));  // a combo box's text is its edit's
      GetClientRect(from, &area);
    }
    const Pixels pixels = Pixels::on_screen(from, area);
    // Without pixels the map would be empty and max_element would return its end, which must not
    // be dereferenced.
    if (pixels.width() == 0) return {};
    std::map<COLORREF, int> counts;
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) ++counts[pixels.at(x, y)];
    }
    Drawn seen;
    // The map is ordered and max_element returns the first of equals, so a tie goes to the lower
    // colour value.
    seen.back = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                  return a.second < b.second;
                })->first;
    int farthest = 0;
    for (const auto& [colour, count] : counts) {
      // The sum of the differences in red, green and blue. On white, black text scores 765 and a
      // smoothed edge of grey 128 scores 381, so the solid stroke wins over its edges.
      const int distance = std::abs(GetRValue(colour) - GetRValue(seen.back)) +
                           std::abs(GetGValue(colour) - GetGValue(seen.back)) +
                           std::abs(GetBValue(colour) - GetBValue(seen.back));
      // Starting from 0 with a strict comparison keeps the background itself from counting as ink,
      // so an area of one colour stays not inked.
      if (distance > farthest) {
        farthest = distance;
        seen.ink = colour;
        seen.inked = true;
      }
    }
    return seen;
  }

  // A missing window or control is recorded as a failure under its name, but the test goes on and
  // the caller gets null.
  HWND compare_control(std::string_view name) const {
    const win32::CompareWindow* compare = window_.comparison_window();
    HWND hwnd = compare ? compare->control(name) : nullptr;
    EXPECT_NE(hwnd, nullptr) << name;
    return hwnd;
  }

  HWND control(std::string_view name) const {
    HWND hwnd = window_.control(name);
    EXPECT_NE(hwnd, nullptr) << name;
    return hwnd;
  }

  // The control a window belongs to (a combo box for its edit), or "".
  std::string name_of(HWND hwnd) const {
    // Climbs through the parents until a named control matches; reaching the main window or the
    // top gives an empty string.
    for (; hwnd != nullptr && hwnd != window_.hwnd(); hwnd = GetParent(hwnd)) {
      for (const layout::Control& c : layout::kControls) {
        if (window_.control(c.name) == hwnd) return std::string(c.name);
      }
    }
    return "";
  }

  // The slider flag matters for the step keys alone: Right and Left move a trackbar, Up and Down
  // are used elsewhere.
  static WPARAM virtual_key(Key key, bool slider) {
    switch (key) {
      case Key::kStepUp:
        return slider ? VK_RIGHT : VK_UP;
      case Key::kStepDown:
        return slider ? VK_LEFT : VK_DOWN;
      case Key::kPageRaise:
        return VK_NEXT;  // a trackbar's Page Down raises its value
      case Key::kPageLower:
        return VK_PRIOR;
      case Key::kHome:
        return VK_HOME;
      case Key::kEnd:
        return VK_END;
      case Key::kTab:
      case Key::kBackTab:
        return VK_TAB;
      case Key::kReturn:
        return VK_RETURN;
      case Key::kSpace:
        return VK_SPACE;
      case Key::kCopy:
        // The virtual key code of a letter is its capital; key() adds the Ctrl.
        return 'C';
      case Key::kHelp:
        return VK_F1;
      case Key::kOpenList:
        return VK_F4;
      case Key::kEscape:
        return VK_ESCAPE;
      case Key::kPageDown:
        return VK_NEXT;
      case Key::kPaste:
        return 'V';
    }
    return 0;
  }

  // Presses key (with Shift held) as the keyboard does, and delivers it.
  void press_for_real(WORD key, bool shift) {
    // The key goes to the window that holds the focus: the calculator's, or
    // the comparison's.
    HWND focus = GetFocus();
    // GA_ROOT follows parents and not owners, so focus inside an owned top-level window yields
    // that window and not its owner.
    HWND root = focus ? GetAncestor(focus, GA_ROOT) : nullptr;
    // SendInput feeds whichever window is in the foreground, so the right one has to be brought
    // there first.
    SetForegroundWindow(root ? root : window_.hwnd());
    // Four is the largest case: Shift down, key down, key up, Shift up. Shift has to enclose the
    // key, and its release keeps it from staying held for later input.
    INPUT keys[4] = {};
    UINT count = 0;
    auto add = [&](WORD vk, DWORD flags) {
      keys[count].type = INPUT_KEYBOARD;
      keys[count].ki.wVk = vk;
      keys[count].ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
      keys[count].ki.dwFlags = flags;
      ++count;
    };
    if (shift) add(VK_SHIFT, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
    // SendInput returns how many events went in, so a smaller number means the system refused
    // some.
    EXPECT_EQ(SendInput(count, keys, sizeof keys[0]), count);
    pump();
  }

  // Delivers everything queued for this thread, as the message loop would.
  void pump() {
    MSG msg;
    // Takes messages for all windows of the thread and returns once the queue is empty, so
    // messages posted by the handlers are delivered in the same call.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Dialog keys are offered first, and a message taken there must not be dispatched a second
      // time.
      if (window_.translate_dialog_keys(msg)) continue;
      // Turns a key press into a WM_CHAR on the queue, which a later turn of this loop delivers.
      // With Ctrl down, 'C' becomes character 3.
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  template <typename Action>
  void closing_boxes(Action&& action) {
    // Must exist before the action runs, since the action may not return while a box is open. The
    // results are read after finish().
    win32::testing::MessageBoxCloser closer;
    action();
    closer.finish();
    if (closer.seen()) {
      // Centred on the window, to a pixel of rounding.
      RECT window;
      GetWindowRect(window_.hwnd(), &window);
      const RECT& box = closer.rect();
      // The sums are twice the centres, which avoids rounding, so a difference of 2 is one pixel.
      // A window from 100 to 501 gives 601 and a box from 200 to 400 gives 600: centred.
      const bool centred = std::abs((box.left + box.right) - (window.left + window.right)) <= 2 &&
                           std::abs((box.top + box.bottom) - (window.top + window.bottom)) <= 2;
      // The first field is a constant here and is not read from the box.
      messages_.push_back({"TSLMP", narrow(closer.text()), centred});
    }
  }

  win32::MainWindow window_;
  // Grows by one entry for each closing_boxes() call that saw a box, and is not emptied while the
  // driver lives.
  std::vector<SeenMessage> messages_;
};

}  // namespace

// The caller owns the driver, and the window with it; the transport passes on into the window.
std::unique_ptr<Driver> open_window(std::unique_ptr<assist::Transport> transport) {
  return std::make_unique<Win32Driver>(std::move(transport));
}

}  // namespace tessaloom::test

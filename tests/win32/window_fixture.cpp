/*
 * Plays the player's part by sending input straight to the controls' window procedures; typing,
 * keys and focus changes then drain the queue, so posted follow-up work is done before a test
 * looks. The closing comparison holds both what the window shows and its own calculator against
 * the reference, which the test must already have driven through the same actions.
 */
#include "tests/win32/window_fixture.h"

#include <commctrl.h>

#include "assist/platform_transport.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {

HWND text_part(HWND control) {
  // The call fails on a window that is no combo box, or if cbSize is unset, and the control itself
  // is returned.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(control, &info) && info.hwndItem) return info.hwndItem;
  return control;
}

void pump(MainWindow* window) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A key taken here is already handled; dispatching it as well would handle it twice.
    if (window && window->translate_dialog_keys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void WindowTest::open() {
  open(assist::make_platform_transport());
}

void WindowTest::open(std::unique_ptr<assist::Transport> transport) {
  // Destroys the old window first; the assignment below would build the new one while the old
  // still lived.
  window.reset();
  window = std::make_unique<MainWindow>(std::move(transport));
  ASSERT_TRUE(window->create(GetModuleHandleW(nullptr)));
  window->show(SW_SHOWNORMAL);
  pump(window.get());
}

HWND WindowTest::control(std::string_view name) const {
  HWND hwnd = window->control(name);
  EXPECT_NE(hwnd, nullptr) << name;
  return hwnd;
}

std::wstring WindowTest::shown(std::string_view name) const {
  // Painted labels come first: they have no window, so control() would record a failure.
  if (const PaintedRow* painted = window->painted(name)) return painted->text;
  return window_text(control(name));
}

void WindowTest::type(std::string_view name, std::wstring_view characters) {
  HWND target = text_part(control(name));
  for (wchar_t c : characters) {
    SendMessageW(target, WM_CHAR, c, 1);
    pump(window.get());
  }
}

void WindowTest::select_all(std::string_view name) {
  SendMessageW(text_part(control(name)), EM_SETSEL, 0, -1);
}

void WindowTest::key(std::string_view name, WPARAM virtual_key) {
  HWND target = text_part(control(name));
  SendMessageW(target, WM_KEYDOWN, virtual_key, 1);
  // Bits 30 and 31 mark a key that was down and is now released; the low 1 is the repeat count.
  SendMessageW(target, WM_KEYUP, virtual_key, 0xC0000001);
  pump(window.get());
}

void WindowTest::focus(std::string_view name) {
  SetFocus(control(name));
  pump(window.get());
}

void WindowTest::expect_window_shows_reference() const {
  for (const FieldInfo& info : kFields) {
    EXPECT_EQ(narrow(shown(info.name)), reference.text(info.name)) << info.name;
    EXPECT_EQ(calculator().text(info.name), reference.text(info.name)) << info.name;
  }
  for (const SliderInfo& info : kSliders) {
    const auto position = SendMessageW(control(info.name), TBM_GETPOS, 0, 0);
    EXPECT_EQ(position, reference.slider(info.name)) << info.name;
  }
  EXPECT_EQ(calculator().recalc_runs(), reference.recalc_runs());
}

}  // namespace tessaloom::win32::testing

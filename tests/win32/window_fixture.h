// A live MainWindow in the test process, driven by window messages, beside a
// reference Calculator that receives the calls the player's actions should
// become. The core is the truth: after every action the window must show
// exactly the reference's texts, and the window's core must have run as many
// recalculations as the reference, no more (no double handling), no fewer.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "assist/link.h"
#include "calc/calculator.h"
#include "ui/win32/main_window.h"

namespace tessaloom::win32::testing {

// Delivers everything queued for this thread, as the message loop would.
void pump(MainWindow* window = nullptr);

// Where a control's typed text lives: a combo box's edit, or the control.
HWND text_part(HWND control);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { open(); }

  // Creates the window (which looks up the assistant) and shows it; with a
  // transport, the window's assistant answers through it.
  void open();
  void open(std::unique_ptr<assist::Transport> transport);

  // The control's window; none for a painted label or frame.
  HWND control(std::string_view name) const;
  // The text the control shows, in its window or as the window paints it.
  std::wstring shown(std::string_view name) const;

  // The player's keys: characters into an edit (or a combo box's edit),
  // virtual keys to a control, each followed by a pump.
  void type(std::string_view name, std::wstring_view characters);
  void select_all(std::string_view name);
  void key(std::string_view name, WPARAM virtual_key);
  void focus(std::string_view name);

  // Every field and slider of the window agrees with the reference.
  void expect_window_shows_reference() const;

  const Calculator& calculator() const { return window->calculator(); }

  Calculator reference;  // driven directly
  std::unique_ptr<MainWindow> window;
};

}  // namespace tessaloom::win32::testing

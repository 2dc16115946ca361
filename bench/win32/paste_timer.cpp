// A long paste into the calculator's boxes against the same paste into a
// bare system EDIT that keeps the same text in the same font, in turn in one
// process, under wine: from WM_PASTE until every message it caused is
// handled. Prints the median of each and the median of the runs' ratios
// (each run's two pastes seconds apart, so that a busy spell of the shared
// machine weighs on both sides of a ratio alike), and whether a key
// typed after the paste arrived and the box says the paste was cut.
// Usage: paste_timer [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/layout/layout.h"
#include "ui/session/session.h"
#include "ui/win32/help_window.h"
#include "ui/win32/main_window.h"
#include "ui/win32/text.h"

namespace {

using namespace tessaloom;

void pump(win32::MainWindow* window) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (window && window->translate_dialog_keys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

double now_ms() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Where the paste goes: a combo box's edit, or the box.
HWND edit_of(HWND control) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(control, &info) && info.hwndItem ? info.hwndItem : control;
}

// The player's paste over the whole text, as Ctrl+V in the box does, into
// a box that held a short text, typed over the last paste.
double paste(HWND edit, win32::MainWindow* window) {
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, WM_CHAR, L'1', 1);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  pump(window);
  const double start = now_ms();
  SendMessageW(edit, WM_PASTE, 0, 0);
  pump(window);
  return now_ms() - start;
}

std::vector<double> ratios(const std::vector<double>& own, const std::vector<double>& floor) {
  std::vector<double> each;
  for (std::size_t run = 0; run < own.size(); ++run) each.push_back(own[run] / floor[run]);
  return each;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

LRESULT CALLBACK bare_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The floor: a top-level window holding one EDIT as the calculator makes
// its boxes; each paste is made in the font the box showed the same paste
// in, and is cut where the box cuts it. The length kept matters as much as
// the font: after a paste wine's single-line edit scrolls the caret into
// view one character at a time, measuring each step through Uniscribe in
// 16-bit positions, so the number of steps depends on the text's width
// modulo 65,536 pixels. In a 3-pixel face 32,767 characters took 1.8 s to
// paste, 32,768 took 0.8 s; a floor holding one character more than the box
// is not the same paste.
HWND bare_edit(HINSTANCE instance, HFONT font) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = bare_proc;
  window_class.hInstance = instance;
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"BarePaste";
  RegisterClassW(&window_class);
  HWND window = CreateWindowW(L"BarePaste", L"bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 0, 300,
                              100, nullptr, nullptr, instance, nullptr);
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"0",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 10,
                              10, 41, 25, window, nullptr, instance, nullptr);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(edit, EM_SETLIMITTEXT, layout::kLongestBoxText, 0);
  return edit;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = std::max(1, argc > 1 ? _wtoi(argv[1]) : 3);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  win32::MainWindow window(nullptr);
  if (!window.create(instance)) return 1;
  window.show(SW_SHOWNORMAL);
  pump(&window);
  HFONT font =
      reinterpret_cast<HFONT>(SendMessageW(window.control("txt_myTotalDMG"), WM_GETFONT, 0, 0));
  HWND bare = bare_edit(instance, font);
  pump(&window);
  int status = 0;
  for (const std::size_t length : {std::size_t{40000}, std::size_t{1000000}}) {
    for (const char* box : {"txt_myTotalDMG", "cmb_myWepon1", "Combo1"}) {
      HWND edit = edit_of(window.control(box));
      std::vector<double> own, floor;
      // Interleaved, so that a busy spell of the machine hits both alike.
      win32::put_on_clipboard(window.hwnd(), std::wstring(length, L'7'));
      // Which side goes first alternates, so that neither always follows
      // the other's focus change.
      for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) own.push_back(paste(edit, &window));
        // In the font the box shows the paste in.
        SendMessageW(bare, WM_SETFONT, SendMessageW(edit, WM_GETFONT, 0, 0), FALSE);
        floor.push_back(paste(bare, &window));
        if (run % 2 == 1) own.push_back(paste(edit, &window));
      }
      // A key typed after the paste reaches the box: Backspace takes one
      // character off the cut text.
      const bool hint = window.tip_of(box) == win32::widen(session::kCutPasteHint);
      const int before = GetWindowTextLengthW(edit);
      PostMessageW(edit, WM_KEYDOWN, VK_BACK, 1);
      PostMessageW(edit, WM_KEYUP, VK_BACK, 0xC0000001);
      pump(&window);
      const bool key_arrived = GetWindowTextLengthW(edit) == before - 1;
      const bool kept = before == layout::kLongestBoxText;
      if (!key_arrived || !kept || !hint) status = 1;
      std::printf(
          "paste %7zu into %-15s window %8.1f ms  bare EDIT %8.1f ms  ratio %.2f  "
          "kept %d  key after %s  cut hint %s\n",
          length, box, median(own), median(floor), median(ratios(own, floor)), before,
          key_arrived ? "arrived" : "LOST", hint ? "shown" : "none");
    }
  }
  DestroyWindow(GetParent(bare));
  return status;
}

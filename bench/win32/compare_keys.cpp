// A keystroke in the calculator window with the comparison window open
// against the same keystroke with it closed, in the real window of this
// build, driven with the messages the system sends for a key. Each key is
// timed until every message it left behind (the paints among them) has been
// handled. Prints, for a damage key, a Dexterity key (the stamina the game
// gives), a new speed increase (Down or Up on the closed speed list) and an
// arrow key in the comparison's stamina box, the median and fastest of each
// side and the ratio of the medians.
//   bench_win32_compare_keys [ROUNDS]
// The stamina key has no closed side: its floor is the damage key with the
// comparison closed, the cheapest keystroke the player makes in the form.
// clang-format off
#include <windows.h>  // before every other Windows header
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/session/session.h"
#include "ui/win32/main_window.h"

namespace {

using tessaloom::win32::MainWindow;

void pump(MainWindow& window) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (window.translate_dialog_keys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

HWND edit_of(HWND control) {
  wchar_t name[32] = {};
  GetClassNameW(control, name, 32);
  if (lstrcmpiW(name, L"ComboBox") == 0) {
    if (HWND edit = FindWindowExW(control, nullptr, L"Edit", nullptr)) return edit;
  }
  return control;
}

double now_ms() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / frequency;
}

// One key, timed from its press until the window is idle: a character typed
// over the box's whole text, or a key (an arrow) pressed in it through the
// message loop, as the keyboard gives it.
double keystroke(MainWindow& window, HWND box, wchar_t character) {
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, 0, -1);
  pump(window);
  const double start = now_ms();
  SendMessageW(box, WM_CHAR, character, 1);
  pump(window);
  return now_ms() - start;
}

double key_down(MainWindow& window, HWND box, WPARAM key) {
  SetFocus(box);
  pump(window);
  const double start = now_ms();
  PostMessageW(box, WM_KEYDOWN, key, 1);
  PostMessageW(box, WM_KEYUP, key, 0xC0000001);
  pump(window);
  return now_ms() - start;
}

struct Series {
  std::vector<double> ms;
  double median() {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
  double fastest() {
    std::sort(ms.begin(), ms.end());
    return ms.front();
  }
};

void open_comparison(MainWindow& window) {
  for (std::size_t i = 0; i < tessaloom::session::kMenu.size(); ++i) {
    if (tessaloom::session::kMenu[i].command != tessaloom::session::Command::kCompare) continue;
    PostMessageW(window.hwnd(), WM_COMMAND,
                 MAKEWPARAM(MainWindow::kMenuCommandBase + static_cast<UINT>(i), 0), 0);
  }
  pump(window);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 20;
  MainWindow window;
  if (!window.create(GetModuleHandleW(nullptr))) return 1;
  window.show(SW_SHOWNORMAL);
  pump(window);
  HWND damage = edit_of(window.control("txt_myDMGup"));
  HWND dexterity = edit_of(window.control("txt_myDex"));
  HWND speed = edit_of(window.control("Combo1"));
  struct Line {
    const char* what;
    Series open, closed;
  };
  Line lines[] = {{"damage key", {}, {}},
                  {"Dexterity key", {}, {}},
                  {"new speed increase (Down, Up)", {}, {}},
                  {"comparison stamina key / damage key closed", {}, {}}};
  // Interleaved, so that a busy spell of the machine hits both sides alike;
  // each key alternates between two values, so that every one changes something.
  for (int round = 0; round < rounds; ++round) {
    for (const bool open : {false, true}) {
      const bool odd = open;  // the other value than the side before typed
      const tessaloom::win32::CompareWindow* compare = nullptr;
      if (open) {
        open_comparison(window);
        compare = window.comparison_window();
        if (!compare) return 1;
      }
      auto side = [&](Line& line) -> Series& { return open ? line.open : line.closed; };
      side(lines[0]).ms.push_back(keystroke(window, damage, odd ? L'5' : L'6'));
      side(lines[1]).ms.push_back(keystroke(window, dexterity, odd ? L'5' : L'6'));
      side(lines[2]).ms.push_back(key_down(window, speed, odd ? VK_UP : VK_DOWN));
      if (open) {
        lines[3].open.ms.push_back(
            key_down(window, compare->stamina_box(), round % 2 != 0 ? VK_UP : VK_DOWN));
        SendMessageW(compare->hwnd(), WM_CLOSE, 0, 0);
        pump(window);
      }
    }
  }
  lines[3].closed = lines[0].closed;
  for (Line& line : lines) {
    const double open = line.open.median();
    const double closed = line.closed.median();
    std::printf(
        "%-44s open median %7.2f ms fastest %7.2f ms | closed median %7.2f ms "
        "fastest %7.2f ms | ratio of medians %.2f (%d rounds)\n",
        line.what, open, line.open.fastest(), closed, line.closed.fastest(), open / closed, rounds);
  }
  return 0;
}

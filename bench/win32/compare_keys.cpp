// A keystroke in the calculator window with the comparison window open
// against the same keystroke with it closed, in the real window of this
// build, driven with the messages the system sends for a typed character.
// Each keystroke is timed until every message it left behind (the paints
// among them) has been handled; the speed increase, which the form takes
// when its box is left, with the focus moving on. Prints, for a
// damage key, a new speed increase and a new stamina in the comparison, the
// median and fastest of each side and the ratio of the medians.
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

// The box's whole text replaced by typing, the last character (and the
// focus leaving for leave_to, where the box takes its text only then) timed
// until the window is idle.
double keystroke(MainWindow& window, HWND box, const wchar_t* before, wchar_t character,
                 HWND leave_to = nullptr) {
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, 0, -1);
  for (const wchar_t* c = before; *c; ++c) SendMessageW(box, WM_CHAR, *c, 1);
  pump(window);
  const double start = now_ms();
  SendMessageW(box, WM_CHAR, character, 1);
  if (leave_to) SetFocus(leave_to);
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
  HWND speed = edit_of(window.control("Combo1"));
  Series damage_closed, damage_open, speed_closed, speed_open, stamina_open;
  // Interleaved, so that a busy spell of the machine hits both sides alike;
  // each key alternates between two values, so that every one changes something.
  for (int round = 0; round < rounds; ++round) {
    const bool odd = round % 2 != 0;
    damage_closed.ms.push_back(keystroke(window, damage, L"", odd ? L'5' : L'6'));
    speed_closed.ms.push_back(keystroke(window, speed, L"", odd ? L'1' : L'2', damage));
    open_comparison(window);
    const tessaloom::win32::CompareWindow* compare = window.comparison_window();
    if (!compare) return 1;
    damage_open.ms.push_back(keystroke(window, damage, L"", odd ? L'6' : L'5'));
    speed_open.ms.push_back(keystroke(window, speed, L"", odd ? L'2' : L'1', damage));
    stamina_open.ms.push_back(keystroke(window, compare->stamina_box(), L"1", odd ? L'5' : L'7'));
    SendMessageW(compare->hwnd(), WM_CLOSE, 0, 0);
    pump(window);
  }
  struct Line {
    const char* what;
    Series& open;
    Series& closed;
  };
  for (Line line : {Line{"damage key", damage_open, damage_closed},
                    Line{"new speed increase", speed_open, speed_closed},
                    Line{"new stamina (floor: damage key, closed)", stamina_open, damage_closed}}) {
    const double open = line.open.median();
    const double closed = line.closed.median();
    std::printf(
        "%-40s open median %7.2f ms fastest %7.2f ms | closed median %7.2f ms "
        "fastest %7.2f ms | ratio of medians %.2f (%d rounds)\n",
        line.what, open, line.open.fastest(), closed, line.closed.fastest(), open / closed, rounds);
  }
  return 0;
}

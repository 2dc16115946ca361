// A player's slider step repaints what it changed and nothing more: the
// controls whose text or value changed, each once, and neither their frames
// nor the window behind them. The labels the window paints itself count as
// drawn where the window's update region covers them when it paints.
// clang-format off
#include <windows.h>  // before every other Windows header
#include <commctrl.h>
// clang-format on

#include <map>
#include <set>
#include <string>

#include "tests/win32/window_fixture.h"
#include "ui/layout/layout.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

// Every time a window of this thread is drawn: each WM_PAINT taken from the
// queue, and each text set on a static control, which wine's statics draw
// at once rather than invalidate. With each WM_PAINT of the main window,
// what it is about to draw: its update region, still whole at that moment.
std::map<HWND, int>* g_drawn = nullptr;
HWND g_main = nullptr;
HRGN g_main_update = nullptr;

bool is_static(HWND hwnd) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return lstrcmpiW(name, L"Static") == 0;
}

LRESULT CALLBACK log_paint(int code, WPARAM remove, LPARAM message) {
  const auto* msg = reinterpret_cast<const MSG*>(message);
  if (code == HC_ACTION && remove == PM_REMOVE && msg->message == WM_PAINT && g_drawn) {
    ++(*g_drawn)[msg->hwnd];
    if (msg->hwnd == g_main) {
      HRGN update = CreateRectRgn(0, 0, 0, 0);
      GetUpdateRgn(g_main, update, FALSE);
      CombineRgn(g_main_update, g_main_update, update, RGN_OR);
      DeleteObject(update);
    }
  }
  return CallNextHookEx(nullptr, code, remove, message);
}

LRESULT CALLBACK log_text(int code, WPARAM sent, LPARAM message) {
  const auto* msg = reinterpret_cast<const CWPSTRUCT*>(message);
  if (code == HC_ACTION && msg->message == WM_SETTEXT && g_drawn && is_static(msg->hwnd)) {
    ++(*g_drawn)[msg->hwnd];
  }
  return CallNextHookEx(nullptr, code, sent, message);
}

struct StepCase {
  const char* name;
  const char* slider;
  WPARAM key;
  bool changes_a_label;  // a painted label among what the step changes
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class RepaintTest : public WindowTest, public ::testing::WithParamInterface<StepCase> {
 protected:
  int position() const {
    return static_cast<int>(SendMessageW(control(GetParam().slider), TBM_GETPOS, 0, 0));
  }
  // Every shown control's text, and each slider's position.
  std::map<std::string, std::wstring> state() const {
    std::map<std::string, std::wstring> now;
    for (const layout::Control& row : layout::kControls) {
      if (!row.visible) continue;
      now[std::string(row.name)] =
          row.kind == layout::Kind::kSlider
              ? std::to_wstring(SendMessageW(control(row.name), TBM_GETPOS, 0, 0))
              : shown(row.name);
    }
    return now;
  }
  // The control a window belongs to: a combo box's edit counts as the box.
  std::string owner(HWND hwnd) const {
    for (HWND at = hwnd; at != nullptr; at = GetParent(at)) {
      for (const layout::Control& row : layout::kControls) {
        if (window->control(row.name) == at) return std::string(row.name);
      }
    }
    return "another window";
  }
};

TEST_P(RepaintTest, ASliderStepRepaintsOnlyWhatItChangedEachOnce) {
  const StepCase& c = GetParam();
  // A first step fills the table, so that the measured one rewrites it.
  focus(c.slider);
  key(c.slider, c.key);
  const int first = position();

  const std::map<std::string, std::wstring> before = state();
  std::map<HWND, int> drawn;
  g_drawn = &drawn;
  g_main = window->hwnd();
  g_main_update = CreateRectRgn(0, 0, 0, 0);
  HHOOK paints = SetWindowsHookExW(WH_GETMESSAGE, log_paint, nullptr, GetCurrentThreadId());
  HHOOK texts = SetWindowsHookExW(WH_CALLWNDPROC, log_text, nullptr, GetCurrentThreadId());
  ASSERT_NE(paints, nullptr);
  ASSERT_NE(texts, nullptr);
  key(c.slider, c.key);
  pump(window.get());
  UnhookWindowsHookEx(texts);
  UnhookWindowsHookEx(paints);
  g_drawn = nullptr;
  ASSERT_NE(first, position()) << "the step moves the slider";

  // What the player sees change: texts, and the slider's place.
  const std::map<std::string, std::wstring> after = state();
  std::set<std::string> changed;
  for (const auto& [name, shown] : after) {
    if (before.at(name) != shown) changed.insert(name);
  }
  ASSERT_LT(changed.size(), 6u) << "a step that changes little";

  // The painted labels that changed, and only they, make up what the window draws.
  HRGN expected = CreateRectRgn(0, 0, 0, 0);
  std::set<std::string> changed_painted;
  for (const std::string& name : changed) {
    const PaintedRow* painted = window->painted(name);
    if (!painted) continue;
    changed_painted.insert(name);
    HRGN one = CreateRectRgnIndirect(&painted->rect);
    CombineRgn(expected, expected, one, RGN_OR);
    DeleteObject(one);
  }
  ASSERT_EQ(!changed_painted.empty(), c.changes_a_label);
  EXPECT_TRUE(EqualRgn(g_main_update, expected))
      << "the window drew more or less than the labels that changed";
  const int window_paints = drawn[window->hwnd()];
  EXPECT_EQ(window_paints, c.changes_a_label ? 1 : 0)
      << "the window drawn " << window_paints << " times";
  drawn.erase(window->hwnd());
  DeleteObject(expected);
  DeleteObject(g_main_update);
  g_main_update = nullptr;
  g_main = nullptr;

  std::set<std::string> repainted = changed_painted;
  for (const auto& [hwnd, times] : drawn) {
    const std::string name = owner(hwnd);
    EXPECT_TRUE(changed.count(name)) << name << " repainted, though the step left it as it was";
    EXPECT_EQ(times, 1) << name << " drawn " << times << " times";
    repainted.insert(name);
  }
  EXPECT_EQ(repainted, changed);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RepaintTest,
    ::testing::Values(StepCase{"TacticsStepUp", "sld_myTAC", VK_RIGHT, false},
                      StepCase{"StrengthStepDown", "sld_myStr", VK_LEFT, false},
                      StepCase{"TacticsPage", "sld_myTAC", VK_NEXT, true},
                      StepCase{"FlatIncreasePage", "sld_myDMGup", VK_NEXT, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaloom::win32::testing

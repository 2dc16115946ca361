// A player's slider step repaints what it changed and nothing more: the
// controls whose text or value changed, each once, and neither their frames
// nor the window behind them.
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
// at once rather than invalidate.
std::map<HWND, int>* g_drawn = nullptr;

bool is_static(HWND hwnd) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return lstrcmpiW(name, L"Static") == 0;
}

LRESULT CALLBACK log_paint(int code, WPARAM remove, LPARAM message) {
  const auto* msg = reinterpret_cast<const MSG*>(message);
  if (code == HC_ACTION && remove == PM_REMOVE && msg->message == WM_PAINT && g_drawn) {
    ++(*g_drawn)[msg->hwnd];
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
    std::map<std::string, std::wstring> shown;
    for (const layout::Control& row : layout::kControls) {
      if (!row.visible) continue;
      HWND hwnd = control(row.name);
      shown[std::string(row.name)] = row.kind == layout::Kind::kSlider
                                         ? std::to_wstring(SendMessageW(hwnd, TBM_GETPOS, 0, 0))
                                         : window_text(hwnd);
    }
    return shown;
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

  std::set<std::string> repainted;
  for (const auto& [hwnd, times] : drawn) {
    const std::string name = owner(hwnd);
    EXPECT_TRUE(changed.count(name)) << name << " repainted, though the step left it as it was";
    EXPECT_EQ(times, 1) << name << " drawn " << times << " times";
    repainted.insert(name);
  }
  EXPECT_EQ(repainted, changed);
}

INSTANTIATE_TEST_SUITE_P(Steps, RepaintTest,
                         ::testing::Values(StepCase{"TacticsStepUp", "sld_myTAC", VK_RIGHT},
                                           StepCase{"StrengthStepDown", "sld_myStr", VK_LEFT},
                                           StepCase{"FlatIncreasePage", "sld_myDMGup", VK_NEXT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaloom::win32::testing

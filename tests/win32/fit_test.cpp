// Every text a native control or a painted label can hold, measured with
// GetTextExtentPoint32W in the font it is drawn with against the width it
// draws in, at 96 and at 144 dpi; the edits' own scrolling and the window's
// own painting agree for their widest texts. Then the faces' smoothing, the
// overlapping controls' stacking and Tab in the layout's order.
// clang-format off
#include <windows.h>  // before every other Windows header
#include <commctrl.h>
// clang-format on

#include "ui/layout/fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/behaviour/assistant.h"
#include "tests/support/held_texts.h"
#include "tests/win32/window_fixture.h"
#include "ui/win32/fit.h"
#include "ui/win32/fonts.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

struct FitCase {
  const layout::Control* control;
  int dpi;
};
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.control->name << " at " << c.dpi;
}

std::vector<FitCase> fit_cases() {
  std::vector<FitCase> cases;
  for (int dpi : {96, 144}) {
    for (const layout::Control& c : layout::kControls) {
      if (!test::held_texts(c).empty()) cases.push_back({&c, dpi});
    }
  }
  return cases;
}

HFONT font_of(HWND hwnd) {
  return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
}

int height_of(HFONT font) {
  LOGFONTW logfont{};
  GetObjectW(font, sizeof logfont, &logfont);
  return std::abs(logfont.lfHeight);
}

// The control that draws a combo box's text.
HWND drawn_by(HWND hwnd, const layout::Control& c) {
  if (c.kind != layout::Kind::kCombo) return hwnd;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(hwnd, &info);
  return info.hwndItem;
}

// The edit shows text whole: its first character at the left margin (none
// scrolled out of sight) and its last ending inside the right margin.
void expect_whole_in_edit(HWND edit, const std::wstring& text) {
  ASSERT_EQ(window_text(edit), text);
  RECT client;
  GetClientRect(edit, &client);
  const DWORD margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
  const int first = static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)));
  EXPECT_GE(first, static_cast<int>(LOWORD(margins))) << "the first character scrolled away";
  const LRESULT last = SendMessageW(edit, EM_POSFROMCHAR, text.size() - 1, 0);
  const int end = static_cast<short>(LOWORD(last)) +
                  text_width(edit, font_of(edit), text.substr(text.size() - 1));
  EXPECT_LE(end, client.right - static_cast<int>(HIWORD(margins))) << "the end cut";
}

// The font a control's text is drawn in now: its window's, or its painted row's.
HFONT shown_font(const MainWindow& window, std::string_view name) {
  if (const PaintedRow* painted = window.painted(name)) return painted->font;
  return font_of(window.control(name));
}

class FitTest : public WindowTest, public ::testing::WithParamInterface<FitCase> {
 protected:
  // Every text c can hold, in the font fit gives it and measured by width:
  // those that come out wider than drawable or below the floor, and the
  // texts ordered tightest first.
  struct Measured {
    std::vector<std::string> cut;
    std::vector<std::wstring> tightest;
  };
  template <class Fit, class Width>
  Measured measure_held_texts(const layout::Control& c, int drawable, Fit fit, Width width) const {
    const int floor_height =
        static_cast<int>(std::lround(layout::kFloorPoints * GetParam().dpi / 72.0));
    Measured measured;
    std::vector<std::pair<double, std::wstring>> tightness;
    for (const std::string& utf8 : test::held_texts(c)) {
      const std::wstring text = widen(utf8);
      HFONT font = fit(text);
      const int drawn = width(font, text);
      if (drawn > drawable || height_of(font) < floor_height) {
        measured.cut.push_back('"' + utf8 + "\" " + std::to_string(drawn) + " px");
      }
      tightness.emplace_back(static_cast<double>(drawn) / height_of(font), text);
    }
    std::sort(tightness.begin(), tightness.end(),
              [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [ratio, text] : tightness) measured.tightest.push_back(std::move(text));
    return measured;
  }

  // A label the window paints: the same proof against the rectangle it is
  // painted in, and the window itself draws the widest texts in the fitted font.
  void expect_painted_texts_whole(const layout::Control& c, const PaintedRow& painted) {
    HFONT own = painted.font;
    EXPECT_EQ(height_of(own), -font_height(layout::font_spec(c.font).points, GetParam().dpi))
        << "the window opens with the row's own font";
    HDC dc = GetDC(window->hwnd());
    const int drawable = drawable_width(painted.text_rect, c, own);
    EXPECT_EQ(fitting_font(dc, drawable, c, widen(c.text), own), own) << "\"" << c.text << "\"";
    const Measured measured = measure_held_texts(
        c, drawable,
        [&](const std::wstring& text) { return fitting_font(dc, drawable, c, text, own); },
        [&](HFONT font, const std::wstring& text) { return text_width(dc, font, text); });
    const std::vector<std::string>& cut = measured.cut;
    EXPECT_TRUE(cut.empty()) << cut.size() << " texts cut in " << drawable << " px, first "
                             << cut.front() << ", last " << cut.back();
    session::View& view = *window;
    for (std::size_t i = 0; i < measured.tightest.size() && i < 3; ++i) {
      const std::string text = narrow(measured.tightest[i]);
      SCOPED_TRACE(text);
      view.show_text(c, text);
      pump(window.get());
      const PaintedRow& now = *window->painted(c.name);
      EXPECT_EQ(now.text, widen(text));
      EXPECT_LE(text_width(dc, now.font, now.text), drawable);
    }
    ReleaseDC(window->hwnd(), dc);
  }

  void SetUp() override {
    WindowTest::SetUp();
    if (GetParam().dpi == 96) return;
    RECT suggested;
    GetWindowRect(window->hwnd(), &suggested);
    SendMessageW(window->hwnd(), WM_DPICHANGED, MAKEWPARAM(GetParam().dpi, GetParam().dpi),
                 reinterpret_cast<LPARAM>(&suggested));
  }
};

TEST_P(FitTest, EveryTextTheControlCanHoldIsDrawnWhole) {
  const layout::Control& c = *GetParam().control;
  if (const PaintedRow* painted = window->painted(c.name)) {
    expect_painted_texts_whole(c, *painted);
    return;
  }
  HWND hwnd = control(c.name);
  HFONT own = font_of(hwnd);
  const int drawable = drawable_width(hwnd, c, own);
  // The window opens with its own fonts, and its first texts fit them.
  EXPECT_EQ(fitting_font(hwnd, c, widen(c.text), own), own) << "\"" << c.text << "\"";
  const Measured measured = measure_held_texts(
      c, drawable, [&](const std::wstring& text) { return fitting_font(hwnd, c, text, own); },
      [&](HFONT font, const std::wstring& text) { return text_width(hwnd, font, text); });
  const std::vector<std::string>& cut = measured.cut;
  EXPECT_TRUE(cut.empty()) << cut.size() << " texts cut in " << drawable << " px, first "
                           << cut.front() << ", last " << cut.back();
  // An edit scrolls a text it cannot hold: written by the program through
  // the session's way, the widest texts start at their first character and
  // end inside the margins.
  HWND edit = drawn_by(hwnd, c);
  session::View& view = *window;
  for (std::size_t i = 0; i < measured.tightest.size() && i < 3; ++i) {
    const std::wstring& text = measured.tightest[i];
    SCOPED_TRACE(narrow(text));
    view.show_text(c, narrow(text));
    pump(window.get());
    expect_whole_in_edit(edit, text);
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, FitTest, ::testing::ValuesIn(fit_cases()), [](const auto& info) {
  std::string name(info.param.control->name);
  std::erase_if(name, [](char ch) { return ch == '(' || ch == ')'; });
  return name + "_at_" + std::to_string(info.param.dpi);
});

// The font steps down for the one text that needs it and back up for the next.
TEST_F(WindowTest, AFontStepsDownForAWideTextAndBackUpForTheNext) {
  const layout::Control& box = *layout::find_control("txt_myStr");
  HWND hwnd = control(box.name);
  HFONT own = font_of(hwnd);
  show_text(hwnd, box, L"-9999", own);
  EXPECT_LT(height_of(font_of(hwnd)), height_of(own)) << box.name;
  show_text(hwnd, box, L"46", own);
  EXPECT_EQ(font_of(hwnd), own) << box.name;

  // A painted label, told by the session's way.
  const layout::Control& label = *layout::find_control("lbl_myWepSPD2");
  session::View& view = *window;
  own = window->painted(label.name)->font;
  view.show_text(label, "-9999");
  EXPECT_LT(height_of(window->painted(label.name)->font), height_of(own)) << label.name;
  view.show_text(label, "46");
  EXPECT_EQ(window->painted(label.name)->font, own) << label.name;
}

// Through the window: "data get" can write -32768 into the strength box;
// typing a short value there brings the box's own font back.
TEST_F(WindowTest, TheWindowFitsWhatTheCoreWritesAndWhatThePlayerTypes) {
  // An attribute reply whose low half has only its top bit set, with an odd
  // high half, reads as -32768.
  open(std::make_unique<test::ScriptedAssistant>(
      std::vector<std::optional<std::int32_t>>{0x18000, 75, 75, 0, 0, 0},
      std::make_shared<int>(0)));
  HFONT own = font_of(control("txt_myStr"));
  select_all("txt_myDMGup");
  type("txt_myDMGup", L"3e4");
  EXPECT_EQ(shown("txt_myTotalDMG"), L"30100");
  HWND total = control("txt_myTotalDMG");
  EXPECT_LE(text_width(total, font_of(total), L"30100"),
            drawable_width(total, *layout::find_control("txt_myTotalDMG"), font_of(total)));
  select_all("txt_myDMGup");
  type("txt_myDMGup", L"0");
  EXPECT_EQ(shown("txt_myTotalDMG"), L"100");
  SendMessageW(control("Command1"), BM_CLICK, 0, 0);
  pump(window.get());
  EXPECT_EQ(shown("txt_myStr"), L"-32768");
  EXPECT_LT(height_of(font_of(control("txt_myStr"))), height_of(own));
  select_all("txt_myStr");
  type("txt_myStr", L"5");
  EXPECT_EQ(font_of(control("txt_myStr")), own);
}

// The speed box holds two typed characters at its own size and a third only
// smaller: the font of its edit follows the typing, both ways.
TEST_F(WindowTest, TypingIntoTheSpeedBoxRefitsItsFont) {
  HWND edit = drawn_by(control("Combo1"), *layout::find_control("Combo1"));
  HFONT own = font_of(control("Combo1"));
  select_all("Combo1");
  type("Combo1", L"-98");
  EXPECT_LT(height_of(font_of(edit)), height_of(own));
  type("Combo1", L"\b");
  EXPECT_EQ(shown("Combo1"), L"-9");
  EXPECT_EQ(font_of(edit), own);
}

// The system combo boxes at both DPIs: inside each one's edit, a text the
// player picks or types is shown from its first character, as a text the
// program writes is (FitTest).
class ComboEditTest : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (GetParam() == 96) return;
    RECT suggested;
    GetWindowRect(window->hwnd(), &suggested);
    SendMessageW(window->hwnd(), WM_DPICHANGED, MAKEWPARAM(GetParam(), GetParam()),
                 reinterpret_cast<LPARAM>(&suggested));
  }
};

TEST_P(ComboEditTest, EveryPickedEntryIsShownFromItsFirstCharacter) {
  for (const layout::Control& c : layout::kControls) {
    if (c.kind != layout::Kind::kCombo) continue;
    SCOPED_TRACE(std::string(c.name));
    HWND box = control(c.name);
    focus(c.name);
    // Down on the closed box picks each entry in turn, as the player does.
    for (std::string_view entry : layout::list_entries(c)) {
      key(c.name, VK_DOWN);
      SCOPED_TRACE(std::string(entry));
      expect_whole_in_edit(text_part(box), widen(entry));
    }
  }
}

TEST_P(ComboEditTest, TypedTextsAreShownFromTheirFirstCharacter) {
  struct Typed {
    const char* box;
    std::wstring text;
  };
  const Typed cases[] = {{"Combo1", L"-97"},
                         {"Combo1", L"100"},
                         {"Combo1", L"999"},
                         {"Combo1", L"7.5"},
                         {"Combo1", L"-3e"},
                         {"Combo1", L"-.5"},
                         {"cmb_myWepon3", L"large battle axe"},
                         {"cmb_myWepon8", L"repeating crossbow"},
                         {"cmb_myWepon4", L"１２０"}};
  for (const Typed& t : cases) {
    SCOPED_TRACE(t.box + (" " + narrow(t.text)));
    HWND edit = text_part(control(t.box));
    focus(t.box);
    select_all(t.box);
    for (std::size_t n = 1; n <= t.text.size(); ++n) {
      type(t.box, t.text.substr(n - 1, 1));
      expect_whole_in_edit(edit, t.text.substr(0, n));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, ComboEditTest, ::testing::Values(96, 144),
                         [](const auto& info) { return "at_" + std::to_string(info.param); });

// Glyphs drawn in a face's font: how many pixels lie between ink and paper.
int half_tones(HWND hwnd, HFONT font) {
  HDC screen = GetDC(hwnd);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 60);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HGDIOBJ old_font = SelectObject(dc, font);
  RECT all{0, 0, 200, 60};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 4, 4, L"MW180", 5);
  int count = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const COLORREF p = GetPixel(dc, x, y);
      const int grey = (GetRValue(p) + GetGValue(p) + GetBValue(p)) / 3;
      if (grey > 40 && grey < 215) ++count;
    }
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(hwnd, screen);
  return count;
}

// Unsmoothed, a face draws only ink and paper; smoothed, its edges are grey.
// The IPA faces' own table allows grey only from 17 pixels on (and up to 8),
// which wine obeys: at 96 dpi the large faces, at 144 dpi every face.
TEST_F(WindowTest, TheGothicFacesAreDrawnSmoothed) {
  for (const char* name : {"lbl_myWepMinDMG2", "txt_myTotalDMG"}) {
    EXPECT_GT(half_tones(window->hwnd(), shown_font(*window, name)), 20) << name << " at 96 dpi";
  }
  RECT suggested;
  GetWindowRect(window->hwnd(), &suggested);
  SendMessageW(window->hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  for (const char* name : {"lbl_myWepMinDMG2", "txt_myTotalDMG", "txt_myStr", "lbl_myWepSpm1",
                           "lbl_myWepName", "Label1", "lbl_myWepMinDMG"}) {
    EXPECT_GT(half_tones(window->hwnd(), shown_font(*window, name)), 20) << name << " at 144 dpi";
  }
}

int z_position(HWND hwnd) {
  int position = 0;
  for (HWND above = GetWindow(hwnd, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    ++position;
  }
  return position;
}

// As in the Qt window: where two controls overlap, the one the layout's
// drawing order puts higher is drawn over the other, as a window above it or
// as a painted row drawn after it (each weapon box over the one above it).
TEST_F(WindowTest, OverlappingControlsAreStackedInTheLayoutsDrawingOrder) {
  const auto& order = layout::drawing_order();
  int windows = 0;
  int painted = 0;
  for (auto lower = order.begin(); lower != order.end(); ++lower) {
    for (auto upper = lower + 1; upper != order.end(); ++upper) {
      if (!(*upper)->visible || !(*lower)->visible ||
          !layout::overlap(layout::client_rect(**upper), layout::client_rect(**lower))) {
        continue;
      }
      const std::string pair = std::string((*upper)->name) + " over " + std::string((*lower)->name);
      const PaintedRow* upper_row = window->painted((*upper)->name);
      const PaintedRow* lower_row = window->painted((*lower)->name);
      if (upper_row && lower_row) {
        ++painted;
        EXPECT_GT(upper_row, lower_row) << pair << ": painted later";
      } else if (!upper_row && !lower_row) {
        ++windows;
        EXPECT_LT(z_position(control((*upper)->name)), z_position(control((*lower)->name))) << pair;
      }
      // A painted row lies beneath every window: the window's paint never covers a child.
    }
  }
  EXPECT_GE(windows, 7) << "the weapon boxes' overlaps at least";
  EXPECT_GE(painted, 20);
}

// Tab and Shift+Tab go through the layout's tab order, whatever the z-order.
TEST_F(WindowTest, TabAndShiftTabFollowTheLayoutsTabOrder) {
  const std::size_t count = layout::kTabOrder.size();
  auto press_tab = [&](bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, 0xC0000001);
    pump(window.get());
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  };
  auto has_focus = [](HWND hwnd) {
    HWND focus = GetFocus();
    return focus && (focus == hwnd || IsChild(hwnd, focus));
  };
  focus(layout::kTabOrder.front());
  for (std::size_t i = 1; i <= count; ++i) {
    press_tab(false);
    EXPECT_TRUE(has_focus(control(layout::kTabOrder[i % count]))) << layout::kTabOrder[i % count];
  }
  for (std::size_t i = count; i-- > 0;) {
    press_tab(true);
    EXPECT_TRUE(has_focus(control(layout::kTabOrder[i])))
        << "Shift+Tab to " << layout::kTabOrder[i];
  }
}

}  // namespace
}  // namespace tessaloom::win32::testing

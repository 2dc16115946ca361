// The comparison window's every cell and header drawn whole, measured with
// GetTextExtentPoint32W in the list's font against its column, for inputs
// that give its widest texts, at 96, 144 and 192 dpi.
// clang-format off
#include <windows.h>  // before every other Windows header
#include <commctrl.h>
// clang-format on

#include <string>
#include <string_view>

#include "tests/win32/pixels.h"
#include "tests/win32/window_fixture.h"
#include "ui/session/session.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

// Opens the comparison window through the main window's menu command, rescales it to the dpi given
// as the test parameter, and checks its sizes, pixels and keys from outside. Each test starts with
// open_comparison, since comparison_window() has nothing to point to before that. Inputs are typed
// into the main window, and the results are read back from the comparison's own controls after a
// pump, which lets posted messages and repaints take effect first.
class CompareFit : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void open_comparison() {
    for (std::size_t i = 0; i < session::kMenu.size(); ++i) {
      if (session::kMenu[i].command != session::Command::kCompare) continue;
      // The command identifier is the entry's index in kMenu added to kMenuCommandBase. Being
      // posted, it is handled only once the pump below runs.
      PostMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kMenuCommandBase + i, 0), 0);
    }
    pump(window.get());
    ASSERT_NE(window->comparison_window(), nullptr);
    const int dpi = GetParam();
    if (dpi != 96) {
      HWND compare = window->comparison_window()->hwnd();
      RECT at;
      GetWindowRect(compare, &at);
      // No monitor changes its dpi here; the message alone makes the window rescale. The rectangle
      // handed over as the suggested one is the present one, not one scaled to the new dpi.
      SendMessageW(compare, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&at));
      pump(window.get());
    }
  }

  void expect_every_text_whole(const char* inputs) {
    pump(window.get());
    HWND list = window->comparison_window()->list();
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    HDC dc = GetDC(list);
    // A fresh device context holds the system font, so without this the widths would be those of
    // another face. The headers are measured in the list's font too.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    // The list view's own margins around a subitem's text.
    const int margin = MulDiv(12, GetParam(), 96);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < session::kCompareColumnCount; ++c) {
      const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0));
      wchar_t text[256] = {};
      HDITEMW item{};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = 256;
      SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
      SIZE size{};
      GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
      // The margin scales with the dpi: 12 px becomes 18 at 144, so a text 80 px wide needs a
      // column of at least 98.
      EXPECT_LE(size.cx + margin, width) << inputs << ": header " << narrow(text);
      for (int r = 0; r < rows; ++r) {
        LVITEMW cell{};
        cell.iSubItem = c;
        cell.pszText = text;
        cell.cchTextMax = 256;
        // The row travels in wParam and the column in iSubItem. The buffer and size are reused, so
        // each text must be measured before the next is fetched.
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r),
                     reinterpret_cast<LPARAM>(&cell));
        GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
        EXPECT_LE(size.cx + margin, width) << inputs << ": \"" << narrow(text) << "\"";
      }
    }
    // The font belongs to the list, so it is only deselected, never deleted.
    SelectObject(dc, old);
    ReleaseDC(list, dc);
  }
};

TEST_P(CompareFit, EveryCellAndHeaderIsWholeForTheWidestTexts) {
  open_comparison();
  expect_every_text_whole("first state");
  for (const char* box : {"txt_myStr", "txt_myTAC", "txt_myANA", "txt_myLBJ"}) {
    select_all(box);
    type(box, L"999");
  }
  select_all("txt_myDMGup");
  // The box takes exponent notation, so three characters stand for 1000.
  type("txt_myDMGup", L"1e3");
  expect_every_text_whole("large damages");
  // The inputs add up: the 999s and the 1e3 are still in place when the slow speeds are measured.
  focus("Combo1");
  select_all("Combo1");
  type("Combo1", L"-95");
  focus("txt_myStr");
  expect_every_text_whole("slowest speeds");
}

TEST_P(CompareFit, TheStaminaArrowsAreAsWideAsThisDpisAndBesideTheirBox) {
  open_comparison();
  const CompareWindow& compare = *window->comparison_window();
  RECT arrows;
  RECT box;
  GetWindowRect(compare.arrows(), &arrows);
  GetWindowRect(compare.stamina_box(), &box);
  EXPECT_EQ(arrows.right - arrows.left,
            GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(GetParam())));
  // Both rectangles are in screen coordinates and a right edge is exclusive, so equality means
  // touching with neither gap nor overlap.
  EXPECT_EQ(arrows.left, box.right) << "at the box's right edge";
  EXPECT_EQ(arrows.bottom - arrows.top, box.bottom - box.top);
}

TEST_P(CompareFit, AtItsLeastSizeThePlotHoldsEveryLabelUncrowded) {
  open_comparison();
  const CompareWindow& compare = *window->comparison_window();
  // Dragged as small as the frame lets it be.
  SetWindowPos(compare.hwnd(), nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
  MINMAXINFO least{};
  // Asks the window itself for its least size, which is then set outright, so the result does not
  // depend on how the request for 10 by 10 was treated.
  SendMessageW(compare.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&least));
  SetWindowPos(compare.hwnd(), nullptr, 0, 0, least.ptMinTrackSize.x, least.ptMinTrackSize.y,
               SWP_NOMOVE | SWP_NOZORDER);
  pump(window.get());
  RECT plot;
  GetClientRect(compare.plot_window(), &plot);
  HDC dc = GetDC(compare.plot_window());
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(compare.list(), WM_GETFONT, 0, 0)));
  // The scale is 1, 1.5 or 2 for the three dpis. The callback measures through dc, so the list's
  // font must stay selected until this returns.
  const session::TextSize needed =
      session::least_plot_size(GetParam() / 96.0, [dc](std::string_view text) {
        const std::wstring wide = widen(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return session::TextSize{static_cast<double>(size.cx), static_cast<double>(size.cy)};
      });
  SelectObject(dc, old);
  ReleaseDC(compare.plot_window(), dc);
  // Where the screen is smaller than that (1280 × 1024 at 192 dpi is 640 ×
  // 512 at 96), the least size is the screen's.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame;
  GetWindowRect(compare.hwnd(), &frame);
  // A frame narrower than the work area was not held back by the screen, so the plot must have its
  // full width. Height is judged separately, as one may be capped without the other.
  if (frame.right - frame.left < work.right - work.left) {
    EXPECT_GE(plot.right, needed.width);
  }
  if (frame.bottom - frame.top < work.bottom - work.top) {
    EXPECT_GE(plot.bottom, needed.height);
  }
  EXPECT_LE(frame.right - frame.left, work.right - work.left);
  EXPECT_LE(frame.bottom - frame.top, work.bottom - work.top);
}

TEST_P(CompareFit, ThePlotIsDrawnOnTheWindowsBackgroundWithItsWords) {
  open_comparison();
  const auto expect_drawn = [&](const char* state) {
    pump(window.get());
    HWND plot = window->comparison_window()->plot_window();
    UpdateWindow(plot);
    const Pixels drawn = Pixels::printed(plot);
    RECT all;
    GetClientRect(plot, &all);
    const int area = all.right * all.bottom;
    // count_other_than counts the pixels that differ, so subtracting from the area leaves those of
    // exactly this colour: of 60000 pixels with 12000 others, 48000 are background, above the
    // 30000 needed.
    const int background = area - drawn.count_other_than(all, GetSysColor(COLOR_WINDOW));
    EXPECT_GT(background, area / 2) << state << ": mostly the window's own background";
    EXPECT_GT(area - drawn.count_other_than(all, GetSysColor(COLOR_WINDOWTEXT)), 0)
        << state << ": labels, or the hint of an empty plot";
  };
  expect_drawn("first state");
  // The slowest swing there is (181.5 s at the least stamina), and a row selected.
  focus("Combo1");
  select_all("Combo1");
  type("Combo1", L"-97");
  focus("txt_myStr");
  LVITEMW state{};
  state.stateMask = state.state = LVIS_SELECTED;
  // Rows count from zero, so this selects the sixth. The mask limits the change to the selected
  // bit.
  SendMessageW(window->comparison_window()->list(), LVM_SETITEMSTATE, 5,
               reinterpret_cast<LPARAM>(&state));
  expect_drawn("a speed of 1, the katana selected");
}

TEST_P(CompareFit, EscapeClosesAnOpenFilterListBeforeTheWindow) {
  open_comparison();
  HWND groups = window->comparison_window()->control("cmp_group");
  SetFocus(groups);
  SendMessageW(groups, CB_SHOWDROPDOWN, TRUE, 0);
  pump(window.get());
  // Without an open list the first Escape would prove nothing about which of the two closes first.
  ASSERT_TRUE(SendMessageW(groups, CB_GETDROPPEDSTATE, 0, 0));
  const auto escape = [&] {
    // Posted rather than sent, so the key passes through the message loop. Focus is looked up at
    // each press, because the first one may move it.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    pump(window.get());
  };
  escape();
  // Stops here if the window is gone, as groups would then be a dead handle for the query below.
  ASSERT_NE(window->comparison_window(), nullptr) << "the list closed, the window stays";
  EXPECT_FALSE(SendMessageW(groups, CB_GETDROPPEDSTATE, 0, 0));
  escape();
  EXPECT_EQ(window->comparison_window(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dpi, CompareFit, ::testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace tessaloom::win32::testing

// What only the Win32 window has: its native controls' settings and places at
// each DPI, its drawing order and colours, and the pairing of a combo box's
// two pick notifications. How the window behaves for the player is in the
// shared behaviour suite.
// clang-format off
#include <windows.h>  // before every other Windows header
#include <commctrl.h>
#include <oleacc.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/win32/pixels.h"
#include "tests/win32/window_fixture.h"
#include "ui/layout/layout.h"
#include "ui/session/stale.h"
#include "ui/session/summary.h"
#include "ui/win32/fonts.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

bool has_focus(HWND control) {
  HWND focus = GetFocus();
  return focus && (focus == control || IsChild(control, focus));
}

bool is_label_or_frame(const layout::Control& row) {
  return row.kind == layout::Kind::kLabel || row.kind == layout::Kind::kFrame;
}

// A row's rectangle in the client area: its window's, or the one it is painted in.
RECT place_of(const MainWindow& window, const layout::Control& row) {
  if (const PaintedRow* painted = window.painted(row.name)) return painted->rect;
  RECT box{};
  GetWindowRect(window.control(row.name), &box);
  MapWindowPoints(nullptr, window.hwnd(), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

TEST_F(WindowTest, EveryControlShowsItsInitialTextAndNothingWasComputed) {
  for (const layout::Control& row : layout::kControls) {
    SCOPED_TRACE(std::string(row.name));
    // The shown labels and frames are painted by the window, with no window of their own.
    const PaintedRow* painted = window->painted(row.name);
    EXPECT_EQ(painted != nullptr, row.visible && is_label_or_frame(row));
    if (painted) {
      EXPECT_EQ(window->control(row.name), nullptr);
      EXPECT_EQ(painted->text, widen(row.text));
      continue;
    }
    HWND hwnd = control(row.name);
    EXPECT_EQ(window_text(hwnd), widen(row.text));
    EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, row.visible);
    const std::vector<std::string_view> entries = layout::list_entries(row);
    if (row.kind == layout::Kind::kCombo) {
      ASSERT_EQ(SendMessageW(hwnd, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(entries.size()));
      for (std::size_t i = 0; i < entries.size(); ++i) {
        wchar_t entry[64] = {};
        SendMessageW(hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
        EXPECT_EQ(std::wstring(entry), widen(entries[i])) << i;
      }
    }
    if (row.kind == layout::Kind::kSlider) {
      const SliderInfo& info = info_of(*row.slider);
      EXPECT_EQ(SendMessageW(hwnd, TBM_GETRANGEMIN, 0, 0), info.minimum);
      EXPECT_EQ(SendMessageW(hwnd, TBM_GETRANGEMAX, 0, 0), info.maximum);
      EXPECT_EQ(SendMessageW(hwnd, TBM_GETPOS, 0, 0), info.initial);
      EXPECT_EQ(SendMessageW(hwnd, TBM_GETPAGESIZE, 0, 0), info.large_step);
      EXPECT_EQ(SendMessageW(hwnd, TBM_GETLINESIZE, 0, 0), info.small_step);
    }
  }
  EXPECT_EQ(calculator().recalc_runs(), 0u);
  EXPECT_TRUE(has_focus(control(layout::kTabOrder.front())));
}

// Every control a player works with is the system's own: the window's child
// windows, each of its row's system class, and nothing else.
TEST_F(WindowTest, EveryChildWindowIsOfItsSystemClass) {
  auto class_for = [](layout::Kind kind) -> std::wstring {
    switch (kind) {
      case layout::Kind::kTextBox:
        return L"Edit";
      case layout::Kind::kCombo:
        return L"ComboBox";
      case layout::Kind::kSlider:
        return TRACKBAR_CLASSW;
      case layout::Kind::kButton:
        return L"Button";
      case layout::Kind::kList:
        return L"ListBox";
      case layout::Kind::kLabel:
      case layout::Kind::kFrame:
        break;
    }
    return L"";
  };
  std::multiset<std::wstring> want;
  for (const layout::Control& row : layout::kControls) {
    if (const std::wstring name = class_for(row.kind); !name.empty()) want.insert(name);
  }
  std::multiset<std::wstring> children;
  for (HWND child = GetWindow(window->hwnd(), GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    children.insert(name);
  }
  EXPECT_EQ(children, want);
  EXPECT_EQ(children.count(L"ComboBox"), 9u);
  // Inside each combo box, the system's edit.
  for (const layout::Control& row : layout::kControls) {
    if (row.kind != layout::Kind::kCombo) continue;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(control(row.name), &info)) << row.name;
    wchar_t name[64] = {};
    GetClassNameW(info.hwndItem, name, 64);
    EXPECT_EQ(std::wstring(name), L"Edit") << row.name;
  }
}

// A screen reader asks the window's client area for its accessible object:
// the system's, with the controls as its children, described by the results
// the painted labels show, as they are at the moment it asks.
TEST_F(WindowTest, TheClientAreasAccessibleDescriptionIsTheResultsSummary) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  auto description = [&] {
    IAccessible* client = nullptr;
    EXPECT_EQ(AccessibleObjectFromWindow(window->hwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&client)),
              S_OK);
    if (!client) return std::string();
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    EXPECT_EQ(client->get_accDescription(self, &text), S_OK);
    LONG children = 0;
    EXPECT_EQ(client->get_accChildCount(&children), S_OK);
    EXPECT_GE(children, 25) << "the controls are its children";
    const std::string described = text ? narrow(text) : "";
    SysFreeString(text);
    client->Release();
    return described;
  };
  EXPECT_EQ(description(), session::results_summary(calculator()));
  select_all("txt_myTAC");
  type("txt_myTAC", L"100");
  const std::string after = description();
  EXPECT_EQ(after, session::results_summary(calculator()));
  EXPECT_NE(after.find("TAC 100"), std::string::npos) << after;
  CoUninitialize();
}

// Xvfb reports 96 dpi: 15 twips to a pixel, each edge to the nearest pixel.
int px(int twips) {
  return static_cast<int>(std::lround(twips / 15.0));
}

TEST_F(WindowTest, TheClientAreaAndEveryControlSitAtTheirTwipsAt96Dpi) {
  RECT client;
  GetClientRect(window->hwnd(), &client);
  EXPECT_EQ(client.right, 444);
  EXPECT_EQ(client.bottom, 218);
  for (const layout::Control& row : layout::kControls) {
    SCOPED_TRACE(std::string(row.name));
    const RECT box = place_of(*window, row);
    const layout::Rect t = layout::client_rect(row);
    EXPECT_EQ(box.left, px(t.left));
    EXPECT_EQ(box.top, px(t.top));
    EXPECT_EQ(box.right, px(t.left + t.width));
    // A closed combo box is as high as its font makes it.
    if (row.kind != layout::Kind::kCombo) {
      EXPECT_EQ(box.bottom, px(t.top + t.height));
    }
  }
}

// The boxes keep the height they are made with instead of one trimmed to whole
// entries, which spares wine a resize of each list window; so the height must
// hold every entry, or the last ones would hide behind a scroll bar.
TEST_F(WindowTest, EveryDroppedListShowsAllItsEntries) {
  for (const layout::Control& row : layout::kControls) {
    if (row.kind != layout::Kind::kCombo) continue;
    SCOPED_TRACE(std::string(row.name));
    HWND combo = control(row.name);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    RECT list;
    GetClientRect(info.hwndList, &list);
    const LRESULT entries = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    const LRESULT entry_height = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    EXPECT_GE(list.bottom, entries * entry_height);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    pump(window.get());
  }
  EXPECT_EQ(calculator().recalc_runs(), 0u);  // opening and closing a list picks nothing
}

TEST_F(WindowTest, MovingToAMonitorOfAnotherDpiLaysTheWindowOutAgain) {
  RECT suggested;
  GetWindowRect(window->hwnd(), &suggested);
  SendMessageW(window->hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  // Everything is drawn again at the new size, the child windows too.
  for (const layout::Control& row : layout::kControls) {
    if (HWND child = row.visible ? window->control(row.name) : nullptr) {
      EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE)) << row.name << " not drawn again";
    }
  }
  RECT client;
  GetClientRect(window->hwnd(), &client);
  EXPECT_EQ(client.right, 666);  // 6660 twips at 10 twips a pixel
  EXPECT_EQ(client.bottom, 327);
  const RECT box = place_of(*window, *layout::find_control("lbl_myWepName"));
  EXPECT_EQ(box.left, 468);  // (4560 + 120) twips
  EXPECT_EQ(box.right - box.left, 170);
  // A box and a painted label alike take the new DPI's fonts.
  for (HFONT shown : {reinterpret_cast<HFONT>(SendMessageW(control("txt_myStr"), WM_GETFONT, 0, 0)),
                      window->painted("lbl(0)")->font}) {
    LOGFONTW font{};
    GetObjectW(shown, sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -18);  // 9 points at 144 dpi
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
  }
}

// The label is painted by the window, which leaves out its children: on the
// screen, where the two overlap, the button's pixels show, not the label's.
TEST_F(WindowTest, TheButtonIsDrawnOverTheLabelItCovers) {
  EXPECT_NE(GetWindowLongW(window->hwnd(), GWL_STYLE) & WS_CLIPCHILDREN, 0);
  const RECT label = window->painted("Label4")->rect;
  const RECT button = place_of(*window, *layout::find_control("Command1"));
  RECT both;
  ASSERT_TRUE(IntersectRect(&both, &label, &button));
  UpdateWindow(window->hwnd());
  const Pixels screen = Pixels::on_screen(window->hwnd());
  HDC dc = GetDC(control("Command1"));
  for (int y = both.top; y < both.bottom; ++y) {
    for (int x = both.left; x < both.right; ++x) {
      ASSERT_EQ(screen.at(x, y), GetPixel(dc, x - button.left, y - button.top)) << x << "," << y;
    }
  }
  ReleaseDC(control("Command1"), dc);
}

TEST_F(WindowTest, AKeyPickOnAClosedWeaponBoxChoosesAndResetsTheOtherBoxes) {
  focus("cmb_myWepon3");
  key("cmb_myWepon3", VK_DOWN);
  reference.choose_weapon(3, 0);
  expect_window_shows_reference();

  focus("cmb_myWepon6");
  key("cmb_myWepon6", VK_DOWN);
  key("cmb_myWepon6", VK_DOWN);
  reference.choose_weapon(6, 0);
  reference.choose_weapon(6, 1);
  expect_window_shows_reference();

  // The reset caption left no entry chosen, so the first entry is a pick again.
  focus("cmb_myWepon3");
  key("cmb_myWepon3", VK_DOWN);
  reference.choose_weapon(3, 0);
  expect_window_shows_reference();
}

struct Notified {
  int entry;  // the list position the box has chosen when it notifies
  WORD code;
};

struct PickCase {
  const char* name;
  std::vector<Notified> sent;
  std::vector<int> chosen;  // the picks the core must receive
};

void PrintTo(const PickCase& c, std::ostream* out) {
  *out << c.name;
}

class PickTest : public WindowTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, EachEntryReachedIsChosenOnce) {
  HWND box = control("cmb_myWepon8");
  const WPARAM id = static_cast<WPARAM>(GetDlgCtrlID(box));
  focus("cmb_myWepon8");
  for (const Notified& n : GetParam().sent) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(n.entry), 0);
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, n.code), reinterpret_cast<LPARAM>(box));
  }
  pump(window.get());
  for (int entry : GetParam().chosen) reference.choose_weapon(8, entry);
  expect_window_shows_reference();
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, PickTest,
    ::testing::Values(
        PickCase{"KeyOnTheClosedBox", {{3, CBN_SELENDOK}, {3, CBN_SELCHANGE}}, {3}},
        PickCase{"ClickInTheOpenList", {{3, CBN_SELCHANGE}, {3, CBN_SELENDOK}}, {3}},
        PickCase{"ArrowsInTheOpenListThenReturn",
                 {{1, CBN_SELCHANGE}, {2, CBN_SELCHANGE}, {2, CBN_SELENDOK}},
                 {1, 2}},
        PickCase{"TwoKeyPicksInARow",
                 {{0, CBN_SELENDOK}, {0, CBN_SELCHANGE}, {1, CBN_SELENDOK}, {1, CBN_SELCHANGE}},
                 {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The background a control would be painted with, as its parent answers.
COLORREF background_of(HWND window, HWND part, UINT message) {
  HDC dc = GetDC(part);
  SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(part));
  const COLORREF colour = GetBkColor(dc);
  ReleaseDC(part, dc);
  return colour;
}

TEST_F(WindowTest, AFailureMarksItsControlUntilAnEventEndsCleanly) {
  select_all("txt_myStr");
  type("txt_myStr", L"1e5");  // 100000 is no 16-bit number
  ASSERT_TRUE(calculator().failure());
  EXPECT_EQ(window->marked_control(), control("txt_myStr"));
  EXPECT_EQ(window->marked_reason(), widen(session::failure_mark(calculator().failure()->reason)));
  EXPECT_FALSE(window->marked_reason().empty());
  EXPECT_EQ(background_of(window->hwnd(), control("txt_myStr"), WM_CTLCOLOREDIT),
            Tooltips::kMarkBackground);
  EXPECT_NE(background_of(window->hwnd(), control("txt_myDex"), WM_CTLCOLOREDIT),
            Tooltips::kMarkBackground);

  select_all("txt_myStr");
  type("txt_myStr", L"90");
  EXPECT_FALSE(calculator().failure());
  EXPECT_EQ(window->marked_control(), nullptr);
  EXPECT_NE(background_of(window->hwnd(), control("txt_myStr"), WM_CTLCOLOREDIT),
            Tooltips::kMarkBackground);
}

TEST_F(WindowTest, AFailedSpeedValidationMarksTheEditInsideTheSpeedBox) {
  focus("Combo1");
  select_all("Combo1");
  type("Combo1", L"abc");
  focus("txt_myStr");
  ASSERT_TRUE(calculator().failure());
  EXPECT_EQ(window->marked_control(), control("Combo1"));
  // The edit inside the box asks for its colours through the box.
  EXPECT_EQ(background_of(window->hwnd(), text_part(control("Combo1")), WM_CTLCOLOREDIT),
            Tooltips::kMarkBackground);
}

TEST_F(WindowTest, BonusBoxesUseWindowColoursAndTheAdjustedSpeedIsRed) {
  const PaintedRow& bonus = *window->painted("lbl_myStrDMG");
  EXPECT_EQ(window->painted_colours(bonus).back, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(window->painted_colours(bonus).text, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_TRUE(bonus.bordered());
  const PaintedRow& speed = *window->painted("lbl_myWepSPD2");
  EXPECT_EQ(window->painted_colours(speed).text, RGB(255, 0, 0));
  EXPECT_FALSE(speed.bordered());
  EXPECT_EQ(window->painted_colours(*window->painted("lbl(0)")).back, GetSysColor(COLOR_BTNFACE));

  // As drawn: the ring in the frame colour, the box's background inside it,
  // red ink in the speed (its text is "0" before any pick).
  const Pixels pixels = Pixels::printed(window->hwnd());
  const RECT ring = bonus.rect;
  for (POINT p : {POINT{ring.left, ring.top}, POINT{ring.right - 1, ring.bottom - 1},
                  POINT{ring.left, (ring.top + ring.bottom) / 2}}) {
    EXPECT_EQ(pixels.at(p.x, p.y), GetSysColor(COLOR_WINDOWFRAME)) << p.x << "," << p.y;
  }
  EXPECT_EQ(pixels.at(bonus.text_rect.left, bonus.text_rect.top), GetSysColor(COLOR_WINDOW));
  int red = 0;
  for (int y = speed.text_rect.top; y < speed.text_rect.bottom; ++y) {
    for (int x = speed.text_rect.left; x < speed.text_rect.right; ++x) {
      const COLORREF c = pixels.at(x, y);
      red += GetRValue(c) > 200 && GetGValue(c) < 100 && GetBValue(c) < 100;
    }
  }
  EXPECT_GT(red, 3);
}

// Dark pixels of text drawn in font, black on white.
int ink_of(HFONT font, const std::wstring& text) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 80);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HGDIOBJ old_font = SelectObject(dc, font);
  RECT all{0, 0, 400, 80};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutW(dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
  int ink = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 400; ++x) {
      const COLORREF p = GetPixel(dc, x, y);
      ink += GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128;
    }
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return ink;
}

// On the screen at 96 dpi, a bold label's strokes are heavier than the same
// text's in the regular weight of its face and size (wine had drawn the
// small bold faces as thin as the regular ones).
TEST_F(WindowTest, BoldLabelsAreDrawnBoldAt96Dpi) {
  session::View& view = *window;
  view.show_text(*layout::find_control("lbl_myWepName"), "gnarled staff");
  pump(window.get());
  UpdateWindow(window->hwnd());
  const Pixels screen = Pixels::on_screen(window->hwnd());
  const Pixels painted = Pixels::printed(window->hwnd());
  for (const char* name : {"Label1", "lbl_myWepName"}) {
    SCOPED_TRACE(name);
    const PaintedRow& label = *window->painted(name);
    LOGFONTW logfont{};
    GetObjectW(label.font, sizeof logfont, &logfont);
    ASSERT_GE(logfont.lfWeight, FW_BOLD);
    ASSERT_EQ(logfont.lfHeight, font_height(layout::font_spec(label.row->font).points, 96));
    int shown = 0;
    int own = 0;
    const RECT r = label.text_rect;
    auto dark = [](COLORREF p) { return GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128; };
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        shown += dark(screen.at(x, y));
        own += dark(painted.at(x, y));
      }
    }
    logfont.lfWeight = FW_NORMAL;
    HFONT regular = make_font(logfont);
    const int thin = ink_of(regular, label.text);
    DeleteObject(regular);
    EXPECT_EQ(shown, own) << "the screen shows the window's own paint";
    EXPECT_GT(shown, thin * 13 / 10) << "bold " << shown << " against regular " << thin;
  }
}

// Each frame is an etched edge, as SS_ETCHEDFRAME draws it: a shadow line
// and a highlight line, and nothing painted inside.
TEST_F(WindowTest, FramesAreEtchedEdgesAroundWhatTheyHold) {
  const Pixels pixels = Pixels::printed(window->hwnd());
  for (const char* name : {"frm(2)", "frm(0)", "frm(3)", "frm(4)"}) {
    SCOPED_TRACE(name);
    const RECT r = window->painted(name)->rect;
    const int x = r.left + (r.right - r.left) / 3;  // clear of the other frames' corners
    EXPECT_EQ(pixels.at(r.left, r.top + 20), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixels.at(r.left + 1, r.top + 20), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixels.at(x, r.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixels.at(x, r.bottom - 2), GetSysColor(COLOR_BTNSHADOW));
  }
}

// What the tip window shows over part, or "" where it has no tool for it.
std::wstring tip_text(HWND tips, HWND owner, HWND part) {
  wchar_t text[512] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(part);
  tool.lpszText = text;
  SendMessageW(tips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  return text;
}

// The first frame is shown before the tip windows and the lists are made, so
// it must already hold every shown control with its text; the rest follows
// with the first messages the window handles, before any key or click.
// A painted label is in the first frame when the screen shows, in its
// rectangle, what the window's paint draws there with the label's first
// text, and that drawing has ink: the text.
TEST(WindowStartUp, TheFirstShownFrameHoldsEveryShownControlWithItsText) {
  MainWindow window(nullptr);
  ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
  window.show(SW_SHOWNORMAL);
  EXPECT_EQ(window.tooltip_window(), nullptr);
  const Pixels screen = Pixels::on_screen(window.hwnd());
  const Pixels painted = Pixels::printed(window.hwnd());
  std::vector<RECT> children;
  for (const layout::Control& row : layout::kControls) {
    if (row.visible && window.control(row.name)) children.push_back(place_of(window, row));
  }
  for (const layout::Control& row : layout::kControls) {
    if (!row.visible) continue;
    SCOPED_TRACE(std::string(row.name));
    if (const PaintedRow* label = window.painted(row.name)) {
      EXPECT_EQ(label->text, widen(row.text));
      if (row.kind != layout::Kind::kLabel) continue;
      const RECT r = label->text_rect;
      int differ = 0;
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          const POINT at{x, y};
          const bool covered = std::any_of(children.begin(), children.end(),
                                           [&](const RECT& c) { return PtInRect(&c, at); });
          differ += !covered && screen.at(x, y) != painted.at(x, y);
        }
      }
      EXPECT_EQ(differ, 0) << "pixels of the first frame not as painted";
      const COLORREF back = window.painted_colours(*label).back;
      if (!row.text.empty()) {
        EXPECT_GT(painted.count_other_than(r, back), 0) << "no text drawn";
      }
      continue;
    }
    HWND hwnd = window.control(row.name);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(window_text(hwnd), widen(row.text));
  }
  pump(&window);
  EXPECT_NE(window.tooltip_window(), nullptr);
  for (const layout::Control& row : layout::kControls) {
    EXPECT_TRUE(window.control(row.name) || window.painted(row.name)) << row.name;
  }
}

// What the tip window shows where the pointer rests at a point of the
// window's client area, or "" where no tool lies there.
std::wstring tip_at(HWND tips, HWND owner, POINT at) {
  TTHITTESTINFOW hit{};
  hit.hwnd = owner;
  hit.pt = at;
  hit.ti.cbSize = sizeof hit.ti;
  if (!SendMessageW(tips, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) return L"";
  return tip_text(tips, hit.ti.hwnd, reinterpret_cast<HWND>(hit.ti.uId));
}

POINT middle(const RECT& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The tip window, made after the first show, holds every hint that was kept
// until then, over each control and the edit inside a combo box; a mark's
// reason replaces the hint and gives it back when the mark goes.
TEST_F(WindowTest, EveryHintAndAMarksReasonReachTheTipWindowMadeAfterTheFirstShow) {
  HWND tips = window->tooltip_window();
  ASSERT_NE(tips, nullptr);
  int parts = 0;
  for (const layout::Control& row : layout::kControls) {
    if (row.hint.empty()) continue;
    SCOPED_TRACE(std::string(row.name));
    // A painted label's tip is over its rectangle of the window.
    if (const PaintedRow* painted = window->painted(row.name)) {
      ++parts;
      EXPECT_EQ(tip_at(tips, window->hwnd(), middle(painted->rect)), widen(row.hint));
      continue;
    }
    HWND hwnd = control(row.name);
    std::vector<HWND> all{hwnd};
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      all.push_back(child);
    }
    for (HWND part : all) {
      ++parts;
      // The button's hint is the session's own, naming what "data get" reads.
      if (row.kind == layout::Kind::kButton) {
        EXPECT_FALSE(tip_text(tips, window->hwnd(), part).empty());
      } else {
        EXPECT_EQ(tip_text(tips, window->hwnd(), part), widen(row.hint));
      }
    }
  }
  EXPECT_GT(parts,
            25);  // the twenty cells, the bonus boxes, captions, the button and the speed box

  HWND speed = control("Combo1");
  focus("Combo1");
  select_all("Combo1");
  type("Combo1", L"abc");
  focus("txt_myStr");
  ASSERT_TRUE(calculator().failure());
  EXPECT_EQ(tip_text(tips, window->hwnd(), speed), window->marked_reason());
  focus("Combo1");
  select_all("Combo1");
  type("Combo1", L"10");
  focus("txt_myStr");
  ASSERT_FALSE(calculator().failure());
  EXPECT_EQ(tip_text(tips, window->hwnd(), speed), widen(layout::find_control("Combo1")->hint));
}

// After a move to another DPI, each label's tip lies over the label's new place.
TEST_F(WindowTest, ALabelsTipFollowsItToItsPlaceAtANewDpi) {
  const std::wstring hint = widen(layout::find_control("lbl_myStrDMG")->hint);
  const RECT before = window->painted("lbl_myStrDMG")->rect;
  RECT suggested;
  GetWindowRect(window->hwnd(), &suggested);
  SendMessageW(window->hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  const RECT after = window->painted("lbl_myStrDMG")->rect;
  const POINT old_middle = middle(before);
  ASSERT_FALSE(PtInRect(&after, old_middle));
  EXPECT_EQ(tip_at(window->tooltip_window(), window->hwnd(), middle(after)), hint);
  EXPECT_NE(tip_at(window->tooltip_window(), window->hwnd(), old_middle), hint);
}

// The session marks only boxes, but a mark the window is given for a painted
// label shows as for a box: the tint while it lasts, the reason as its tip.
TEST_F(WindowTest, AMarkOnAPaintedLabelTintsItAndShowsTheReasonAsItsTip) {
  const layout::Control& row = *layout::find_control("lbl_myTACDMG");
  const PaintedRow& label = *window->painted(row.name);
  session::View& view = *window;
  view.show_mark(row, "why");
  pump(window.get());
  EXPECT_EQ(window->painted_colours(label).back, Tooltips::kMarkBackground);
  EXPECT_EQ(Pixels::printed(window->hwnd()).at(label.text_rect.left, label.text_rect.top),
            Tooltips::kMarkBackground);
  EXPECT_EQ(tip_at(window->tooltip_window(), window->hwnd(), middle(label.rect)), L"why");
  view.show_mark(row, "");
  pump(window.get());
  EXPECT_EQ(window->painted_colours(label).back, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(tip_at(window->tooltip_window(), window->hwnd(), middle(label.rect)), widen(row.hint));
}

// A stale result is drawn in the system's grey for text, its tip saying why,
// and a result shown fresh again gets its own colour and hint back; a mark
// on the same row comes before it in the tip.
TEST_F(WindowTest, AStaleResultIsDrawnGreyWithWhyAsItsTip) {
  const layout::Control& row = *layout::find_control("lbl_myStrDMG");
  const PaintedRow& label = *window->painted(row.name);
  session::View& view = *window;
  view.show_stale(row, "not recalculated: why");
  pump(window.get());
  EXPECT_EQ(window->painted_colours(label).text, GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(tip_at(window->tooltip_window(), window->hwnd(), middle(label.rect)),
            L"not recalculated: why");
  view.show_mark(row, "marked");
  EXPECT_EQ(tip_at(window->tooltip_window(), window->hwnd(), middle(label.rect)), L"marked");
  view.show_mark(row, "");
  view.show_stale(row, "");
  pump(window.get());
  EXPECT_NE(window->painted_colours(label).text, GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(tip_at(window->tooltip_window(), window->hwnd(), middle(label.rect)), widen(row.hint));

  // The total is a box the window asks for its colours.
  HWND total = control("txt_myTotalDMG");
  view.show_stale(*layout::find_control("txt_myTotalDMG"), "not recalculated: why");
  HDC dc = GetDC(total);
  SendMessageW(window->hwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(total));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_GRAYTEXT));
  ReleaseDC(total, dc);
}

}  // namespace
}  // namespace tessaloom::win32::testing

// Bold text keeps every glyph whole: each letter and digit a bold row of the
// window shows, drawn as the window draws it, has as many strokes and as many
// enclosed gaps as the same bold face draws it large, where nothing is lost
// to the pixels. Wine
// synthesizes bold for the IPA faces, and at 96 dpi its unsmoothed glyphs had
// filled the gap under the dots of "i" ("vlklng sword", "pltchfork").
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "calc/catalogue.h"
#include "tests/win32/window_fixture.h"
#include "ui/layout/layout.h"
#include "ui/win32/fonts.h"
#include "ui/win32/painted_rows.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

constexpr int kSize = 128;  // room for one glyph of the large reference
constexpr int kLarge = 64;  // pixels to the em of the reference

// One character drawn black on white by the window's paint, in the row's
// place and alignment: ink is what is darker than mid-grey.
class Glyph {
 public:
  Glyph(const PaintedRow& row, HFONT font, wchar_t c) {
    PaintedRow one = row;
    one.text = std::wstring(1, c);
    one.font = font;
    one.rect = {0, 0, kSize, kSize};
    one.text_rect = {8, 8, kSize - 8, kSize - 8};  // left, so that a large glyph fits
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    paint(dc, one,
          {RGB(0, 0, 0), RGB(255, 255, 255), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))});
    GdiFlush();
    const auto* pixel = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < kSize * kSize; ++i) {
      const std::uint32_t p = pixel[i];
      ink_[i] = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }

  // The strokes (ink touching at a corner counts as one) and the paper's
  // pieces (the background and every enclosed gap).
  int strokes() const { return pieces(true, true); }
  int paper_pieces() const { return pieces(false, false); }

  std::string picture() const {
    std::string rows;
    std::string gap;  // rows without ink, kept until ink follows them
    for (int y = 0; y < kSize; ++y) {
      std::string row;
      for (int x = 0; x < kSize; ++x) row += ink_[y * kSize + x] ? '#' : '.';
      row = row.substr(0, 80) + "\n";
      if (row.find('#') == std::string::npos) {
        if (!rows.empty()) gap += row;
      } else {
        rows += gap + row;
        gap.clear();
      }
    }
    return rows;
  }

 private:
  int pieces(bool ink, bool corners) const {
    std::vector<bool> seen(ink_.size());
    int count = 0;
    for (int start = 0; start < kSize * kSize; ++start) {
      if (seen[start] || ink_[start] != ink) continue;
      ++count;
      std::vector<int> open{start};
      seen[start] = true;
      while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx && dy && !corners) || (!dx && !dy)) continue;
            const int x = at % kSize + dx;
            const int y = at / kSize + dy;
            if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
            const int next = y * kSize + x;
            if (seen[next] || ink_[next] != ink) continue;
            seen[next] = true;
            open.push_back(next);
          }
        }
      }
    }
    return count;
  }

  std::vector<bool> ink_ = std::vector<bool>(kSize * kSize);
};

// Every character of text, drawn in the row's bold font as the window draws
// it, against the same face and weight drawn large.
void expect_whole_glyphs(const PaintedRow& row, HFONT bold, const std::wstring& text, int dpi) {
  LOGFONTW logfont{};
  ASSERT_TRUE(GetObjectW(bold, sizeof logfont, &logfont));
  ASSERT_GE(logfont.lfWeight, FW_BOLD);
  const LONG pixels = -logfont.lfHeight;
  logfont.lfHeight = -kLarge;
  logfont.lfWidth = 0;
  HFONT large = make_font(logfont);
  for (wchar_t c : text) {
    if (c == L' ') continue;
    const Glyph reference(row, large, c);
    const Glyph heavy(row, bold, c);
    // A gap may not close; a pinhole the large glyph lacks loses no glyph.
    EXPECT_TRUE(heavy.strokes() == reference.strokes() &&
                heavy.paper_pieces() >= reference.paper_pieces())
        << narrow(std::wstring(1, c)) << " of \"" << narrow(text) << "\" in " << narrow(row.text)
        << "'s font at " << dpi << " dpi, " << pixels << " px: " << heavy.strokes()
        << " strokes and " << heavy.paper_pieces() << " pieces of paper against "
        << reference.strokes() << " and " << reference.paper_pieces() << " drawn large\nlarge:\n"
        << reference.picture() << "bold:\n"
        << heavy.picture();
  }
  DeleteObject(large);
}

class BoldInk : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(BoldInk, KeepsEveryGlyphOfTheBoldRows) {
  const int dpi = GetParam();
  if (dpi != 96) {
    RECT suggested;
    GetWindowRect(window->hwnd(), &suggested);
    SendMessageW(window->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
  }
  // Every weapon's name, in the size the fit gives it.
  session::View& view = *window;
  const layout::Control& name = *layout::find_control("lbl_myWepName");
  for (const WeaponRow& weapon : kWeaponCatalogue) {
    view.show_text(name, weapon.name);
    const PaintedRow& shown = *window->painted("lbl_myWepName");
    expect_whole_glyphs(shown, shown.font, widen(weapon.name), dpi);
  }
  // And the digits of the large damage. (The bold Japanese captions' dense
  // strokes run together at these sizes in every weight.)
  const PaintedRow& damage = *window->painted("lbl_myWepMinDMG2");
  expect_whole_glyphs(damage, damage.font, L"0123456789-", dpi);
}

INSTANTIATE_TEST_SUITE_P(Dpi, BoldInk, ::testing::Values(96, 120, 144, 192),
                         [](const auto& info) { return "at_" + std::to_string(info.param); });

}  // namespace
}  // namespace tessaloom::win32::testing

#include "ui/win32/fit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "ui/layout/fit.h"
#include "ui/win32/fonts.h"
#include "ui/win32/geometry.h"

namespace tessaloom::win32 {
namespace {

// The window that draws the text: a combo box's edit, whose font alone
// changes (the box keeps its height and its list the box's font), or the control.
HWND text_window(HWND hwnd, const layout::Control& control) {
  if (control.kind != layout::Kind::kCombo) return hwnd;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(hwnd, &info) && info.hwndItem ? info.hwndItem : hwnd;
}

bool is_edit(const layout::Control& control) {
  return control.kind == layout::Kind::kTextBox || control.kind == layout::Kind::kCombo;
}

LOGFONTW logfont_of(HFONT font) {
  LOGFONTW logfont{};
  GetObjectW(font, sizeof logfont, &logfont);
  return logfont;
}

// The DPI the window's fonts were made for: the own font's height is its
// point size at that DPI.
int font_dpi(const layout::Control& control, HFONT own) {
  const double points = layout::font_spec(control.font).points;
  return static_cast<int>(std::lround(std::abs(logfont_of(own).lfHeight) * 72.0 / points));
}

// One font per face, weight, height and width, made on first use and kept
// for the program's life: a few marks times a few steps times the DPIs seen.
HFONT font_at(HFONT own, double own_points, layout::Fit fit) {
  LOGFONTW logfont = logfont_of(own);
  logfont.lfHeight =
      -static_cast<LONG>(std::lround(std::abs(logfont.lfHeight) * fit.points / own_points));
  using Key = std::tuple<std::wstring, LONG, LONG, LONG, BYTE, BYTE>;
  static std::map<Key, HFONT> fonts;
  if (fit.stretch != 100) {
    // A narrowed face: its average character width scaled from the unscaled one's.
    HFONT full = font_at(own, own_points, {fit.points});
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, full);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    logfont.lfWidth = std::max<LONG>(1, std::lround(metrics.tmAveCharWidth * fit.stretch / 100.0));
  }
  const Key key{logfont.lfFaceName, logfont.lfHeight,  logfont.lfWidth,
                logfont.lfWeight,   logfont.lfCharSet, logfont.lfQuality};
  auto [it, made] = fonts.try_emplace(key, nullptr);
  if (made) it->second = make_font(logfont);
  return it->second;
}

int width_of(HDC dc, HFONT font, const wchar_t* text, std::size_t length) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(length), &size);
  SelectObject(dc, old);
  return size.cx;
}

// The text's width in font, or the width of a beginning of it that is
// already wider than limit, which is all the fit asks: under wine the whole
// width of a long paste costs tens of milliseconds at each size tried. A
// beginning is never wider than the whole.
int width_up_to(HDC dc, HFONT font, const std::wstring& text, int limit) {
  for (std::size_t length = 64; length < text.size(); length *= 4) {
    // Whole characters: a surrogate pair is not cut.
    const std::size_t whole = IS_HIGH_SURROGATE(text[length - 1]) ? length + 1 : length;
    const int width = width_of(dc, font, text.data(), whole);
    if (width > limit) return width;
  }
  return width_of(dc, font, text.data(), text.size());
}

}  // namespace

int drawable_width(HWND hwnd, const layout::Control& control, HFONT own) {
  HWND drawn = text_window(hwnd, control);
  RECT client{};
  GetClientRect(drawn, &client);
  if (is_edit(control)) {
    const DWORD margins = static_cast<DWORD>(SendMessageW(drawn, EM_GETMARGINS, 0, 0));
    client.right -= LOWORD(margins) + HIWORD(margins);
  }
  return drawable_width(client, control, own);
}

int drawable_width(const RECT& text_rect, const layout::Control& control, HFONT own) {
  return text_rect.right - text_rect.left -
         twips_to_pixels(layout::reserved_twips(control), font_dpi(control, own));
}

int text_width(HDC dc, HFONT font, const std::wstring& text) {
  return width_of(dc, font, text.data(), text.size());
}

int text_width(HWND hwnd, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  const int width = text_width(dc, font, text);
  ReleaseDC(hwnd, dc);
  return width;
}

HFONT fitting_font(HWND hwnd, const layout::Control& control, const std::wstring& text, HFONT own) {
  // The caret takes a pixel after the last character of an edit.
  const int caret = is_edit(control) ? 1 : 0;
  const int drawable = drawable_width(hwnd, control, own) - caret;
  HDC dc = GetDC(hwnd);
  HFONT font = fitting_font(dc, drawable, control, text, own);
  ReleaseDC(hwnd, dc);
  return font;
}

HFONT fitting_font(HDC dc, int drawable, const layout::Control& control, const std::wstring& text,
                   HFONT own) {
  const double own_points = layout::font_spec(control.font).points;
  auto font_for = [&](layout::Fit fit) {
    return fit == layout::Fit{own_points} ? own : font_at(own, own_points, fit);
  };
  const layout::Fit fit = layout::fit_text(control, drawable, [&](layout::Fit candidate) {
    return width_up_to(dc, font_for(candidate), text, drawable);
  });
  return font_for(fit);
}

void fit_font(HWND hwnd, const layout::Control& control, const std::wstring& text, HFONT own) {
  if (!control.field || !own) return;
  HWND drawn = text_window(hwnd, control);
  HFONT font = fitting_font(hwnd, control, text, own);
  if (reinterpret_cast<HFONT>(SendMessageW(drawn, WM_GETFONT, 0, 0)) == font) return;
  if (!is_edit(control)) {
    SendMessageW(drawn, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return;
  }
  // An edit takes its margins from a new font: keep the ones it was given.
  const LRESULT margins = SendMessageW(drawn, EM_GETMARGINS, 0, 0);
  SendMessageW(drawn, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageW(drawn, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, margins);
  // An edit keeps the scroll the old font needed: the text, which fits now,
  // is shown from its first character again, the caret and selection kept.
  DWORD from = 0;
  DWORD to = 0;
  SendMessageW(drawn, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  SendMessageW(drawn, EM_SETSEL, 0, 0);
  SendMessageW(drawn, EM_SCROLLCARET, 0, 0);
  SendMessageW(drawn, EM_SETSEL, from, to);
  SendMessageW(drawn, EM_SCROLLCARET, 0, 0);
}

void show_text(HWND hwnd, const layout::Control& control, const std::wstring& text, HFONT own) {
  fit_font(hwnd, control, text, own);
  SetWindowTextW(hwnd, text.c_str());
}

}  // namespace tessaloom::win32

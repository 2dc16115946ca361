#include "ui/win32/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace tessaloom::win32 {

int font_height(double points, int dpi) {
  // Negative: the character height, not the cell height, as the point size means.
  return -static_cast<int>(std::lround(points * dpi / 72.0));
}

namespace {

// The face's own table of which sizes it wants smoothed ('gasp'): whether
// a face of ppem pixels to the em asks for grey edges. A face without the
// table is smoothed everywhere.
bool face_wants_smoothing(HFONT font, int ppem) {
  constexpr DWORD kGasp = 'g' | ('a' << 8) | ('s' << 16) | (static_cast<DWORD>('p') << 24);
  constexpr unsigned kDoGray = 0x0002;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  unsigned char table[4 + 4 * 16] = {};
  const DWORD got = GetFontData(dc, kGasp, 0, table, sizeof table);
  SelectObject(dc, old);
  DeleteDC(dc);
  if (got == GDI_ERROR || got < 4) return true;
  auto word = [&](std::size_t at) { return static_cast<unsigned>(table[at] << 8 | table[at + 1]); };
  const std::size_t ranges = std::min<std::size_t>(word(2), (got - 4) / 4);
  for (std::size_t i = 0; i < ranges; ++i) {
    if (ppem <= static_cast<int>(word(4 + 4 * i))) return (word(6 + 4 * i) & kDoGray) != 0;
  }
  return true;
}

}  // namespace

HFONT make_font(LOGFONTW logfont) {
  // Smoothed where the face allows it: without it wine draws the IPA faces
  // unsmoothed, and "M" in the bold faces becomes a solid block.
  logfont.lfQuality = CLEARTYPE_QUALITY;
  HFONT font = CreateFontIndirectW(&logfont);
  // Where the face itself asks for no smoothing (the IPA faces from 9 to 16
  // pixels), ask for none: wine then draws the face unsmoothed all the same,
  // but only its unsmoothed glyphs keep the strokes that make a bold face
  // bold; through the smoothed request they come out as thin as the regular.
  if (font && logfont.lfHeight != 0 &&
      !face_wants_smoothing(font, static_cast<int>(std::abs(logfont.lfHeight)))) {
    DeleteObject(font);
    logfont.lfQuality = NONANTIALIASED_QUALITY;
    font = CreateFontIndirectW(&logfont);
  }
  return font;
}

HFONT make_font(const FontSpec& request, int dpi) {
  // SHIFTJIS_CHARSET lets the font mapper pick a Japanese-capable Gothic face
  // where the named one is missing.
  LOGFONTW logfont{};
  logfont.lfHeight = font_height(request.points, dpi);
  logfont.lfWeight = request.bold ? FW_BOLD : FW_NORMAL;
  logfont.lfCharSet = SHIFTJIS_CHARSET;
  logfont.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logfont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logfont.lfPitchAndFamily =
      static_cast<BYTE>((request.fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH) | FF_MODERN);
  lstrcpynW(logfont.lfFaceName, request.face.c_str(), LF_FACESIZE);
  return make_font(logfont);
}

HFONT overstruck_regular(HFONT bold) {
  LOGFONTW logfont{};
  if (!bold || !GetObjectW(bold, sizeof logfont, &logfont)) return nullptr;
  if (logfont.lfWeight < FW_BOLD || logfont.lfQuality != NONANTIALIASED_QUALITY) return nullptr;
  logfont.lfWeight = FW_NORMAL;
  using Key = std::tuple<std::wstring, LONG, LONG, BYTE>;
  static std::map<Key, HFONT> fonts;
  auto [it, made] = fonts.try_emplace(
      Key{logfont.lfFaceName, logfont.lfHeight, logfont.lfWidth, logfont.lfCharSet}, nullptr);
  if (made) it->second = make_font(logfont);
  return it->second;
}

}  // namespace tessaloom::win32

namespace tessaloom::win32 {

void FontSet::build(std::span<const FontSpec> requests, int dpi) {
  release();
  for (const FontSpec& request : requests) fonts_.push_back(make_font(request, dpi));
}

void FontSet::release() {
  for (HFONT font : fonts_) DeleteObject(font);
  fonts_.clear();
}

}  // namespace tessaloom::win32

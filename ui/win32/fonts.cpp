#include "ui/win32/fonts.h"

#include <cmath>

namespace tessaloom::win32 {

int font_height(double points, int dpi) {
  // Negative: the character height, not the cell height, as the point size means.
  return -static_cast<int>(std::lround(points * dpi / 72.0));
}

HFONT make_font(const FontSpec& request, int dpi) {
  // SHIFTJIS_CHARSET lets the font mapper pick a Japanese-capable Gothic face
  // where the named one is missing. Smoothed: without it wine draws the IPA
  // faces unsmoothed, and "M" in the bold faces becomes a solid block.
  return CreateFontW(
      font_height(request.points, dpi), 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
      FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
      (request.fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH) | FF_MODERN, request.face.c_str());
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

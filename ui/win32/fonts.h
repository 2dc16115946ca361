// The window's fonts, made for one screen resolution.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace tessaloom::win32 {

struct FontSpec {
  std::wstring face;
  double points;  // 15.75, 11.25 and 14.25 stay exact: the height is rounded once
  bool bold;
  bool fixed_pitch;  // guides the font mapper to the nearest face when this one is missing
};

// The pixel height CreateFontW wants for a character height of points at dpi.
int font_height(double points, int dpi);

HFONT make_font(const FontSpec& request, int dpi);
// The font logfont describes (its quality aside), smoothed where its face
// asks for smoothing at its size and unsmoothed where the face asks for none.
HFONT make_font(LOGFONTW logfont);

// For a bold font that is drawn unsmoothed (its face asks for no smoothing
// at its size), the same font in the regular weight, made once and kept;
// null for any other font. Wine's synthesized bold grows every stroke
// upwards too, and unsmoothed that fills the gap under the dot of an "i":
// such text is drawn in the regular weight struck twice, a pixel apart, as
// Windows synthesizes bold itself, which keeps every gap.
HFONT overstruck_regular(HFONT bold);

// Owns the fonts of one DPI; the window builds a new set when the DPI changes.
class FontSet {
 public:
  FontSet() = default;
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  ~FontSet() { release(); }

  void build(std::span<const FontSpec> requests, int dpi);
  HFONT operator[](std::size_t index) const { return fonts_.at(index); }

 private:
  void release();
  std::vector<HFONT> fonts_;
};

}  // namespace tessaloom::win32

/*
 * Turns a session plot into GDI calls. paint_plot clears the area, selects the font and hands
 * session::picture a measuring function tied to the same device context, so the layout rests on
 * the text sizes the drawing will have. The picture that comes back is drawn in order: strokes,
 * then labels, then the frame over them. Each object selected for drawing is put back before it is
 * deleted.
 */
#include "ui/win32/compare_plot.h"

#include <algorithm>
#include <vector>

#include "ui/win32/text.h"

namespace tessaloom::win32 {

// The returned function keeps only the handle, so it must be called while dc exists and still has
// the wanted font selected. Selecting another font later changes its answers.
session::MeasureText measure_in(HDC dc) {
  return [dc](std::string_view text) {
    const std::wstring wide = widen(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return session::TextSize{static_cast<double>(size.cx), static_cast<double>(size.cy)};
  };
}

void paint_plot(HDC dc, const RECT& client, const session::Plot& plot, HFONT font, int dpi) {
  // The session says where everything goes; this only draws it.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  // Selected before the picture is worked out, since measure_in reads whatever font dc holds at
  // the time of the call.
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const session::PlotPicture picture =
      session::picture(plot, client.right, client.bottom, dpi / 96.0, measure_in(dc));
  const auto ink = [](session::Ink ink, std::uint32_t rgb) {
    switch (ink) {
      case session::Ink::kText:
        return GetSysColor(COLOR_WINDOWTEXT);
      case session::Ink::kGrid:
        return GetSysColor(COLOR_BTNSHADOW);
      case session::Ink::kMarker:
        return GetSysColor(COLOR_HIGHLIGHT);
      case session::Ink::kLine:
        break;
    }
    // Only a line uses its own rgb, held as 0xRRGGBB, while a COLORREF keeps red in the low byte:
    // 0xFF8000 splits into 255, 128, 0 and becomes 0x0080FF.
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
  };
  // Rounds to the nearest pixel for coordinates from zero up: 10.4 gives 10 and 10.5 gives 11.
  const auto at = [](double v) { return static_cast<int>(v + 0.5); };
  for (const session::PlotStroke& stroke : picture.strokes) {
    // A geometric pen: dashes stay dashes at every width.
    LOGBRUSH brush{BS_SOLID, ink(stroke.ink, stroke.rgb), 0};
    HPEN pen = ExtCreatePen(
        PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER | (stroke.dashed ? PS_DASH : PS_SOLID),
        static_cast<DWORD>(std::max(1, at(stroke.width))), &brush, 0, nullptr);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    std::vector<POINT> points;
    for (const session::PlotPoint& p : stroke.points) points.push_back({at(p.x), at(p.y)});
    Polyline(dc, points.data(), static_cast<int>(points.size()));
    // A pen still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  }
  for (const session::PlotLabel& label : picture.labels) {
    SetTextColor(dc, ink(label.ink, 0));
    const std::wstring text = widen(label.text);
    RECT box{at(label.box.left), at(label.box.top), at(label.box.left + label.box.width) + 1,
             at(label.box.top + label.box.height)};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  }
  if (picture.frame.width > 0) {
    HPEN grid = CreatePen(PS_SOLID, 1, ink(session::Ink::kGrid, 0));
    HGDIOBJ old_pen = SelectObject(dc, grid);
    // With the null brush only the outline is drawn; a filled rectangle would cover the strokes
    // and labels already there.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edge, so one is added: a frame from 10 with width
    // 100 has its right line at pixel 110.
    Rectangle(dc, at(picture.frame.left), at(picture.frame.top),
              at(picture.frame.left + picture.frame.width) + 1,
              at(picture.frame.top + picture.frame.height) + 1);
    SelectObject(dc, old_pen);
    DeleteObject(grid);
  }
  SelectObject(dc, old_font);
}

}  // namespace tessaloom::win32

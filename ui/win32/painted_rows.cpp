/*
 * Keeps one entry per painted row in drawing order, with a second table of pointers into that
 * vector for lookup by row. The constructor fills both with the first texts; place then has to set
 * the rectangles and fonts before set_text can fit a field's text to its width or paint can draw
 * it.
 */
#include "ui/win32/painted_rows.h"

#include <algorithm>

#include "ui/win32/controls.h"
#include "ui/win32/fit.h"
#include "ui/win32/geometry.h"
#include "ui/win32/text.h"

namespace tessaloom::win32 {
namespace {

HFONT fitted(HDC dc, const PaintedRow& painted, HFONT own) {
  // Captions never change, and each fits its own font.
  if (!painted.row->field || !own) return own;
  return fitting_font(dc, drawable_width(painted.text_rect, *painted.row, own), *painted.row,
                      painted.text, own);
}

UINT text_format(const layout::Control& row) {
  const UINT align = row.align == layout::Align::kRight    ? DT_RIGHT
                     : row.align == layout::Align::kCentre ? DT_CENTER
                                                           : DT_LEFT;
  // DT_NOPREFIX draws an ampersand in the text as itself instead of underlining the next letter.
  return align | DT_NOPREFIX | (row.wraps ? DT_WORDBREAK : DT_SINGLELINE);
}

}  // namespace

bool is_painted(const layout::Control& row) {
  return row.visible && (row.kind == layout::Kind::kLabel || row.kind == layout::Kind::kFrame);
}

PaintedRows::PaintedRows() : by_row_(layout::kControls.size(), nullptr) {
  for (const layout::Control* row : layout::drawing_order()) {
    if (is_painted(*row)) rows_.push_back({row, widen(row->text)});
  }
  // The pointers are taken only once rows_ has stopped growing, since push_back can move the
  // entries and leave earlier pointers dangling.
  for (PaintedRow& painted : rows_) by_row_[layout::row_index(*painted.row)] = &painted;
}

void PaintedRows::place(HDC dc, const FontSet& fonts, int dpi) {
  for (PaintedRow& painted : rows_) {
    painted.rect = twips_to_pixels(layout::client_rect(*painted.row), dpi);
    painted.text_rect = painted.rect;
    // Leaves out the one-pixel ring that FrameRect draws, so a bordered row of 100 by 20 keeps 98
    // by 18 for its background and text.
    if (painted.bordered()) InflateRect(&painted.text_rect, -1, -1);
    painted.font = fitted(dc, painted, fonts[font_index(painted.row->font)]);
  }
}

bool PaintedRows::set_text(HDC dc, const layout::Control& row, std::wstring text, HFONT own) {
  PaintedRow* painted = by_row_[layout::row_index(row)];
  if (!painted) return false;
  const bool same_text = painted->text == text;
  // Stored before the fit, which reads it from the row. An unchanged text still counts as a change
  // when a different own font leads to a different fitted one.
  painted->text = std::move(text);
  HFONT font = fitted(dc, *painted, own);
  if (same_text && font == painted->font) return false;
  painted->font = font;
  return true;
}

const PaintedRow* PaintedRows::find(const layout::Control& row) const {
  return by_row_[layout::row_index(row)];
}

void paint(HDC dc, const PaintedRow& painted, const Colours& colours) {
  if (painted.row->kind == layout::Kind::kFrame) {
    // Only the edge: what lies inside shows through, as with SS_ETCHEDFRAME.
    RECT edge = painted.rect;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    return;
  }
  if (painted.bordered()) FrameRect(dc, &painted.rect, GetSysColorBrush(COLOR_WINDOWFRAME));
  FillRect(dc, &painted.text_rect, colours.brush);
  SetTextColor(dc, colours.text);
  SetBkColor(dc, colours.back);
  HFONT overstruck = overstruck_regular(painted.font);
  HGDIOBJ old = SelectObject(dc, overstruck ? overstruck : painted.font);
  RECT text = painted.text_rect;
  const int length = static_cast<int>(painted.text.size());
  if (!overstruck) {
    DrawTextW(dc, painted.text.c_str(), length, &text, text_format(*painted.row));
  } else {
    // The bold font's own extent, which the fit measured, holds the second
    // stroke a pixel to the right.
    text.right -= 1;
    DrawTextW(dc, painted.text.c_str(), length, &text, text_format(*painted.row));
    OffsetRect(&text, 1, 0);
    // An opaque background would wipe out the first stroke. With a text area from 0 to 98, the
    // first stroke gets 0 to 97 and the second 1 to 98.
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, painted.text.c_str(), length, &text, text_format(*painted.row));
    SetBkMode(dc, mode);
  }
  SelectObject(dc, old);
}

}  // namespace tessaloom::win32

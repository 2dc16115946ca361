// The labels and etched frames of the layout table, drawn by the main window
// in its own paint instead of one static control each: under wine every
// child window costs about a dozen round trips to the wineserver to make,
// and these need nothing a window gives (no focus, no input, no scrolling).
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "ui/layout/layout.h"
#include "ui/win32/fonts.h"

namespace tessaloom::win32 {

// The rows with no window of their own: the shown labels and frames.
bool is_painted(const layout::Control& row);

// One painted row as it looks now.
struct PaintedRow {
  const layout::Control* row = nullptr;
  std::wstring text;
  RECT rect{};           // in the window's client area, any border included
  RECT text_rect{};      // inside the border: where the background and the text go
  HFONT font = nullptr;  // the font the text is drawn in, fitted to it
  bool bordered() const { return row->border == layout::Border::kFlat; }
};

// What a row is painted with, as a static control's parent would answer
// WM_CTLCOLORSTATIC for it.
struct Colours {
  COLORREF text;
  COLORREF back;
  HBRUSH brush;
};

class PaintedRows {
 public:
  // Every painted row with its first text, unplaced.
  PaintedRows();
  PaintedRows(const PaintedRows&) = delete;
  PaintedRows& operator=(const PaintedRows&) = delete;

  // Places every row for dpi and gives each text the font it needs, from
  // the own fonts of layout::kFonts in fonts; dc measures.
  void place(HDC dc, const FontSet& fonts, int dpi);
  // The row's new text with the font it needs; false when the row looks as
  // it did, so that nothing is drawn again.
  bool set_text(HDC dc, const layout::Control& row, std::wstring text, HFONT own);

  // The row's state, or null for a row that has a window.
  const PaintedRow* find(const layout::Control& row) const;
  // Beneath first, in the layout's drawing order.
  std::span<const PaintedRow> rows() const { return rows_; }

 private:
  std::vector<PaintedRow> rows_;
  std::vector<PaintedRow*> by_row_;  // by row of layout::kControls
};

// Draws one row on dc: a frame's etched edge, or a label's ring, background
// and text, as the static controls it replaces draw them.
void paint(HDC dc, const PaintedRow& painted, const Colours& colours);

}  // namespace tessaloom::win32

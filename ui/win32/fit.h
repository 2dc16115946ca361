// Showing a text whole in a native control or in a label the window paints:
// the text with its own font where that holds it, else the fitting smaller
// size of the same face. The choice is ui/layout/fit.h's; this only measures
// with GDI and applies the font. The font goes to the control that draws the
// text (a combo box's edit), so no control changes size.
#pragma once

#include <windows.h>

#include <string>

#include "ui/layout/layout.h"

namespace tessaloom::win32 {

// The pixels a control gives its text: the client area, less an edit's
// margins (a combo box's edit for a combo box), less what the layout keeps
// free at the control's DPI.
int drawable_width(HWND hwnd, const layout::Control& control, HFONT own);
// The same for a text the window paints itself inside text_rect.
int drawable_width(const RECT& text_rect, const layout::Control& control, HFONT own);

// The width of text in font, as the control's device context draws it.
int text_width(HWND hwnd, HFONT font, const std::wstring& text);
int text_width(HDC dc, HFONT font, const std::wstring& text);

// own at the size the fit picks for text in the control; own itself when
// the text fits. The smaller fonts are made once and kept.
HFONT fitting_font(HWND hwnd, const layout::Control& control, const std::wstring& text, HFONT own);
// The same for a text drawn on dc within drawable pixels.
HFONT fitting_font(HDC dc, int drawable, const layout::Control& control, const std::wstring& text,
                   HFONT own);

// Gives the control the font its text needs; nothing for controls whose text
// never changes.
void fit_font(HWND hwnd, const layout::Control& control, const std::wstring& text, HFONT own);

// fit_font, then the text itself.
void show_text(HWND hwnd, const layout::Control& control, const std::wstring& text, HFONT own);

}  // namespace tessaloom::win32

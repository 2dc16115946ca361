// The native control for each row of the layout table: its window class and
// styles, its place at a DPI, and the order that gives the right tab order
// and drawing order.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "ui/layout/layout.h"
#include "ui/win32/fonts.h"

namespace tessaloom::win32 {

// The fonts of layout::kFonts, in its order.
std::vector<FontSpec> layout_fonts();
std::size_t font_index(layout::FontMark mark);

// The colour a row asks for, or the system colour given for kNormal.
COLORREF colour_of(layout::Colour colour, int normal_system_colour);

bool in_tab_order(std::string_view name);

// Whether hwnd is an edit: a text box, or the edit inside a combo box.
bool takes_text(HWND hwnd);

// Every row of the table, in the order the controls must be created.
std::vector<const layout::Control*> creation_order();

// The control with its first text and settings, made at its place for dpi
// and given its font: under wine each later move of a child costs more
// than making it there.
// Creating it sends no notification the window would take for a player's.
// A combo box or list is made empty: fill_list gives it its entries.
HWND create_control(HWND parent, const layout::Control& row, int id, int slider_value, HFONT font,
                    int dpi, HINSTANCE instance);

// The entries of a combo box or list, with no entry chosen and the shown
// text kept; nothing for other controls.
void fill_list(const layout::Control& row, HWND hwnd);

// Moves and sizes the control for a new dpi and gives it that dpi's font.
void place_control(HWND hwnd, const layout::Control& row, HFONT font, int dpi);

}  // namespace tessaloom::win32

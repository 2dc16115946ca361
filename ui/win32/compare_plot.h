// The comparison's plot drawn with GDI: the session works out where every
// stroke and label of it goes (session::picture); this fills the background
// and draws them in the window's colours.
#pragma once

// clang-format off
#include <windows.h>  // before every other Windows header
// clang-format on

#include "ui/session/compare_plot.h"

namespace tessaloom::win32 {

// The plot's texts measured as they are drawn, in the font selected into dc.
session::MeasureText measure_in(HDC dc);

// The whole plot into client of dc, in font, at dpi.
void paint_plot(HDC dc, const RECT& client, const session::Plot& plot, HFONT font, int dpi);

}  // namespace tessaloom::win32

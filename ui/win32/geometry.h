// Twips to pixels at the DPI of the window's monitor.
#pragma once

#include <windows.h>

#include "ui/layout/layout.h"

namespace tessaloom::win32 {

// The DPI the window is drawn at: its monitor's where Windows says so
// (Windows 10 1607 and later), the system's otherwise.
int window_dpi(HWND hwnd);

int twips_to_pixels(int twips, int dpi);
RECT twips_to_pixels(const layout::Rect& twips, int dpi);
SIZE twips_to_pixels(SIZE twips, int dpi);

// The outer rectangle of a window whose client area is client, at dpi.
void adjust_window_rect(RECT& client, DWORD style, DWORD ex_style, int dpi);

// The outer size of a window of these styles whose client area is the
// layout's at dpi.
SIZE window_size(DWORD style, DWORD ex_style, int dpi);

}  // namespace tessaloom::win32

/*
 * Turns twips into pixels and client areas into outer window sizes. The two DPI-aware user32 calls
 * are fetched by name and have an older call to fall back on. window_size joins the steps: client
 * size in pixels first, then the frame added around it.
 */
#include "ui/win32/geometry.h"

namespace tessaloom::win32 {
namespace {

// Looked up at run time, so the .exe still starts where user32 lacks them.
template <typename Function>
Function user32_function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

}  // namespace

int window_dpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up on the first call only; a null result is kept too.
  static const auto get_dpi_for_window = user32_function<GetDpiForWindowFn>("GetDpiForWindow");
  if (get_dpi_for_window) {
    const UINT dpi = get_dpi_for_window(hwnd);
    // Zero means the window was not valid, as with the null handle used before the main window
    // exists; the screen's own DPI answers then.
    if (dpi) return static_cast<int>(dpi);
  }
  HDC dc = GetDC(hwnd);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(hwnd, dc);
  return dpi > 0 ? dpi : 96;
}

int twips_to_pixels(int twips, int dpi) {
  // MulDiv rounds to nearest: 100 twips at 96 DPI are 6.67, so 7.
  return MulDiv(twips, dpi, 1440);
}

RECT twips_to_pixels(const layout::Rect& twips, int dpi) {
  // Both edges are converted, so neighbours that touch in twips touch in pixels.
  return {twips_to_pixels(twips.left, dpi), twips_to_pixels(twips.top, dpi),
          twips_to_pixels(twips.left + twips.width, dpi),
          twips_to_pixels(twips.top + twips.height, dpi)};
}

SIZE twips_to_pixels(SIZE twips, int dpi) {
  return {twips_to_pixels(twips.cx, dpi), twips_to_pixels(twips.cy, dpi)};
}

void adjust_window_rect(RECT& client, DWORD style, DWORD ex_style, int dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjust_for_dpi = user32_function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  if (adjust_for_dpi && adjust_for_dpi(&client, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    return;
  }
  AdjustWindowRectEx(&client, style, FALSE, ex_style);
}

SIZE window_size(DWORD style, DWORD ex_style, int dpi) {
  const SIZE client = twips_to_pixels(SIZE{layout::kClientWidth, layout::kClientHeight}, dpi);
  RECT outer{0, 0, client.cx, client.cy};
  adjust_window_rect(outer, style, ex_style, dpi);
  // The frame pushes left and top below zero, so the size is the difference of the edges.
  return {outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace tessaloom::win32

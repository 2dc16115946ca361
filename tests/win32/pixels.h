// The window's client area as pixels: as the screen shows it (all of it,
// or one rectangle of it), or as the window's own paint draws it into a
// bitmap (WM_PRINTCLIENT: the child windows left out).
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tessaloom::win32::testing {

class Pixels {
 public:
  static Pixels on_screen(HWND window) { return Pixels(window, client_of(window), true); }
  // Only area of the client area, its top left corner at 0, 0.
  static Pixels on_screen(HWND window, const RECT& area) { return Pixels(window, area, true); }
  static Pixels printed(HWND window) { return Pixels(window, client_of(window), false); }

  int width() const { return width_; }
  int height() const { return height_; }

  COLORREF at(int x, int y) const {
    const std::uint32_t bgr = bits_[static_cast<std::size_t>(y) * width_ + x];
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }
  // How many pixels of r differ from colour.
  int count_other_than(const RECT& r, COLORREF colour) const {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) count += at(x, y) != colour;
    }
    return count;
  }

 private:
  static RECT client_of(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
  }

  Pixels(HWND window, const RECT& area, bool screen) {
    width_ = area.right - area.left;
    height_ = area.bottom - area.top;
    if (width_ <= 0 || height_ <= 0) {
      width_ = height_ = 0;
      return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC window_dc = GetDC(window);
    HDC dc = CreateCompatibleDC(window_dc);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (screen) {
      BitBlt(dc, 0, 0, width_, height_, window_dc, area.left, area.top, SRCCOPY);
    } else {
      SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                   PRF_CLIENT | PRF_ERASEBKGND);
    }
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    bits_.assign(first, first + static_cast<std::size_t>(width_) * height_);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, window_dc);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> bits_;
};

}  // namespace tessaloom::win32::testing

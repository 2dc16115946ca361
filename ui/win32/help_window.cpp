/*
 * Shows a text in a window filled by a read-only edit, and puts texts on the clipboard. The window
 * is made on the first show and again after it was closed: WM_NCDESTROY clears both handles, and a
 * null handle is how the other methods know it is gone. Line feeds gain a return on the way out to
 * Windows and lose it again in text().
 */
#include "ui/win32/help_window.h"

#include <cstring>

#include "ui/win32/text.h"
#include "ui/win32/window_class.h"

namespace tessaloom::win32 {
namespace {

constexpr wchar_t kHelpClass[] = L"TessaloomHelp";

// The edit control wants Windows line ends.
std::wstring with_crlf(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  for (wchar_t c : text) {
    // Expects bare line feeds: "a\nb" becomes "a\r\nb", but a return already there would be
    // doubled.
    if (c == L'\n') out += L'\r';
    out += c;
  }
  return out;
}

}  // namespace

HelpWindow::~HelpWindow() {
  // WM_NCDESTROY arrives inside this call and writes to the members, which still exist here.
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK HelpWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null for messages that come before WM_NCCREATE has stored the pointer.
  auto* self = reinterpret_cast<HelpWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      // The default handling must still run: its result lets the creation go on.
      break;
    }
    case WM_SIZE:
      if (self && self->page_) {
        MoveWindow(self->page_, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      }
      return 0;
    case WM_NCDESTROY:
      if (self) {
        self->hwnd_ = nullptr;
        self->page_ = nullptr;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void HelpWindow::show(HWND owner, HINSTANCE instance, HFONT font, const std::wstring& caption,
                      const std::wstring& text) {
  if (!hwnd_) {
    register_once(window_class(instance, kHelpClass, window_proc, COLOR_WINDOW));
    hwnd_ = CreateWindowExW(0, kHelpClass, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, 760, 600, owner, nullptr, instance, this);
    if (!hwnd_) return;
    page_ = CreateWindowExW(
        0, L"EDIT", L"",
        // Without a horizontal scroll, long lines wrap at the edge.
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0,
        0, hwnd_, nullptr, instance, nullptr);
    SendMessageW(page_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT client;
    GetClientRect(hwnd_, &client);
    // The edit was made with no size, and WM_SIZE only resizes it once page_ is set.
    MoveWindow(page_, 0, 0, client.right, client.bottom, FALSE);
  }
  SetWindowTextW(hwnd_, caption.c_str());
  SetWindowTextW(page_, with_crlf(text).c_str());
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
}

std::wstring HelpWindow::text() const {
  if (!page_) return L"";
  std::wstring shown = window_text(page_);
  std::wstring out;
  for (wchar_t c : shown) {
    if (c != L'\r') out += c;
  }
  return out;
}

bool put_on_clipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return false;
  // Needed before SetClipboardData: it also makes owner the clipboard's owner.
  EmptyClipboard();
  const std::wstring crlf = with_crlf(text);
  // One more character for the closing null that CF_UNICODETEXT needs.
  const std::size_t bytes = (crlf.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool put = false;
  if (memory) {
    std::memcpy(GlobalLock(memory), crlf.c_str(), bytes);
    GlobalUnlock(memory);
    put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    // Once accepted, the memory belongs to the system; it is freed here only when refused.
    if (!put) GlobalFree(memory);
  }
  CloseClipboard();
  return put;
}

}  // namespace tessaloom::win32

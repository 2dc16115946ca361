/*
 * Works out the text an edit would hold after a paste, leaving the edit itself unchanged.
 */
#include "ui/win32/long_paste.h"

#include "ui/win32/text.h"

namespace tessaloom::win32 {

std::optional<std::wstring> text_after_paste(HWND edit) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(edit)) return std::nullopt;
  std::optional<std::wstring> pasted;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Copied while locked: the memory stays the clipboard's.
      pasted = text;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  if (!pasted) return std::nullopt;
  // A single-line edit keeps the first line, without the return before its line feed.
  if (const std::size_t line_feed = pasted->find(L'\n'); line_feed != std::wstring::npos) {
    // In "ab\r\ncd" the feed is at 3 and the return at 2, so "ab" stays.
    pasted->resize(line_feed > 0 && (*pasted)[line_feed - 1] == L'\r' ? line_feed - 1 : line_feed);
  }
  DWORD from = 0;
  DWORD to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  std::wstring text = window_text(edit);
  // replace throws when from lies past the end, and to below from would wrap the unsigned length.
  from = std::min<DWORD>(from, static_cast<DWORD>(text.size()));
  to = std::min<DWORD>(std::max(from, to), static_cast<DWORD>(text.size()));
  text.replace(from, to - from, *pasted);
  return text;
}

}  // namespace tessaloom::win32

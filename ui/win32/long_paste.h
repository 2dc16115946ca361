// A paste into a box that takes long texts, as the edit itself will make it:
// the clipboard's text up to its first line break in place of the selection,
// before the box's limit cuts it. The window gives the session that whole
// text, so that the session cuts it and says so, while the edit is given
// the paste once, already cut by its limit: under wine an edit takes as long
// to be given a long text anew, or a new font under it, as to take the paste.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tessaloom::win32 {

// The edit's text after a paste of what the clipboard holds now, with no
// limit; nothing when the clipboard holds no text.
std::optional<std::wstring> text_after_paste(HWND edit);

}  // namespace tessaloom::win32

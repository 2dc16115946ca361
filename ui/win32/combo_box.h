// A drop-down combo box that is the system's edit itself, answering the
// combo box messages (CB_*) and sending the notifications (CBN_*) of a
// standard CBS_DROPDOWN box. Under wine a standard combo box makes its list
// a top-level window at once, and each one costs the start-up more than ten
// labels; this one is a single window and makes its list the first time it
// opens. Its edge is the caller's WS_EX_CLIENTEDGE, as for a text box.
#pragma once

#include <windows.h>

namespace tessaloom::win32 {

inline constexpr wchar_t kComboBoxClass[] = L"TessaloomComboBox";

// What CreateWindowExW's last argument gives a combo box: the height of the
// box with its list dropped, as a standard combo box is made.
struct ComboBoxCreate {
  int dropped_height;
};

// Registers the window class for instance; false when Windows refused.
bool register_combo_box(HINSTANCE instance);

// Whether hwnd is such a box.
bool is_combo_box(HWND hwnd);

// Sets the font of the box's text alone, redrawn; its list keeps the font
// WM_SETFONT gave the box.
void set_combo_text_font(HWND box, HFONT font);

// Being an edit, the box sends its parent the edit's notifications (EN_*)
// itself. The parent hands each notification here first: an edit's from
// such a box is turned into the box's own (CBN_*), sent in its place, and
// the call is true; the parent then drops it.
bool forward_edit_notification(HWND from, WORD code);

// The height of the closed box for font: its edit's text and the edges.
int closed_combo_height(HFONT font);

}  // namespace tessaloom::win32

// A drop-down combo box made of one child window and its edit, answering
// the combo box messages (CB_*) and sending the notifications (CBN_*) of a
// standard CBS_DROPDOWN box. Under wine a standard combo box makes its list
// a top-level window at once, and each one costs the start-up more than ten
// labels; this one makes its list the first time it opens.
#pragma once

#include <windows.h>

namespace tessaloom::win32 {

inline constexpr wchar_t kComboBoxClass[] = L"TessaloomComboBox";

// What CreateWindowExW's last argument gives a combo box: the height of the
// box with its list dropped, as a standard combo box is made, and the text
// its edit starts with (the box itself keeps none).
struct ComboBoxCreate {
  int dropped_height;
  const wchar_t* text;
};

// Registers the window class for instance; false when Windows refused.
bool register_combo_box(HINSTANCE instance);

// The height of the closed box for font: its edit's text and the edges.
int closed_combo_height(HFONT font);

}  // namespace tessaloom::win32

// One Qt widget for one row of the layout table.
#pragma once

#include <QWidget>

#include "ui/layout/layout.h"

namespace tessaloom::qt {

// Twips to device-independent pixels; Qt scales those for high-DPI screens.
int to_pixels(int twips);

// The widget for a visible control, named after it, placed in parent with
// its text, font, colours, border and settings; the combo boxes' line edits
// are ready for the window's bindings. Returns null for the hidden lists.
QWidget* make_widget(const layout::Control& control, QWidget* parent);

}  // namespace tessaloom::qt

// The controls' Japanese fonts, resolved to faces the system has.
#pragma once

#include <QFont>

#include "ui/layout/layout.h"

namespace tessaloom::qt {

// Makes the window's face the application's, and keeps the Gothic faces'
// bold bold on scaled screens; call once, after the application exists and
// before the first widget is made.
void prepare_fonts();

// The mark's font, in the Windows face where the system has it, else in the
// nearest installed Japanese Gothic face.
QFont font_for(layout::FontMark mark);

}  // namespace tessaloom::qt

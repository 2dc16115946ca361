// The controls' Japanese fonts, resolved to faces the system has.
#pragma once

#include <QFont>

#include "ui/layout/layout.h"

namespace tessaloom::qt {

// Maps the Windows Gothic faces to the nearest installed Japanese Gothic
// faces, and keeps their bold bold on scaled screens; call once, after the
// application exists and before the first widget is painted.
void install_font_substitutes();

QFont font_for(layout::FontMark mark);

}  // namespace tessaloom::qt

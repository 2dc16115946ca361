// The controls' Japanese fonts, resolved to faces the system has.
#pragma once

#include <QFont>

#include "ui/layout/layout.h"

namespace tessaloom::qt {

// Maps the Windows Gothic faces to the nearest installed Japanese Gothic
// faces; call once before the first widget is made.
void InstallFontSubstitutes();

QFont FontFor(layout::FontMark mark);

}  // namespace tessaloom::qt

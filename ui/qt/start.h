// The program's start, from the application object to the shown window:
// everything main() does before the event loop, kept in one place so that
// the start-up benchmark starts exactly what ships.
#pragma once

#include <memory>

#include "ui/qt/main_window.h"

namespace tessaloom::qt {

// Names the application for the desktop, gives it its icon and fonts, and
// makes and shows the calculator window. Call once, after the QApplication
// exists; the window is painted once the event loop runs.
std::unique_ptr<MainWindow> start_window();

}  // namespace tessaloom::qt

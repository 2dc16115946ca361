// Renders the window as it opens into a PNG, without a display:
//   QT_QPA_PLATFORM=offscreen tessaloom_screenshot out.png
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessaloom_screenshot FILE.png\n");
    return 2;
  }
  tessaloom::qt::InstallFontSubstitutes();
  tessaloom::qt::MainWindow window;
  window.show();
  QApplication::processEvents();
  if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "tessaloom_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// Tessaloom: the weapon damage and swing speed calculator.
#include <QApplication>
#include <QIcon>

#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tessaloom");
  QApplication::setDesktopFileName("io.github.tessaloom.Tessaloom");
  QIcon own;
  for (const char* size : {"32", "48", "256"}) {
    own.addFile(QString(":/icons/tessaloom-%1.png").arg(size));
  }
  QApplication::setWindowIcon(QIcon::fromTheme("io.github.tessaloom.Tessaloom", own));
  tessaloom::qt::prepare_fonts();
  tessaloom::qt::MainWindow window;
  window.show();
  return QApplication::exec();
}

// Tessaloom: the weapon damage and swing speed calculator.
#include <QApplication>

#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tessaloom");
  QApplication::setDesktopFileName("io.github.tessaloom.Tessaloom");
  QApplication::setWindowIcon(QIcon::fromTheme("io.github.tessaloom.Tessaloom"));
  tessaloom::qt::InstallFontSubstitutes();
  tessaloom::qt::MainWindow window;
  window.show();
  return QApplication::exec();
}

// Tessaloom: the weapon damage and swing speed calculator.
#include <QApplication>

#include "ui/qt/start.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto window = tessaloom::qt::start_window();
  return QApplication::exec();
}

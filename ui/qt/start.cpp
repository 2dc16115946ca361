#include "ui/qt/start.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QSize>
#include <QTimer>

#include "ui/qt/fonts.h"

namespace tessaloom::qt {
namespace {

// Given its size, an icon file is read only when a pixmap of it is asked
// for; without one, every image in it is decoded at once.
QIcon own_icon(std::initializer_list<int> sizes) {
  QIcon icon;
  for (const int size : sizes) {
    icon.addFile(QStringLiteral(":/icons/tessaloom-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

// The 256-pixel image is for window switchers on dense screens; decoding it
// before the window shows costs the start-up about 16 ms and 0.6 MB, so it
// comes once the window has painted. The X window icon holds every size the
// icon has, so the first frame gets the two small ones only.
class FullIconAfterFirstPaint final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        QApplication::setWindowIcon(own_icon({32, 48, 256}));
        deleteLater();
      });
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<MainWindow> start_window() {
  QApplication::setApplicationName(QStringLiteral("Tessaloom"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.tessaloom.Tessaloom"));
  // No icon theme lookup: the installed theme icon is this same artwork, and
  // asking the theme for it costs about as much as building the whole window.
  // Menus and docks take the icon from the desktop entry anyway.
  QApplication::setWindowIcon(own_icon({32, 48}));
  prepare_fonts();
  auto window = std::make_unique<MainWindow>();
  window->installEventFilter(new FullIconAfterFirstPaint(window.get()));
  window->show();
  return window;
}

}  // namespace tessaloom::qt

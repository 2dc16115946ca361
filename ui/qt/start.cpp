#include "ui/qt/start.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QSize>
#include <QTimer>

#include "ui/qt/fonts.h"

namespace tessaloom::qt {
namespace {

// The window's icon is only the window manager's to draw, never part of the
// window's first frame, so it comes once that frame is painted: decoding
// its images costs the start-up more than building some of the controls.
// Two sizes: larger ones, for menus, docks and switchers, come from the
// installed desktop entry's icon, which the desktop file name points to.
class IconAfterFirstPaint final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        QIcon icon;
        for (const int size : {32, 48}) {
          icon.addFile(QStringLiteral(":/icons/tessaloom-%1.png").arg(size), QSize(size, size));
        }
        QApplication::setWindowIcon(icon);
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
  prepare_fonts();
  auto window = std::make_unique<MainWindow>();
  window->installEventFilter(new IconAfterFirstPaint(window.get()));
  window->show();
  return window;
}

}  // namespace tessaloom::qt

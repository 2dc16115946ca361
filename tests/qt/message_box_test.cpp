// Where the window's message box stands. Run offscreen with the other window
// tests, and on a bare X server by qt_message_box_on_x11: neither has a
// window manager, and on X11 Qt guessed the frame and placed the box off
// centre. The window is only shown and exposed: without a window manager no
// one makes it active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "ui/qt/main_window.h"

namespace tessaloom::qt::testing {
namespace {

// The box stands centred on the calculator; where the calculator hangs off
// the screen, the box stays whole on it.
TEST(MessageBox, IsCentredOnTheWindow) {
  MainWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  struct Case {
    const char* name;
    QPoint window_at;
    bool room;  // room on the screen for the box centred there
  };
  const QRect screen = window.screen()->availableGeometry();
  const Case cases[] = {
      {"mid-screen", screen.center() - QPoint(window.width() / 2, window.height() / 2), true},
      {"half off the screen's left edge", screen.topLeft() - QPoint(300, 0), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.move(c.window_at);
    QTest::qWait(50);
    QRect box;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (shown == nullptr || !shown->isVisible()) return;
      QTest::qWait(50);  // mapped where it was placed
      box = shown->frameGeometry();
      shown->button(QMessageBox::Ok)->click();
    });
    closer.start();
    // No assistant was found at load: the press shows the box.
    QTest::mouseClick(window.control("Command1"), Qt::LeftButton);
    ASSERT_FALSE(box.isEmpty()) << "no message box";
    const QRect outer = window.frameGeometry();
    EXPECT_LE(std::abs(box.center().y() - outer.center().y()), 1)
        << "box at " << box.y() << ", " << box.height() << " high; window at " << outer.y() << ", "
        << outer.height() << " high";
    if (c.room) {
      EXPECT_LE(std::abs(box.center().x() - outer.center().x()), 1)
          << "box at " << box.x() << ", " << box.width() << " wide; window at " << outer.x() << ", "
          << outer.width() << " wide";
    } else {
      EXPECT_EQ(box.left(), screen.left()) << "as near the centre as the screen allows";
    }
    EXPECT_TRUE(screen.contains(box)) << box.x() << "," << box.y();
  }
}

}  // namespace
}  // namespace tessaloom::qt::testing

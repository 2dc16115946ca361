// Renders the window into a PNG, without a display:
//   QT_QPA_PLATFORM=offscreen tessaloom_screenshot out.png [POSE]
// or, with "-" for the file, keeps the window open on the display for a
// screen capture (scripts/screenshot.sh --in-use).
// As it opens, or with --in-use after a player has typed a character in, with
// a large flat increase, and picked a weapon, so that filled tables, three-digit
// staminas side by side and a four-digit total can be checked by eye too; or
// the help page, with --help-page. With --stale a flat increase too large for
// the crossbow leaves results greyed; with --stopped-press "data get" is
// pressed against an assistant that sends a reply it cannot read (the
// stand-in, started with --raw 1227:1=1000000), and its note shows.
// With --stale-tooltip, the same failure with the tooltip of the greyed high
// end of the damage shown. With --compare, the comparison window of the
// window in use, with two more weapons selected for its plot.
// With "-", once the window has painted, the one line "crop WxH+X+Y" on the
// standard output gives the screen's pixels the window and the windows it
// shows beside it (the note, a tooltip) cover together.
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto pose = [&](const char* name) { return argc == 3 && std::strcmp(argv[2], name) == 0; };
  const bool in_use = pose("--in-use");
  const bool help_page = pose("--help-page");
  const bool stale_tooltip = pose("--stale-tooltip");
  const bool stale = pose("--stale") || stale_tooltip;
  const bool stopped_press = pose("--stopped-press");
  const bool compare = pose("--compare");
  if (argc != 2 && !in_use && !help_page && !stale && !stopped_press && !compare) {
    std::fprintf(stderr,
                 "usage: tessaloom_screenshot FILE.png|- "
                 "[--in-use | --help-page | --stale | --stale-tooltip | --stopped-press | "
                 "--compare]\n");
    return 2;
  }
  tessaloom::qt::prepare_fonts();
  tessaloom::qt::MainWindow window;
  window.show();
  QApplication::processEvents();
  if (in_use || compare) {
    const std::pair<const char*, const char*> typed[] = {{"txt_myStr", "120"},
                                                         {"txt_myTAC", "100"},
                                                         {"txt_myANA", "100"},
                                                         {"txt_myLBJ", "100"},
                                                         {"txt_myDMGup", "999"}};
    for (const auto& [box, text] : typed) {
      auto* edit = static_cast<QLineEdit*>(window.control(box));
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, text);
    }
    auto* axes = static_cast<QComboBox*>(window.control("cmb_myWepon3"));
    axes->setFocus();
    QTest::keyClick(axes, Qt::Key_Down);  // picks "axe" on the closed box
    auto* speed = static_cast<QComboBox*>(window.control("Combo1"));
    speed->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(speed, Qt::Key_Down);  // "10"
    QApplication::processEvents();
  }
  if (stale) {
    auto* flat = static_cast<QLineEdit*>(window.control("txt_myDMGup"));
    flat->setFocus();
    flat->selectAll();
    QTest::keyClicks(flat, "1e4");
    auto* bows = static_cast<QComboBox*>(window.control("cmb_myWepon8"));
    bows->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(bows, Qt::Key_Down);  // "crossbow"
    QApplication::processEvents();
  }
  if (stopped_press) {
    QTest::mouseClick(window.control("Command1"), Qt::LeftButton);
    QApplication::processEvents();
  }
  if (help_page) {
    QTest::keyClick(&window, Qt::Key_F1);
    QApplication::processEvents();
  }
  if (compare) {
    QTest::keyClick(&window, Qt::Key_F2);
    QTableView* table = window.comparison_window()->table();
    table->selectionModel()->select(table->model()->index(5, 0),  // katana
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(49, 0),  // crossbow
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Every column in view, whatever the screen the offscreen platform pretends.
    QWidget* shown = window.comparison_window();
    const int wide = table->horizontalHeader()->length() + 2 * table->frameWidth() +
                     table->verticalScrollBar()->sizeHint().width() + 16;
    shown->resize(std::max(shown->width(), wide), shown->height());
    QApplication::processEvents();
  }
  // Shown once the window stands where it is shown: as the pointer resting
  // on the greyed high end of the damage would show it.
  const auto show_tooltip = [&window] {
    QWidget* high = window.control("lbl_myWepMaxDMG2");
    // The pointer itself off the window: its arrival there must not end the tip.
    if (const QScreen* screen = high->screen()) QCursor::setPos(screen->geometry().bottomRight());
    QToolTip::showText(high->mapToGlobal(high->rect().center()), high->toolTip());
  };
  if (stale_tooltip) {
    if (std::strcmp(argv[1], "-") == 0) {
      // Once more after the window's first events, which at a scale of 2 took the first one away.
      QTimer::singleShot(300, show_tooltip);
      QTimer::singleShot(800, show_tooltip);
    } else {
      show_tooltip();
      QApplication::processEvents();
    }
  }
  if (std::strcmp(argv[1], "-") == 0) {
    QTimer::singleShot(1400, [] {
      QRect covered;
      qreal ratio = 1;
      for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (!shown->isVisible()) continue;
        covered |= shown->frameGeometry();
        ratio = shown->devicePixelRatioF();
      }
      std::printf("crop %dx%d+%d+%d\n", qRound(covered.width() * ratio),
                  qRound(covered.height() * ratio), qRound(covered.x() * ratio),
                  qRound(covered.y() * ratio));
      std::fflush(stdout);
    });
    return app.exec();
  }
  QWidget* shown = help_page ? window.help_window()
                   : compare ? static_cast<QWidget*>(window.comparison_window())
                             : &window;
  if (shown == nullptr || !shown->grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "tessaloom_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// Random keys into the calculator window for a given time, as a player
// hammering the keyboard would, printing the resident memory as it goes:
//   soak_probe SECONDS [SEED]
// Each line is "rss SECONDS KILOBYTES". SOAK_PIXMAP_CACHE_KB sets Qt's pixmap
// cache limit (10240 unless set), to tell its share of the memory apart.
// The keys go wherever the focus is, into a message box or menu too, so that
// every path a key opens is closed again by keys. Each key is sent from a
// timer of its own, set before the key goes out: a timer is never fired again
// while its own call runs, and a key that opens a message box runs that box's
// loop inside the call.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

#include "ui/qt/start.h"

namespace {

long resident_kilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Keys that move, edit, press and open; what is typed comes apart below.
constexpr std::array<Key, 20> kKeys = {{
    {Qt::Key_Tab},
    {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Backspace},
    {Qt::Key_Delete},
    {Qt::Key_Left},
    {Qt::Key_Right},
    {Qt::Key_Up},
    {Qt::Key_Down},
    {Qt::Key_Home},
    {Qt::Key_End},
    {Qt::Key_PageUp},
    {Qt::Key_PageDown},
    {Qt::Key_Return},
    {Qt::Key_Space},
    {Qt::Key_Escape},
    {Qt::Key_F1},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_Down, Qt::AltModifier},
}};

constexpr char kTyped[] = "0123456789012345678901234567890123456789-+.eE abcxyz";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soak_probe SECONDS [SEED]\n");
    return 2;
  }
  const long seconds = std::atol(argv[1]);
  std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 20261219u);
  QApplication app(argc, argv);
  if (const char* kb = std::getenv("SOAK_PIXMAP_CACHE_KB"))
    QPixmapCache::setCacheLimit(std::atoi(kb));
  // Started as the program starts it, fonts and icon included.
  const std::unique_ptr<tessaloom::qt::MainWindow> shown = tessaloom::qt::start_window();
  tessaloom::qt::MainWindow& window = *shown;

  QElapsedTimer clock;
  clock.start();
  long next_report = 0;
  long keys = 0;
  std::function<void()> tick = [&] {
    const long elapsed = clock.elapsed() / 1000;
    if (elapsed >= next_report) {
      std::printf("rss %ld %ld\n", elapsed, resident_kilobytes());
      std::fflush(stdout);
      next_report += 30;
    }
    if (elapsed >= seconds) {
      std::printf("rss %ld %ld\nkeys %ld\n", elapsed, resident_kilobytes(), keys);
      // Ended as a player ends it, also from inside a box the keys opened:
      // what the window does as it closes is part of the run.
      window.close();
      QApplication::exit(0);
      return;
    }
    QTimer::singleShot(0, &window, tick);
    QWidget* top = QApplication::activePopupWidget();
    if (top == nullptr) top = QApplication::activeModalWidget();
    if (top == nullptr) top = &window;
    QWidget* target = top->focusWidget() != nullptr ? top->focusWidget() : top;
    ++keys;
    if (random() % 3 != 0) {
      QTest::keyClick(target, kTyped[random() % (sizeof kTyped - 1)]);
    } else {
      const Key& key = kKeys[random() % kKeys.size()];
      QTest::keyClick(target, key.key, key.modifiers);
    }
  };
  QTimer::singleShot(0, &window, tick);
  return QApplication::exec();
}

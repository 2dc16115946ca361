// Starts, shows one window and quits once it has been painted, then prints
// its peak resident memory: "window" is the calculator, "bare" an empty
// QWidget of the same size, so the two differ only in what the window adds.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

namespace {

class QuitAfterPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // The children paint in the same pass; quit once it is over.
      QTimer::singleShot(0, qApp, &QApplication::quit);
      watched->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool bare = argc == 2 && std::strcmp(argv[1], "bare") == 0;
  if (argc != 2 || (!bare && std::strcmp(argv[1], "window") != 0)) {
    std::fprintf(stderr, "usage: startup_probe window|bare\n");
    return 2;
  }
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> shown;
  if (bare) {
    shown = std::make_unique<QWidget>();
    shown->resize(444, 218);
  } else {
    tessaloom::qt::prepare_fonts();
    shown = std::make_unique<tessaloom::qt::MainWindow>();
  }
  QuitAfterPaint quit;
  shown->installEventFilter(&quit);
  shown->show();
  QApplication::exec();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);  // kilobytes
  return 0;
}

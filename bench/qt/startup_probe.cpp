// Starts, shows one window and quits once it has been painted, then prints
// its peak resident memory. "window" is the program's own start path, as
// main() runs it; "bare" is an empty QWidget of the same size that draws a
// line in each of the window's fonts, so the two differ only in what the
// window adds to any window that shows its texts.
#include <sys/resource.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/layout/layout.h"
#include "ui/qt/fonts.h"
#include "ui/qt/start.h"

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

constexpr tessaloom::layout::FontMark kMarks[] = {
    tessaloom::layout::FontMark::kWindow, tessaloom::layout::FontMark::G9,
    tessaloom::layout::FontMark::G12,     tessaloom::layout::FontMark::G15B,
    tessaloom::layout::FontMark::P9B,     tessaloom::layout::FontMark::P11B,
    tessaloom::layout::FontMark::P14B};

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    int top = 0;
    for (const auto mark : kMarks) {
      painter.setFont(tessaloom::qt::font_for(mark));
      top += painter.fontMetrics().height();
      painter.drawText(4, top, QStringLiteral("筋力 100 2.5 ﾀﾞﾒｰｼﾞ"));
    }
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
    tessaloom::qt::prepare_fonts();
    shown = std::make_unique<BareWindow>();
    shown->resize(444, 218);
    shown->show();
  } else {
    shown = tessaloom::qt::start_window();
  }
  QuitAfterPaint quit;
  shown->installEventFilter(&quit);
  QApplication::exec();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);  // kilobytes
  return 0;
}

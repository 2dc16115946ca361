// Starts, shows one window and stops at its first paint: prints the time
// since it was launched (TESSALOOM_LAUNCHED_NS, the launcher's clock just
// before it started the program, in nanoseconds since the epoch) and its peak
// resident memory, then ends at once, so that neither the clock nor an
// instruction count under callgrind sees the teardown or what the program
// does after that frame. "window" is the program's own start path, as main()
// runs it; "bare" is a plain QWidget of the same size with one plain QLabel
// for every text the window draws in its first frame, in the same font and
// place: the least any window that shows those texts must do.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ui/layout/layout.h"
#include "ui/qt/fonts.h"
#include "ui/qt/start.h"

namespace {

[[noreturn]] void report_and_end() {
  const char* launched = std::getenv("TESSALOOM_LAUNCHED_NS");
  const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Microseconds since the launch, and kilobytes.
  std::printf("%lld %ld\n", launched ? (now - std::atoll(launched)) / 1000 : 0LL, usage.ru_maxrss);
  std::fflush(stdout);
  _exit(0);
}

class EndAfterPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    // The children paint in the same pass; it is over once the events
    // already queued have run.
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &report_and_end);
    return false;
  }
};

int to_pixels(int twips) {
  return (twips + tessaloom::layout::kTwipsPerPixel / 2) / tessaloom::layout::kTwipsPerPixel;
}

std::unique_ptr<QWidget> bare_window() {
  tessaloom::qt::prepare_fonts();
  auto window = std::make_unique<QWidget>();
  window->resize(to_pixels(tessaloom::layout::kClientWidth),
                 to_pixels(tessaloom::layout::kClientHeight));
  for (const tessaloom::layout::Control& c : tessaloom::layout::kControls) {
    if (!c.visible || c.text.empty()) continue;
    auto* label =
        new QLabel(QString::fromUtf8(c.text.data(), static_cast<int>(c.text.size())), window.get());
    label->setFont(tessaloom::qt::font_for(c.font));
    label->setGeometry(to_pixels(c.rect.left), to_pixels(c.rect.top), to_pixels(c.rect.width),
                       to_pixels(c.rect.height));
  }
  window->show();
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  const bool bare = argc == 2 && std::strcmp(argv[1], "bare") == 0;
  if (argc != 2 || (!bare && std::strcmp(argv[1], "window") != 0)) {
    std::fprintf(stderr, "usage: startup_probe window|bare\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::unique_ptr<QWidget> shown = bare ? bare_window() : tessaloom::qt::start_window();
  EndAfterPaint end;
  shown->installEventFilter(&end);
  return QApplication::exec();
}

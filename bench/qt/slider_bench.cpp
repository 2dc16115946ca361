// A player's slider step through the real widget, until every widget the
// step changed shows its new text, against the same step on the bare core.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <array>
#include <string>

#include "bench/fixed_iterations.h"
#include "calc/calculator.h"
#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

namespace {

using tessaloom::Calculator;
using tessaloom::Slider;

// Right then Left, so every step changes the value and the texts it drives.
void BM_WindowSliderStep(benchmark::State& state) {
  tessaloom::qt::MainWindow window;
  window.show();
  QApplication::processEvents();
  auto* slider = window.findChild<QSlider*>("sld_myTAC");
  auto* box = window.findChild<QLineEdit*>("txt_myTAC");
  auto* bonus = window.findChild<QLabel*>("lbl_myTACDMG");
  auto* total = window.findChild<QLineEdit*>("txt_myTotalDMG");
  slider->setFocus();
  // The mirror is synchronous: the texts are in place when the key returns.
  // Checked after a step and after the last, outside the loop: the floor
  // checks nothing while it runs either.
  const auto in_step = [&] {
    const Calculator& core = window.calculator();
    return box->text().toStdString() == core.text(tessaloom::Field::txt_myTAC) &&
           bonus->text().toStdString() == core.text(tessaloom::Field::lbl_myTACDMG) &&
           total->text().toStdString() == core.text(tessaloom::Field::txt_myTotalDMG) &&
           slider->value() == core.slider(Slider::sld_myTAC);
  };
  QTest::keyClick(slider, Qt::Key_Right);
  QTest::keyClick(slider, Qt::Key_Left);
  if (!in_step()) {
    state.SkipWithError("a widget lags behind the core");
    return;
  }
  bool up = true;
  for (auto _ : state) {
    QTest::keyClick(slider, up ? Qt::Key_Right : Qt::Key_Left);
    up = !up;
  }
  if (!in_step()) state.SkipWithError("a widget lags behind the core");
}
TESSALOOM_BENCHMARK(BM_WindowSliderStep);

// The same step until the window has painted it: only the widgets it changed
// are redrawn.
void BM_WindowPaintedStep(benchmark::State& state) {
  tessaloom::qt::MainWindow window;
  window.show();
  QApplication::processEvents();
  auto* slider = window.findChild<QSlider*>("sld_myTAC");
  slider->setFocus();
  bool up = true;
  for (auto _ : state) {
    QTest::keyClick(slider, up ? Qt::Key_Right : Qt::Key_Left);
    up = !up;
    QCoreApplication::sendPostedEvents();  // the update request: the paint itself
    QApplication::processEvents();
  }
}
TESSALOOM_BENCHMARK(BM_WindowPaintedStep);

// The floor of a painted step: one label of the same window repainted, with
// the same event round trip. What a step costs above it is its own painting.
void BM_WindowOneLabelPainted(benchmark::State& state) {
  tessaloom::qt::MainWindow window;
  window.show();
  QApplication::processEvents();
  auto* label = window.findChild<QLabel*>("lbl_myTACDMG");
  for (auto _ : state) {
    label->update();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}
TESSALOOM_BENCHMARK(BM_WindowOneLabelPainted);

// The floors of a step: what any window must do to show it. The slider,
// its signals blocked, takes the same key and moves as a bare one does, and
// the texts the step changes are put straight into the same widgets, with
// none of the session, the core or the text fitting between them.
struct StepFloor {
  explicit StepFloor(tessaloom::qt::MainWindow& window)
      : slider(window.findChild<QSlider*>("sld_myTAC")),
        box(window.findChild<QLineEdit*>("txt_myTAC")),
        bonus(window.findChild<QLabel*>("lbl_myTACDMG")),
        total(window.findChild<QLineEdit*>("txt_myTotalDMG")) {
    // The texts of both ends of the step, as the window shows them.
    for (const int up : {1, 0}) {
      QTest::keyClick(slider, up ? Qt::Key_Right : Qt::Key_Left);
      texts[up] = {box->text(), bonus->text(), total->text()};
    }
    slider->blockSignals(true);
  }
  ~StepFloor() { slider->blockSignals(false); }
  void step(bool up) {
    QTest::keyClick(slider, up ? Qt::Key_Right : Qt::Key_Left);
    const auto& shown = texts[up ? 1 : 0];
    box->setText(shown[0]);
    bonus->setText(shown[1]);
    total->setText(shown[2]);
  }
  QSlider* slider;
  QLineEdit* box;
  QLabel* bonus;
  QLineEdit* total;
  std::array<std::array<QString, 3>, 2> texts;
};

// The floor of a step: its key and its texts set straight, painted or not.
void run_step_floor(benchmark::State& state, bool painted) {
  tessaloom::qt::MainWindow window;
  window.show();
  QApplication::processEvents();
  window.findChild<QSlider*>("sld_myTAC")->setFocus();
  StepFloor floor(window);
  bool up = true;
  for (auto _ : state) {
    floor.step(up);
    up = !up;
    if (painted) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
  }
}

void BM_KeyStepFloor(benchmark::State& state) {
  run_step_floor(state, false);
}
TESSALOOM_BENCHMARK(BM_KeyStepFloor);

void BM_PaintedStepFloor(benchmark::State& state) {
  run_step_floor(state, true);
}
TESSALOOM_BENCHMARK(BM_PaintedStepFloor);

// Also counts the fields each step reports changed: the window redraws those.
void BM_CoreSliderStep(benchmark::State& state) {
  Calculator core;
  std::size_t notified = 0;
  core.set_observer([&](const tessaloom::Changes& changed) { notified += changed.fields.count(); });
  bool up = true;
  int value = 0;
  for (auto _ : state) {
    value += up ? 1 : -1;
    up = !up;
    core.scroll(Slider::sld_myTAC, value);
    benchmark::DoNotOptimize(core.text(tessaloom::Field::lbl_myTACDMG).data());
  }
  // A label, not a counter: the ratio script reads the runs as CSV, which
  // takes a counter only if every benchmark of the program has it.
  state.SetLabel(
      "fields notified per step: " +
      std::to_string(static_cast<double>(notified) / static_cast<double>(state.iterations())));
}
TESSALOOM_BENCHMARK(BM_CoreSliderStep);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tessaloom::qt::prepare_fonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// A keystroke in the calculator window with the comparison open against the
// same keystroke with it closed, until every widget shows its text: a damage
// key, a Dexterity key (the stamina the game gives) and a new speed
// increase picked in its box; and a key in the comparison's stamina box
// against the damage key with the comparison closed.
#include <benchmark/benchmark.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string_view>

#include "bench/fixed_iterations.h"
#include "ui/qt/compare_window.h"
#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

namespace {

enum class Keystroke { kDamage, kDexterity, kSpeed, kComparisonStamina };

// Each keystroke and the one that takes it back, so that every step changes
// the texts it drives.
struct Keys {
  QWidget* target;
  Qt::Key forth, back;
};

Keys keys_for(tessaloom::qt::MainWindow& window, Keystroke keystroke) {
  switch (keystroke) {
    case Keystroke::kDamage:
      return {window.control("txt_myDMGup"), Qt::Key_5, Qt::Key_Backspace};
    case Keystroke::kDexterity:
      return {window.control("txt_myDex"), Qt::Key_5, Qt::Key_Backspace};
    case Keystroke::kSpeed:
      return {window.control("Combo1"), Qt::Key_Down, Qt::Key_Up};
    case Keystroke::kComparisonStamina:
      return {window.comparison_window()->stamina_box(), Qt::Key_Up, Qt::Key_Down};
  }
  return {};
}

// Until the texts are in the widgets (what the keystroke itself costs; the
// paint follows when the event loop runs), or until painted.
void run(benchmark::State& state, Keystroke keystroke, bool open, bool painted = false) {
  tessaloom::qt::MainWindow window;
  window.show();
  QApplication::processEvents();
  window.control("cmb_myWepon1")->setFocus();
  QTest::keyClick(window.control("cmb_myWepon1"), Qt::Key_Down);  // a weapon: a plotted line
  if (open) {
    QTest::keyClick(&window, Qt::Key_F2);
    window.comparison_window()->resize(1400, 900);  // every column in view
    QApplication::processEvents();
  }
  const Keys keys = keys_for(window, keystroke);
  keys.target->setFocus();
  if (auto* box = qobject_cast<QLineEdit*>(keys.target)) box->end(false);
  bool forth = true;
  for (auto _ : state) {
    QTest::keyClick(keys.target, forth ? keys.forth : keys.back);
    forth = !forth;
    if (!painted) continue;
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

void BM_DamageKeyClosed(benchmark::State& state) {
  run(state, Keystroke::kDamage, false);
}
void BM_DamageKeyOpen(benchmark::State& state) {
  run(state, Keystroke::kDamage, true);
}
void BM_DexterityKeyClosed(benchmark::State& state) {
  run(state, Keystroke::kDexterity, false);
}
void BM_DexterityKeyOpen(benchmark::State& state) {
  run(state, Keystroke::kDexterity, true);
}
void BM_SpeedKeyClosed(benchmark::State& state) {
  run(state, Keystroke::kSpeed, false);
}
void BM_SpeedKeyOpen(benchmark::State& state) {
  run(state, Keystroke::kSpeed, true);
}
void BM_ComparisonStaminaKey(benchmark::State& state) {
  run(state, Keystroke::kComparisonStamina, true);
}
// The same new speed increase until painted: with the comparison open, the
// table's changed columns and the plot are drawn again.
void BM_SpeedKeyClosedPainted(benchmark::State& state) {
  run(state, Keystroke::kSpeed, false, true);
}
void BM_SpeedKeyOpenPainted(benchmark::State& state) {
  run(state, Keystroke::kSpeed, true, true);
}
TESSALOOM_BENCHMARK(BM_DamageKeyClosed);
TESSALOOM_BENCHMARK(BM_DamageKeyOpen);
TESSALOOM_BENCHMARK(BM_DexterityKeyClosed);
TESSALOOM_BENCHMARK(BM_DexterityKeyOpen);
TESSALOOM_BENCHMARK(BM_SpeedKeyClosed);
TESSALOOM_BENCHMARK(BM_SpeedKeyOpen);
TESSALOOM_BENCHMARK(BM_ComparisonStaminaKey);
TESSALOOM_BENCHMARK(BM_SpeedKeyClosedPainted);
TESSALOOM_BENCHMARK(BM_SpeedKeyOpenPainted);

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

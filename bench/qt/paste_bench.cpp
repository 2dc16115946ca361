// A long clipboard pasted with Ctrl+V into the window's boxes, until the box
// shows what it keeps, the cut hint is shown where the paste was cut, and a
// key typed after it (Backspace) has arrived; against the same paste and key
// in a bare QLineEdit of the same toolkit, whose own limit cuts it the same.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <string_view>

#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"
#include "ui/session/session.h"

namespace {

// The boxes pasted into: a number box of three characters, the number box
// without a limit, a weapon box and the speed box; by the names the
// benchmarks carry (Google Benchmark names of letters only, as the ratio
// scripts read them).
struct Box {
  const char* word;
  std::string_view name;
};
constexpr Box kBoxes[] = {{"Strength", "txt_myStr"},
                          {"Total", "txt_myTotalDMG"},
                          {"Weapon", "cmb_myWepon1"},
                          {"Speed", "Combo1"}};
struct Length {
  const char* word;
  int characters;
};
constexpr Length kLengths[] = {{"FortyThousand", 40000}, {"Million", 1000000}};

QLineEdit* edit_of(QWidget* widget) {
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(widget);
}

// One paste over the whole text and one key after it; true when the box
// then holds as much as it must.
bool paste_and_key(QLineEdit* edit, qsizetype kept) {
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  return edit->text().size() == kept - 1;
}

// What a box keeps of a long paste: its own limit, or the longest text any box holds.
int kept_by(const tessaloom::layout::Control& row) {
  return row.max_length > 0 ? row.max_length : tessaloom::layout::kLongestBoxText;
}

void window_paste(benchmark::State& state, const Box& box, const Length& length) {
  const tessaloom::layout::Control& row = *tessaloom::layout::find_control(box.name);
  tessaloom::qt::MainWindow window;
  window.show();
  QApplication::processEvents();
  QWidget* widget = window.control(box.name);
  QLineEdit* edit = edit_of(widget);
  // Digits: every box takes them, and a number box reads them.
  QGuiApplication::clipboard()->setText(QString(length.characters, QLatin1Char('7')));
  edit->setFocus();
  // A box with a limit of its own takes what fits, as a Windows edit does;
  // the others keep the longest text and say so.
  const bool cut = row.max_length == 0;
  for (auto _ : state) {
    if (!paste_and_key(edit, kept_by(row))) {
      state.SkipWithError("the box does not keep what it must");
      break;
    }
    state.PauseTiming();
    // Shortened by the key, the box holds no cut paste: the hint is checked on one.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    const bool hinted = widget->toolTip() == QString::fromUtf8(tessaloom::session::kCutPasteHint);
    state.ResumeTiming();
    if (hinted != cut) {
      state.SkipWithError("the cut hint is missing, or shown for an uncut paste");
      break;
    }
  }
}

// The floor: the same clipboard and keys in a bare line edit of the same
// limit, through its own paste.
void bare_paste(benchmark::State& state, int limit, const Length& length) {
  QLineEdit edit;
  edit.setMaxLength(limit);
  edit.show();
  QApplication::processEvents();
  QGuiApplication::clipboard()->setText(QString(length.characters, QLatin1Char('7')));
  edit.setFocus();
  for (auto _ : state) {
    if (!paste_and_key(&edit, limit)) {
      state.SkipWithError("the bare edit does not keep its limit");
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tessaloom::qt::prepare_fonts();
  for (const Length& length : kLengths) {
    for (const Box& box : kBoxes) {
      benchmark::RegisterBenchmark(
          (std::string("BM_Paste") + length.word + "Into" + box.word).c_str(),
          [&box, &length](benchmark::State& state) { window_paste(state, box, length); })
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark((std::string("BM_BarePaste") + length.word).c_str(),
                                 [&length](benchmark::State& state) {
                                   bare_paste(state, tessaloom::layout::kLongestBoxText, length);
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        (std::string("BM_BarePaste") + length.word + "IntoThree").c_str(),
        [&length](benchmark::State& state) { bare_paste(state, 3, length); })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The comparison window's every cell and header drawn whole, for inputs
// that give its widest texts, at each scale the fit tests run at.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "tests/qt/window_fixture.h"
#include "ui/qt/compare_plot.h"
#include "ui/qt/compare_window.h"

namespace tessaloom::qt::testing {
namespace {

class CompareFit : public WindowTest {
 protected:
  // Each text of the table against its column's width, with the margins the
  // style draws item texts within.
  void ExpectEveryTextWhole(const char* inputs) {
    QTableView* table = window_->comparison_window()->table();
    const QFontMetrics metrics(table->font());
    const int margin =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    const QAbstractItemModel* shown = table->model();
    for (int c = 0; c < shown->columnCount(); ++c) {
      const QString header = shown->headerData(c, Qt::Horizontal).toString();
      EXPECT_LE(QFontMetrics(table->horizontalHeader()->font()).horizontalAdvance(header) + margin,
                table->columnWidth(c))
          << inputs << ": header " << header.toStdString();
      for (int r = 0; r < shown->rowCount(); ++r) {
        const QString text = shown->index(r, c).data().toString();
        EXPECT_LE(metrics.horizontalAdvance(text) + margin, table->columnWidth(c))
            << inputs << ": \"" << text.toStdString() << "\" in column " << c;
      }
    }
  }
};

TEST_F(CompareFit, EveryCellAndHeaderIsWholeForTheWidestTexts) {
  QTest::keyClick(window_.get(), Qt::Key_F2);
  ASSERT_NE(window_->comparison_window(), nullptr);
  ExpectEveryTextWhole("first state");
  // Large damages and the dashes of damages that overflow.
  for (const char* box : {"txt_myStr", "txt_myTAC", "txt_myANA", "txt_myLBJ"}) Type(box, "999");
  Type("txt_myDMGup", "1e3");
  ExpectEveryTextWhole("large damages");
  // Speeds of 1 and 2: swing times of a hundred seconds, and their next steps.
  Type("Combo1", "-95");
  QWidget* stamina = window_->comparison_window()->stamina_box();
  stamina->setFocus();
  QTest::keyClick(stamina, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(stamina, "10");
  ExpectEveryTextWhole("slowest speeds");
  // Negative damages and speeds.
  for (const char* box : {"txt_myStr", "txt_myTAC", "txt_myANA", "txt_myLBJ"}) Type(box, "-99");
  Type("txt_myDMGup", "-999");
  Type("Combo1", "-150");
  QTest::keyClick(widget("Combo1"), Qt::Key_Tab);
  ExpectEveryTextWhole("negative values");
}

// At the least size the window allows, the plot's labels keep apart in the
// window's own font, its slowest plot included (speed 1: 181.5 s, nine
// lines); with nothing chosen and nothing selected, the plot says how to fill it.
TEST_F(CompareFit, ThePlotsLabelsKeepApartAtTheLeastSizeAndAnEmptyPlotHints) {
  QTest::keyClick(window_.get(), Qt::Key_F2);
  CompareWindow* compare = window_->comparison_window();
  ASSERT_NE(compare, nullptr);
  compare->resize(compare->minimumSize());
  QApplication::processEvents();
  const auto has = [](const session::PlotPicture& p, std::string_view text) {
    return std::any_of(p.labels.begin(), p.labels.end(),
                       [&](const session::PlotLabel& l) { return l.text == text; });
  };
  EXPECT_TRUE(has(compare->plot()->picture(), session::compare_words::kEmptyPlot.english));

  Type("Combo1", "-98");
  QTest::keyClick(widget("Combo1"), Qt::Key_Tab);
  compare->table()->selectAll();
  QApplication::processEvents();
  const session::PlotPicture full = compare->plot()->picture();
  ASSERT_GT(full.frame.width, 0);
  EXPECT_FALSE(has(full, session::compare_words::kEmptyPlot.english));
  EXPECT_EQ(compare->plot()->plot().lines.size(), std::size_t{kWeaponCount});
  for (std::size_t a = 0; a < full.labels.size(); ++a) {
    for (std::size_t b = a + 1; b < full.labels.size(); ++b) {
      const session::PlotBox& x = full.labels[a].box;
      const session::PlotBox& y = full.labels[b].box;
      const bool apart = x.left + x.width <= y.left || y.left + y.width <= x.left ||
                         x.top + x.height <= y.top || y.top + y.height <= x.top;
      EXPECT_TRUE(apart) << "\"" << full.labels[a].text << "\" and \"" << full.labels[b].text
                         << "\"";
    }
  }
}

// A name filter is plain text: a pasted pattern, a long text or a lone
// surrogate filters by those characters and warns of nothing.
TEST_F(CompareFit, TheNameFilterTakesAnyTextWithoutAWarning) {
  QTest::keyClick(window_.get(), Qt::Key_F2);
  CompareWindow* compare = window_->comparison_window();
  ASSERT_NE(compare, nullptr);
  static int warnings = 0;
  warnings = 0;
  const QtMessageHandler before =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type != QtDebugMsg && type != QtInfoMsg) ++warnings;
      });
  for (const QString& text : {QString("(axe"), QString(40000, QChar('x')),
                              QString(QChar(0xd800)) + "axe", QString("AXE")}) {
    compare->filter_box()->setText(text);
  }
  qInstallMessageHandler(before);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(compare->shown_rows().size(), 8u) << "\"AXE\" in any case";
}

}  // namespace
}  // namespace tessaloom::qt::testing

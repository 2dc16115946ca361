// The comparison window's every cell and header drawn whole, for inputs
// that give its widest texts, at each scale the fit tests run at.
#include <QHeaderView>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>

#include "tests/qt/window_fixture.h"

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

}  // namespace
}  // namespace tessaloom::qt::testing

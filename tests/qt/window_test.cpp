// What only the Qt window has: its widgets' settings and places, the fit of
// the widest results in its fonts, and how a failure mark is drawn. How the
// window behaves for the player is in the shared behaviour suite.
#include <QAbstractItemView>
#include <QPushButton>

#include "tests/qt/window_fixture.h"
#include "ui/qt/fonts.h"
#include "ui/session/help.h"
#include "ui/session/stale.h"

namespace tessaloom::qt::testing {
namespace {

TEST_F(WindowTest, OpensWithEveryControlsFirstText) {
  EXPECT_EQ(window_->windowTitle(), "Tessaloom ver0.2");
  EXPECT_EQ(window_->size(), QSize(444, 218));
  for (const layout::Control& c : layout::kControls) {
    if (!c.visible) {
      EXPECT_EQ(window_->control(c.name), nullptr) << c.name;
      continue;
    }
    if (c.kind == layout::Kind::kLabel || c.kind == layout::Kind::kTextBox ||
        c.kind == layout::Kind::kCombo) {
      EXPECT_EQ(Shown(widget(c.name)), std::string(c.text)) << c.name;
    }
  }
  // Nothing is computed before the first event, although strength is 75.
  for (const char* bonus : {"lbl_myStrDMG", "lbl_myTACDMG", "lbl_myANADMG", "lbl_myLBJDMG"}) {
    EXPECT_EQ(Shown(widget(bonus)), "0") << bonus;
  }
  EXPECT_EQ(Shown(widget("txt_myStr")), "75");
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Shown(widget(info_of(spd_field(i)).name)), "-");
    EXPECT_EQ(Shown(widget(info_of(spd_at_field(i)).name)), "-");
  }
  for (const SliderInfo& info : kSliders) {
    const QSlider* slider = as<QSlider>(info.name);
    EXPECT_EQ(slider->value(), info.initial) << info.name;
    EXPECT_EQ(slider->minimum(), info.minimum) << info.name;
    EXPECT_EQ(slider->maximum(), info.maximum) << info.name;
    EXPECT_EQ(slider->pageStep(), info.large_step) << info.name;
    EXPECT_EQ(slider->tickInterval(), info.tick_every) << info.name;
  }
  EXPECT_EQ(QApplication::focusWidget(), widget("txt_myStr"));
  EXPECT_EQ(window_->calculator().recalc_runs(), 0u);
  EXPECT_EQ(as<QPushButton>("Command1")->geometry().left(), 104);
  // The button says what it reaches on this platform.
  EXPECT_EQ(widget("Command1")->toolTip().toStdString(), session::data_get_hint());
  EXPECT_NE(session::data_get_hint().find("wine"), std::string_view::npos);
}

TEST_F(WindowTest, ControlsSitWhereTheTableSaysInPixels) {
  for (const layout::Control& c : layout::kControls) {
    if (!c.visible) continue;
    const QRect want(c.rect.left / 15, c.rect.top / 15, 0, 0);
    EXPECT_NEAR(widget(c.name)->x(), want.x(), 1) << c.name;
    EXPECT_NEAR(widget(c.name)->y(), want.y(), 1) << c.name;
  }
}

// Where two widgets overlap, the one the layout's drawing order puts higher
// comes later among their siblings, and so is drawn over the other (Command1
// over Label4, each weapon box over the one above it).
TEST_F(WindowTest, OverlappingControlsAreStackedInTheLayoutsDrawingOrder) {
  const auto& order = layout::drawing_order();
  int pairs = 0;
  for (auto lower = order.begin(); lower != order.end(); ++lower) {
    for (auto upper = lower + 1; upper != order.end(); ++upper) {
      const QWidget* up = window_->control((*upper)->name);
      const QWidget* down = window_->control((*lower)->name);
      if (!up || !down || up->parent() != down->parent() ||
          !up->geometry().intersects(down->geometry())) {
        continue;
      }
      ++pairs;
      const QObjectList& siblings = up->parent()->children();
      EXPECT_GT(siblings.indexOf(up), siblings.indexOf(down))
          << (*upper)->name << " over " << (*lower)->name;
    }
  }
  EXPECT_GE(pairs, 20);
}

// The widest texts the results take with catalogue weapons must show whole in
// the Gothic faces: three-digit staminas, and times such as 6.5 seconds.
// The lists are made as they first open, after the boxes took their fonts:
// each still opens in its own box's font, not the window's.
TEST_F(WindowTest, EachListOpensInItsBoxsFont) {
  for (const layout::Control& c : layout::kControls) {
    if (c.kind != layout::Kind::kCombo) continue;
    auto* combo = as<QComboBox>(c.name);
    EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr) << c.name;
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window())) << c.name;
    EXPECT_EQ(combo->view()->font(), font_for(c.font)) << c.name;
    EXPECT_EQ(combo->view()->font(), combo->font()) << c.name;
    combo->hidePopup();
  }
}

TEST_F(WindowTest, WidestResultTextsFitTheirBoxes) {
  for (int i = 0; i < 10; ++i) {
    for (const auto& [field, widest] : {std::pair{spd_field(i), "299"}, {spd_at_field(i), "6.5"}}) {
      const QWidget* cell = widget(info_of(field).name);
      EXPECT_LE(cell->fontMetrics().horizontalAdvance(widest), cell->contentsRect().width())
          << info_of(field).name;
    }
  }
  const auto* total = as<QLineEdit>("txt_myTotalDMG");
  EXPECT_LE(total->fontMetrics().horizontalAdvance("427"), total->contentsRect().width());
}

TEST_F(WindowTest, AFailureMarkTintsItsControlUntilAnEventEndsCleanly) {
  // Three characters that read as a number far outside 16 bits.
  Type("txt_myStr", "1e9");
  const auto& failure = window_->calculator().failure();
  ASSERT_TRUE(failure.has_value());
  QWidget* marked = window_->marked();
  ASSERT_EQ(marked, widget(failure->control()));
  EXPECT_EQ(marked->toolTip().toStdString(), session::failure_mark(failure->reason));
  EXPECT_NE(marked->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));

  Type("txt_myTAC", "100");
  EXPECT_EQ(window_->marked(), nullptr);
  EXPECT_EQ(marked->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(Shown(widget("lbl_myTACDMG")), window_->calculator().text("lbl_myTACDMG"));
  EXPECT_NE(Shown(widget("lbl_myTACDMG")), "0") << "the window keeps working";
}

}  // namespace
}  // namespace tessaloom::qt::testing

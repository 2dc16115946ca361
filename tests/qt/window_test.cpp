// The Qt window through its real widgets: first state, typing, sliders,
// weapon picks, the speed box, the tab order and failure marks.
#include <QAbstractItemView>
#include <QPushButton>

#include "tests/qt/window_fixture.h"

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
    EXPECT_EQ(Shown(widget(Info(SpdField(i)).name)), "-");
    EXPECT_EQ(Shown(widget(Info(SpdAtField(i)).name)), "-");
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
}

TEST_F(WindowTest, ControlsSitWhereTheTableSaysInPixels) {
  for (const layout::Control& c : layout::kControls) {
    if (!c.visible) continue;
    const QRect want(c.rect.left / 15, c.rect.top / 15, 0, 0);
    EXPECT_NEAR(widget(c.name)->x(), want.x(), 1) << c.name;
    EXPECT_NEAR(widget(c.name)->y(), want.y(), 1) << c.name;
  }
  // Command1 is drawn over Label4: it comes later among their siblings.
  const QObjectList& siblings = widget("Command1")->parent()->children();
  EXPECT_GT(siblings.indexOf(widget("Command1")), siblings.indexOf(widget("Label4")));
}

// The widest texts the results take with catalogue weapons must show whole in
// the Gothic faces: three-digit staminas, and times such as 6.5 seconds.
TEST_F(WindowTest, WidestResultTextsFitTheirBoxes) {
  for (int i = 0; i < 10; ++i) {
    for (const auto& [field, widest] : {std::pair{SpdField(i), "299"}, {SpdAtField(i), "6.5"}}) {
      const QWidget* cell = widget(Info(field).name);
      EXPECT_LE(cell->fontMetrics().horizontalAdvance(widest), cell->contentsRect().width())
          << Info(field).name;
    }
  }
  const auto* total = as<QLineEdit>("txt_myTotalDMG");
  EXPECT_LE(total->fontMetrics().horizontalAdvance("427"), total->contentsRect().width());
}

struct TypingCase {
  const char* name;
  const char* box;
  const char* keys;
};
void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.name;
}

class TypingTest : public WindowTest, public ::testing::WithParamInterface<TypingCase> {};

// Each typed character is one write; the bare core replays the same texts.
TEST_P(TypingTest, RunsTheSameChainAsTheCore) {
  const TypingCase& c = GetParam();
  Type(c.box, c.keys);
  Calculator reference;
  reference.write_text(c.box, "");
  const std::string keys = c.keys;
  for (std::size_t n = 1; n <= keys.size(); ++n) reference.write_text(c.box, keys.substr(0, n));
  ExpectMirrors(reference);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TypingTest,
    ::testing::Values(TypingCase{"Strength", "txt_myStr", "120"},
                      TypingCase{"Tactics", "txt_myTAC", "100"},
                      TypingCase{"Anatomy", "txt_myANA", "90"},
                      TypingCase{"Lumberjacking", "txt_myLBJ", "80"},
                      TypingCase{"Dexterity", "txt_myDex", "150"},
                      TypingCase{"FlatIncrease", "txt_myDMGup", "35"},
                      TypingCase{"IntelligenceRecomputesNothing", "txt_myInt", "110"},
                      TypingCase{"TotalTakesAnyLength", "txt_myTotalDMG", "123456"},
                      TypingCase{"NotANumberIsIgnored", "txt_myStr", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, EntryBoxesRefuseAFourthTypedCharacter) {
  for (const layout::Control& c : layout::kControls) {
    if (c.max_length != 3) continue;
    Type(c.name, "1234");
    EXPECT_EQ(Shown(widget(c.name)), "123") << c.name;
    EXPECT_EQ(window_->calculator().text(c.name), "123") << c.name;
  }
}

struct SliderCase {
  const char* name;
  const char* slider;
  Qt::Key key;
  int expected;
};
void PrintTo(const SliderCase& c, std::ostream* os) {
  *os << c.name;
}

class SliderKeyTest : public WindowTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderKeyTest, KeyRaisesTheScrollHandling) {
  const SliderCase& c = GetParam();
  QSlider* slider = as<QSlider>(c.slider);
  slider->setFocus();
  QTest::keyClick(slider, c.key);
  EXPECT_EQ(slider->value(), c.expected);
  Calculator reference;
  reference.scroll(c.slider, c.expected);
  ExpectMirrors(reference);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SliderKeyTest,
    ::testing::Values(SliderCase{"TacticsRight", "sld_myTAC", Qt::Key_Right, 1},
                      SliderCase{"TacticsPage", "sld_myTAC", Qt::Key_PageUp, 24},
                      SliderCase{"TacticsEnd", "sld_myTAC", Qt::Key_End, 120},
                      SliderCase{"StrengthLeft", "sld_myStr", Qt::Key_Left, 74},
                      SliderCase{"StrengthHome", "sld_myStr", Qt::Key_Home, 10},
                                            SliderCase{"IntelligenceWritesItsBox", "sld_myInt", Qt::Key_Right, 76},
                      SliderCase{"FlatIncreasePage", "sld_myDMGup", Qt::Key_PageUp, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, SliderValueSetByTheCoreRaisesNothing) {
  Type("txt_myTAC", "50");
  EXPECT_EQ(as<QSlider>("sld_myTAC")->value(), 50);
  Calculator reference;
  for (const char* text : {"", "5", "50"}) reference.write_text("txt_myTAC", text);
  // A Scroll raised by the core's own setting would add runs and rewrite the box.
  ExpectMirrors(reference);
}

TEST_F(WindowTest, DraggingTheThumbScrolls) {
  QSlider* slider = as<QSlider>("sld_myANA");
  slider->setSliderDown(true);
  slider->setSliderPosition(60);  // what a drag does to the position
  slider->setSliderDown(false);
  EXPECT_EQ(Shown(widget("txt_myANA")), "60");
  EXPECT_EQ(window_->calculator().slider("sld_myANA"), 60);
}

struct PickCase {
  const char* name;
  int group;
  int position;
  const char* box_shows;
};
void PrintTo(const PickCase& c, std::ostream* os) {
  *os << c.name;
}

class WeaponPickTest : public WindowTest, public ::testing::WithParamInterface<PickCase> {};

// Down on the closed box picks the next entry, one pick per key.
TEST_P(WeaponPickTest, PickResetsTheOtherBoxes) {
  const PickCase& c = GetParam();
  const std::string name(Info(WeaponComboField(c.group)).name);
  QComboBox* box = as<QComboBox>(name);
  box->setFocus();
  Calculator reference;
  for (int i = 0; i <= c.position; ++i) {
    QTest::keyClick(box, Qt::Key_Down);
    reference.choose_weapon(c.group, i);
  }
  EXPECT_EQ(Shown(box), c.box_shows);
  ExpectMirrors(reference);
}

INSTANTIATE_TEST_SUITE_P(Groups, WeaponPickTest,
                         ::testing::Values(PickCase{"FirstSword", 1, 0, "boneharvester"},
                                           PickCase{"Axe", 3, 2, "double axe"},
                                           PickCase{"FencingTwoHanded", 5, 1, "pike"},
                                           PickCase{"LastBow", 8, 4, "repeating crossbow"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, GroupFivePickWritesTheBowCaptionWithASmallH) {
  QComboBox* box = as<QComboBox>("cmb_myWepon5");
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(Shown(widget("cmb_myWepon8")), "Bow     2h");
  EXPECT_EQ(Shown(widget("cmb_myWepon1")), "Sword   1H");  // no trailing blank any more
}

TEST_F(WindowTest, PickFromThePopupList) {
  QComboBox* box = as<QComboBox>("cmb_myWepon6");
  box->showPopup();
  QAbstractItemView* view = box->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QModelIndex entry = view->model()->index(3, 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
  Calculator reference;
  reference.choose_weapon(6, 3);
  ExpectMirrors(reference);
}

TEST_F(WindowTest, TypingIntoAGroupBoxChangesNothingElse) {
  Type("cmb_myWepon3", "axe");
  QTest::keyClick(widget("cmb_myWepon3"), Qt::Key_Return);
  Calculator reference;
  for (const char* text : {"", "a", "ax", "axe"}) reference.write_text("cmb_myWepon3", text);
  ExpectMirrors(reference);
  EXPECT_EQ(Shown(widget("lbl_myWepName")), "Bare Hands");
}

TEST_F(WindowTest, LeavingTheSpeedBoxRecalculatesWithTheTypedText) {
  Type("Combo1", "33");
  EXPECT_EQ(window_->calculator().recalc_runs(), 0u) << "typing alone runs nothing";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), widget("txt_myStr"));
  Calculator reference;
  for (const char* text : {"", "3", "33"}) reference.write_text("Combo1", text);
  reference.validate_speed();
  ExpectMirrors(reference);
  EXPECT_NE(Shown(widget("lbl_myWepSPD2")), "60");
}

TEST_F(WindowTest, PickingASpeedRecalculates) {
  QComboBox* box = as<QComboBox>("Combo1");
  box->setFocus();
  Calculator reference;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(box, Qt::Key_Down);
    reference.choose_speed(i);  // the opening "0" is shown, but no entry is current
  }
  EXPECT_EQ(Shown(box), "10");
  ExpectMirrors(reference);
}

TEST_F(WindowTest, TabVisitsTheWholeWindowInOrder) {
  for (std::size_t step = 1; step <= layout::kTabOrder.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const auto want = layout::kTabOrder[step % layout::kTabOrder.size()];
    ASSERT_EQ(QApplication::focusWidget(), widget(want)) << "step " << step << " to " << want;
  }
}

TEST_F(WindowTest, FailureMarksItsControlUntilAnEventEndsCleanly) {
  // Three characters that read as a number far outside 16 bits.
  Type("txt_myStr", "1e9");
  const auto& failure = window_->calculator().failure();
  ASSERT_TRUE(failure.has_value());
  QWidget* marked = window_->marked();
  ASSERT_EQ(marked, widget(failure->control()));
  EXPECT_EQ(marked->toolTip().toStdString(), failure->reason);
  EXPECT_NE(marked->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));

  Type("txt_myTAC", "100");
  EXPECT_EQ(window_->marked(), nullptr);
  EXPECT_EQ(marked->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(Shown(widget("lbl_myTACDMG")), window_->calculator().text("lbl_myTACDMG"));
  EXPECT_NE(Shown(widget("lbl_myTACDMG")), "0") << "the window keeps working";
}

}  // namespace
}  // namespace tessaloom::qt::testing

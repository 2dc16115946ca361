// A player's step redraws what it changed and nothing more: the widgets of
// the fields whose text changed, each once. Every control fills its own
// background, so neither its frame nor the window behind it is drawn again.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>

#include "tests/qt/window_fixture.h"

namespace tessaloom::qt::testing {
namespace {

// Every paint a widget of the window receives, with the region it covers.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~PaintLog() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == window_) {
      painted_[widget] += static_cast<QPaintEvent*>(event)->region();
      ++paints_[widget];
    }
    return false;
  }

  const std::map<QWidget*, QRegion>& painted() const { return painted_; }
  int paints(QWidget* widget) const {
    const auto it = paints_.find(widget);
    return it == paints_.end() ? 0 : it->second;
  }

 private:
  QWidget* window_;
  std::map<QWidget*, QRegion> painted_;
  std::map<QWidget*, int> paints_;
};

// Lets every pending paint happen.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QTest::qWait(5);
  }
}

struct StepCase {
  const char* name;
  const char* slider;
  Qt::Key key;
  int first, second;  // where the two steps leave the slider
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class RepaintTest : public WindowTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RepaintTest, ASliderStepRedrawsOnlyWhatItChanged) {
  const StepCase& c = GetParam();
  // A first step fills the table, so that the measured one rewrites it to
  // the same texts.
  as<QSlider>(c.slider)->setFocus();
  QTest::keyClick(widget(c.slider), c.key);
  Settle();
  PaintLog log(window_.get());
  QTest::keyClick(widget(c.slider), c.key);
  Settle();

  // What the same second step changes on a bare core.
  Calculator reference;
  reference.scroll(c.slider, c.first);
  std::vector<std::string> changed;
  reference.set_observer([&](const Changes& step) {
    for (const FieldInfo& info : kFields) {
      if (step.contains(*find_field(info.name))) changed.emplace_back(info.name);
    }
    for (const SliderInfo& info : kSliders) {
      if (step.contains(*find_slider(info.name))) changed.emplace_back(info.name);
    }
  });
  reference.scroll(c.slider, c.second);
  ASSERT_LT(changed.size(), 6u) << "a step that changes little";

  std::set<std::string> redrawn;
  for (const auto& [painted, region] : log.painted()) {
    // A part of a control (a combo box's edit) counts as the control.
    const QWidget* owner = painted;
    while (owner->objectName().isEmpty() && owner->parentWidget() != nullptr) {
      owner = owner->parentWidget();
    }
    const std::string name = owner->objectName().toStdString();
    // A frame, the window, or a neighbour that overlaps a changed control.
    EXPECT_NE(std::find(changed.begin(), changed.end(), name), changed.end())
        << name << " redrawn, though the step left it as it was";
    EXPECT_EQ(log.paints(painted), 1) << name << " drawn more than once";
    // Text is drawn fastest into a plain rectangle: no neighbour above a box
    // cuts a corner out of what it repaints.
    if (qobject_cast<const QLineEdit*>(painted) != nullptr) {
      EXPECT_EQ(region.rectCount(), 1) << name << " repainted around a neighbour";
    }
    redrawn.insert(name);
  }
  EXPECT_EQ(redrawn, std::set<std::string>(changed.begin(), changed.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RepaintTest,
    ::testing::Values(StepCase{"TacticsStepUp", "sld_myTAC", Qt::Key_Right, 1, 2},
                      StepCase{"StrengthStepDown", "sld_myStr", Qt::Key_Left, 74, 73},
                      StepCase{"FlatIncreasePage", "sld_myDMGup", Qt::Key_PageUp, 20, 40}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaloom::qt::testing

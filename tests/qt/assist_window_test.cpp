// "data get" from the window: against the stand-in assistant, and the
// message when no assistant was found at load.
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <optional>
#include <vector>

#include "assist/link.h"
#include "tests/qt/window_fixture.h"
#include "tests/support/press_into.h"
#include "tests/support/standin_process.h"

namespace tessaloom::qt::testing {
namespace {

struct SeenBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool modal = false;
};

// Presses the button and closes whatever modal box it opens, noting it;
// without a box the click returns by itself and nothing is noted.
std::optional<SeenBox> PressAndCloseBox(QPushButton* button) {
  std::optional<SeenBox> seen;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = SeenBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                   box->isModal()};
    box->button(QMessageBox::Ok)->click();
  });
  closer.start();
  QTest::mouseClick(button, Qt::LeftButton);
  return seen;
}

TEST_F(WindowTest, DataGetWithoutAssistantShowsTheModalMessage) {
  const auto seen = PressAndCloseBox(as<QPushButton>("Command1"));
  ASSERT_TRUE(seen.has_value()) << "no message box";
  EXPECT_EQ(seen->title, "TSLMP");
  EXPECT_EQ(seen->text,
            "UOAが起動していません\nUOAssist is not running.\n\nUOAssist is looked up once, "
            "when this window opens: start UOAssist, then open Tessaloom again.");
  EXPECT_EQ(seen->icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_TRUE(seen->modal);
  ExpectMirrors(Calculator{});
}

class StandinWindowTest : public WindowTest {
 protected:
  // The stand-in must be listening before the window loads and looks it up.
  void Start(std::vector<std::string> args) {
    standin_.emplace(std::move(args));
    ASSERT_TRUE(standin_->wait_ready());
    WindowTest::SetUp();
  }
  void SetUp() override {}
  void TearDown() override {
    WindowTest::TearDown();
    standin_.reset();
  }

  // The same press on a bare core, for comparison.
  static Calculator ReferencePress(assist::PressOutcome expected) {
    Calculator reference;
    assist::AssistLink link;
    link.lookup();
    EXPECT_TRUE(link.found());
    EXPECT_EQ(test::press_into(link, reference).outcome, expected);
    return reference;
  }

  std::optional<test::StandinProcess> standin_;
};

TEST_F(StandinWindowTest, DataGetFillsTheSixBoxesAndRunsTheirChains) {
  Start({"--str", "130", "--dex", "110", "--int", "95", "--tactics", "100.0", "--anatomy", "87.5",
         "--lumberjacking", "60.0"});
  EXPECT_FALSE(PressAndCloseBox(as<QPushButton>("Command1")).has_value()) << "no dialog";
  EXPECT_EQ(Shown(widget("txt_myStr")), "130");
  EXPECT_EQ(Shown(widget("txt_myTAC")), "100");
  EXPECT_EQ(window_->marked(), nullptr);
  ExpectMirrors(ReferencePress(assist::PressOutcome::kDone));
}

TEST_F(StandinWindowTest, UndecodableReplyIsShownOnTheButtonWithoutADialog) {
  // Anatomy, the fourth query, in tenths far beyond 16 bits.
  Start({"--raw", "1227:1=1000000"});
  EXPECT_FALSE(PressAndCloseBox(as<QPushButton>("Command1")).has_value()) << "no dialog";
  EXPECT_EQ(window_->marked(), nullptr) << "no input of the player's is at fault";
  const std::string note = "UOAの値を読めません — A reply from UOAssist could not be read.";
  EXPECT_EQ(window_->session().note(), note);
  // Shown at once, without the pointer resting anywhere.
  ASSERT_NE(window_->note_label(), nullptr);
  EXPECT_TRUE(window_->note_label()->isVisible());
  EXPECT_EQ(window_->note_label()->text().toStdString(), note);
  // It covers nothing of the calculator: it hangs below it, or above it at
  // the screen's foot, and follows the window as it moves.
  const QRect screen = window_->screen()->availableGeometry();
  for (const int top : {screen.top() + 100, screen.bottom() - window_->frameGeometry().height()}) {
    window_->move(screen.left() + 100, top);
    QApplication::processEvents();
    const QRect at = window_->note_label()->frameGeometry();
    EXPECT_FALSE(at.intersects(window_->frameGeometry())) << "window at " << top;
    EXPECT_TRUE(screen.contains(at)) << "window at " << top;
  }
  ExpectMirrors(ReferencePress(assist::PressOutcome::kUndecodable));
  // The next event takes the note away.
  Type("txt_myDex", "99");
  EXPECT_EQ(window_->session().note(), "");
  EXPECT_FALSE(window_->note_label()->isVisible());
}

}  // namespace
}  // namespace tessaloom::qt::testing

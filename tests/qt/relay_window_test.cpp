// The Linux window (offscreen) and the Win32 stand-in's window in a running
// wine session, talking through the relay: "data get" as a player with the
// game and its assistant under wine uses it. Run by the wine stage, whose
// prefix and session these tests use; elsewhere every case is skipped.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "assist/posix/choosing_transport.h"
#include "assist/posix/wine_session.h"
#include "tests/support/snapshot.h"
#include "tests/support/standin_process.h"
#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

namespace tessaloom::qt::testing {
namespace {

const std::vector<std::string> kCharacter = {"--str",     "110",   "--int",           "95",
                                             "--dex",     "85",    "--anatomy",       "100.0",
                                             "--tactics", "120.0", "--lumberjacking", "95.5"};
const std::vector<std::string> kCharacterTexts = {"110", "95", "85", "100", "120", "95"};

class RelayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("TESSALOOM_WINE_STAGE")) GTEST_SKIP() << "run by scripts/test-wine.sh";
    if (!std::filesystem::exists(TESSALOOM_RELAY_EXE) ||
        !std::filesystem::exists(TESSALOOM_STANDIN_PATH) || !assist::wine::find_wine()) {
      GTEST_SKIP() << "needs wine and the Windows build (scripts/test-wine.sh)";
    }
    const auto prefix = assist::wine::prefix_in_use();
    ASSERT_TRUE(prefix && assist::wine::session_running(*prefix, nullptr))
        << "the wine stage runs a session for its prefix";
  }
  void TearDown() override { window_.reset(); }

  // The window as the player opens it: its assistant chosen at load, here
  // the relay, since no socket is there.
  void open() {
    window_ = std::make_unique<MainWindow>(
        std::make_unique<assist::ChoosingTransport>(TESSALOOM_RELAY_EXE), nullptr);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  // Presses "data get" and closes the modal box it may open; its text, if any.
  std::optional<QString> press() {
    std::optional<QString> seen;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seen = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    closer.start();
    QTest::mouseClick(window_->control("Command1"), Qt::LeftButton);
    return seen;
  }

  static test::StandinProcess::Options under_wine() {
    return {.program = {"wine", TESSALOOM_STANDIN_PATH}};
  }

  std::unique_ptr<MainWindow> window_;
};

TEST_F(RelayWindow, DataGetFillsTheSixBoxesFromTheAssistantUnderWine) {
  test::StandinProcess standin(kCharacter, under_wine());
  ASSERT_TRUE(standin.wait_ready());
  open();
  EXPECT_FALSE(press().has_value()) << "no message box";
  EXPECT_EQ(test::LinkTexts(window_->calculator()), kCharacterTexts);
  EXPECT_EQ(window_->calculator().recalc_runs(), 5u);
  // The stage runs two wine sessions: the first press says which was taken,
  // that of WINEPREFIX, tried first; the next says nothing.
  EXPECT_NE(window_->session().note().find("Using UOAssist in the wine session of " +
                                           std::string(getenv("WINEPREFIX"))),
            std::string::npos)
      << window_->session().note();
  EXPECT_FALSE(press().has_value());
  EXPECT_EQ(window_->session().note(), "");
}

TEST_F(RelayWindow, TheAssistantClosedAfterLoadMakesEveryBoxZero) {
  {
    test::StandinProcess standin(kCharacter, under_wine());
    ASSERT_TRUE(standin.wait_ready());
    open();
    ASSERT_TRUE(window_->session().link().found());
  }  // the stand-in and its window end here
  EXPECT_FALSE(press().has_value());
  EXPECT_EQ(test::LinkTexts(window_->calculator()), std::vector<std::string>(6, "0"));
  // The 0s are written, and the note says they are no values.
  EXPECT_NE(window_->session().note().find("UOAssist has closed"), std::string::npos)
      << window_->session().note();
}

TEST_F(RelayWindow, WithoutARunningWineSessionThePressShowsTheMessageBox) {
  // A prefix of its own that no wineserver serves, and a TMPDIR where no
  // wineserver keeps its directory.
  QTemporaryDir empty, tmp;
  ASSERT_TRUE(empty.isValid() && tmp.isValid());
  const std::string kept = getenv("WINEPREFIX") ? getenv("WINEPREFIX") : "";
  const std::string kept_tmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
  setenv("WINEPREFIX", empty.path().toStdString().c_str(), 1);
  setenv("TMPDIR", tmp.path().toStdString().c_str(), 1);
  open();
  const std::optional<QString> seen = press();
  setenv("WINEPREFIX", kept.c_str(), 1);
  if (kept_tmp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", kept_tmp.c_str(), 1);
  }
  ASSERT_TRUE(seen.has_value()) << "no message box";
  EXPECT_EQ(seen->toStdString(),
            "UOAが起動していません\nUOAssist is not running.\n\nUOAssist is looked up once, "
            "when this window opens: start UOAssist, then open Tessaloom again.");
  EXPECT_NE(window_->session().note().find("No wine session is running"), std::string::npos)
      << window_->session().note();
  EXPECT_EQ(test::LinkTexts(window_->calculator()), test::kFirstLinkTexts);
  // Nothing started wine for it: the prefix is still empty.
  EXPECT_TRUE(std::filesystem::is_empty(empty.path().toStdString()));
}

}  // namespace
}  // namespace tessaloom::qt::testing

// Offscreen, with a private runtime directory so that no socket is found
// first; the wine prefix is the wine stage's own.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtime;
  if (!runtime.isValid() || chmod(runtime.path().toLocal8Bit().constData(), 0700) != 0) return 2;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  QApplication app(argc, argv);
  tessaloom::qt::prepare_fonts();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

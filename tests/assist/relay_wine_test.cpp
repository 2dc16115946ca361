// The Linux link and the Win32 stand-in's window in a running wine session,
// talking through the relay, as a player with the game and its assistant
// under wine sees "data get" in the Linux window.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assist/link.h"
#include "assist/posix/choosing_transport.h"
#include "assist/posix/relay_transport.h"
#include "assist/posix/wine_session.h"
#include "runtime_dir.h"
#include "tests/support/press_into.h"
#include "tests/support/snapshot.h"
#include "tests/support/standin_process.h"

namespace tessaloom::assist {
namespace {

using test::LinkTexts;
using test::StandinProcess;

const std::vector<std::string> kCharacter = {"--str",     "110",   "--int",           "95",
                                             "--dex",     "85",    "--anatomy",       "100.0",
                                             "--tactics", "120.0", "--lumberjacking", "95.5"};
const std::vector<std::string> kCharacterTexts = {"110", "95", "85", "100", "120", "95"};

// The Win32 stand-in under wine: its window is the assistant's.
StandinProcess::Options UnderWine() {
  return {.program = {"wine", TESSALOOM_STANDIN_PATH}};
}

class Relay : public RuntimeDirTest {
 protected:
  void SetUp() override {
    RuntimeDirTest::SetUp();  // an empty private runtime directory: no socket to take first
    // Only in the wine stage, with its own prefix and display: never in the
    // session of whoever runs the native tests.
    if (!getenv("TESSALOOM_WINE_STAGE")) GTEST_SKIP() << "run by scripts/test-wine.sh";
    // The wine stage's own prefix, which the fixture set aside.
    if (wineprefix_) setenv("WINEPREFIX", wineprefix_->c_str(), 1);
    if (!std::filesystem::exists(TESSALOOM_RELAY_EXE) ||
        !std::filesystem::exists(TESSALOOM_STANDIN_PATH) || !wine::find_wine()) {
      GTEST_SKIP() << "needs wine and the Windows build (scripts/test-wine.sh)";
    }
  }
  // The wine stage's own session, which the relay may use.
  void NeedSession() {
    const auto prefix = wine::prefix_in_use();
    if (!prefix || !wine::session_running(*prefix, nullptr)) {
      GTEST_SKIP() << "needs a running wine session (scripts/test-wine.sh)";
    }
  }
  static std::unique_ptr<AssistLink> Link(ChoosingTransport** chooser) {
    auto transport = std::make_unique<ChoosingTransport>(TESSALOOM_RELAY_EXE);
    *chooser = transport.get();
    auto link = std::make_unique<AssistLink>(std::move(transport));
    link->lookup();
    return link;
  }
};

TEST_F(Relay, APressFillsTheSixFieldsFromTheAssistantUnderWine) {
  NeedSession();
  StandinProcess standin(kCharacter, UnderWine());
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  ASSERT_TRUE(link->found()) << link->refusal();
  EXPECT_EQ(chooser->route(), ChoosingTransport::Route::kRelay);

  for (int press = 0; press < 2; ++press) {
    EXPECT_EQ(test::press_into(*link, calc).outcome, PressOutcome::kDone);
    EXPECT_EQ(LinkTexts(calc), kCharacterTexts);
  }
}

TEST_F(Relay, TheAssistantClosedAfterLoadMakesEveryFieldZero) {
  NeedSession();
  Calculator calc;
  std::unique_ptr<AssistLink> link;
  {
    StandinProcess standin(kCharacter, UnderWine());
    ASSERT_TRUE(standin.wait_ready());
    ChoosingTransport* chooser = nullptr;
    link = Link(&chooser);
    ASSERT_TRUE(link->found()) << link->refusal();
  }  // the stand-in and its window end here

  // Every field is "0", and the press says it came from a window gone.
  EXPECT_EQ(test::press_into(*link, calc), (PressResult{PressOutcome::kDone, "", 6, true, ""}));
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));
}

TEST_F(Relay, AHungAssistantEndsThePressByItsDeadline) {
  NeedSession();
  StandinProcess standin({"--hang"}, UnderWine());
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  ASSERT_TRUE(link->found()) << link->refusal();

  const PressResult result = test::press_into(*link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNoAnswer);
  EXPECT_EQ(LinkTexts(calc), test::kFirstLinkTexts);
}

TEST_F(Relay, NoAssistantWindowInTheSessionIsNotFound) {
  NeedSession();
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  EXPECT_FALSE(link->found());
  EXPECT_EQ(chooser->route(), ChoosingTransport::Route::kNone);
  const PressResult result = test::press_into(*link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  EXPECT_NE(result.reason.find("no assistant window"), std::string::npos) << result.reason;
}

TEST_F(Relay, WithoutARunningWineSessionNoRelayIsStartedAndNothingIsFound) {
  // A prefix of its own that no wineserver serves; wine would fill it in.
  const std::string prefix = dir_ + "/prefix";
  ASSERT_EQ(mkdir(prefix.c_str(), 0700), 0);
  const char* saved = getenv("WINEPREFIX");
  const std::string kept = saved ? saved : "";
  setenv("WINEPREFIX", prefix.c_str(), 1);

  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  EXPECT_FALSE(link->found());
  EXPECT_EQ(chooser->route(), ChoosingTransport::Route::kNone);
  const PressResult result = test::press_into(*link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  EXPECT_NE(result.reason.find("no wine session"), std::string::npos) << result.reason;
  // Nothing started wine for it: no server, and the prefix is still empty.
  EXPECT_FALSE(wine::session_running(prefix, nullptr));
  EXPECT_TRUE(std::filesystem::is_empty(prefix));

  if (saved) {
    setenv("WINEPREFIX", kept.c_str(), 1);
  } else {
    unsetenv("WINEPREFIX");
  }
}

// The relay sends the assistant's window only the six queries of a press: a
// pipe that asks anything else is not the link's, and the relay ends. The
// next query starts it again.
TEST_F(Relay, AQueryOutsideThePressEndsTheRelayAndTheNextStartsItAgain) {
  NeedSession();
  StandinProcess standin(kCharacter, UnderWine());
  ASSERT_TRUE(standin.wait_ready());
  RelayTransport transport({*wine::find_wine(), TESSALOOM_RELAY_EXE});
  ASSERT_TRUE(transport.find()) << transport.refusal();
  const pid_t first = transport.relay_pid();
  const auto in = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(5); };

  EXPECT_EQ(transport.query({kAttributeMessage, 7, true}, in()), Reply::no_answer());
  EXPECT_EQ(transport.relay_pid(), -1) << "the ended relay is reaped";
  EXPECT_EQ(transport.query(kPressQueries[0].query, in()), Reply::answer(110));
  EXPECT_NE(transport.relay_pid(), first);
}

TEST_F(Relay, TheRelayEndsWithTheLink) {
  NeedSession();
  StandinProcess standin(kCharacter, UnderWine());
  ASSERT_TRUE(standin.wait_ready());
  pid_t relay = -1;
  {
    RelayTransport transport({*wine::find_wine(), TESSALOOM_RELAY_EXE});
    ASSERT_TRUE(transport.find()) << transport.refusal();
    relay = transport.relay_pid();
    ASSERT_GT(relay, 0);
    EXPECT_EQ(kill(relay, 0), 0);
  }
  // Reaped by the transport: the process is gone, not a zombie.
  EXPECT_EQ(kill(relay, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace tessaloom::assist

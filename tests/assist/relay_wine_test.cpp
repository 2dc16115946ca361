// The Linux link and the Win32 stand-in's window in running wine sessions,
// talking through the relay, as a player with the game and its assistant
// under wine sees "data get" in the Linux window. The wine stage runs two
// sessions: its own ($WINEPREFIX) and a second one in a prefix of its own
// ($TESSALOOM_SECOND_PREFIX), as a launcher keeps a game; both under the
// stage's private TMPDIR, so that no other wine session of the machine is
// seen.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "assist/link.h"
#include "assist/posix/choosing_transport.h"
#include "assist/posix/relay_transport.h"
#include "assist/posix/wine_session.h"
#include "refusal_print.h"
#include "runtime_dir.h"
#include "tests/support/press_into.h"
#include "tests/support/snapshot.h"
#include "tests/support/standin_process.h"

namespace tessaloom::assist {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::LinkTexts;
using test::StandinProcess;

const std::vector<std::string> kCharacter = {"--str",     "110",   "--int",           "95",
                                             "--dex",     "85",    "--anatomy",       "100.0",
                                             "--tactics", "120.0", "--lumberjacking", "95.5"};
const std::vector<std::string> kCharacterTexts = {"110", "95", "85", "100", "120", "95"};
const std::vector<std::string> kOther = {"--str",     "50",   "--int",           "40",
                                         "--dex",     "30",   "--anatomy",       "10.0",
                                         "--tactics", "20.0", "--lumberjacking", "30.0"};
const std::vector<std::string> kOtherTexts = {"50", "40", "30", "10", "20", "30"};

// A press's result without the note of which session was taken, which the
// first press carries whenever both of the stage's sessions run.
PressResult Plain(PressResult result) {
  result.found_in.clear();
  return result;
}

long long Ms(Clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// Lets a stopped wineserver go on whatever the test's end.
class Frozen {
 public:
  // Returns once the stop has taken effect, which it does asynchronously (a
  // liveness guard, not a measurement).
  explicit Frozen(pid_t pid) : pid_(pid) {
    stopped_ = kill(pid_, SIGSTOP) == 0;
    wine::Session session;
    session.server_pid = pid_;
    for (int tries = 0; stopped_ && tries < 500 && !wine::is_stopped(session); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Frozen() {
    if (stopped_) kill(pid_, SIGCONT);
  }
  bool stopped() const { return stopped_; }

 private:
  pid_t pid_;
  bool stopped_ = false;
};

class Relay : public RuntimeDirTest {
 protected:
  void SetUp() override {
    RuntimeDirTest::SetUp();  // an empty private runtime directory: no socket to take first
    // Only in the wine stage, with its own prefix and display: never in the
    // sessions of whoever runs the native tests.
    if (!getenv("TESSALOOM_WINE_STAGE")) GTEST_SKIP() << "run by scripts/test-wine.sh";
    // The wine stage's own prefix and TMPDIR, which the fixture set aside.
    if (wineprefix_) setenv("WINEPREFIX", wineprefix_->c_str(), 1);
    restore("TMPDIR", tmpdir_);
    if (!std::filesystem::exists(TESSALOOM_RELAY_EXE) ||
        !std::filesystem::exists(TESSALOOM_STANDIN_PATH) || !wine::find_wine() || !wineprefix_) {
      GTEST_SKIP() << "needs wine and the Windows build (scripts/test-wine.sh)";
    }
    stage_ = *wineprefix_;
    if (const char* second = getenv("TESSALOOM_SECOND_PREFIX")) second_ = second;
  }
  // The stage's sessions, which the relay may use.
  void NeedSessions() {
    if (!wine::session_running(stage_, nullptr)) GTEST_SKIP() << "no session for " << stage_;
    if (second_.empty()) GTEST_SKIP() << "needs TESSALOOM_SECOND_PREFIX (scripts/test-wine.sh)";
    if (!wine::session_running(second_, nullptr)) {
      // A test before this one ended it; the test's own setup starts it
      // again, and its background programs, away from the test's output,
      // which they would otherwise hold open after the test.
      const std::string env = "WINEPREFIX='" + second_ + "' ";
      ASSERT_EQ(std::system((env + "wineserver -p </dev/null >/dev/null 2>&1 && " + env +
                             "wine cmd /c exit </dev/null >/dev/null 2>&1")
                                .c_str()),
                0);
    }
    ASSERT_TRUE(wine::session_running(second_, nullptr));
  }
  // The Win32 stand-in in the session of a prefix: its window is the assistant's.
  static StandinProcess::Options In(const std::string& prefix) {
    return {.program = {"env", "WINEPREFIX=" + prefix, "wine", TESSALOOM_STANDIN_PATH}};
  }
  std::unique_ptr<AssistLink> Link(ChoosingTransport** chooser) {
    auto transport = std::make_unique<ChoosingTransport>(TESSALOOM_RELAY_EXE);
    *chooser = transport.get();
    auto link = std::make_unique<AssistLink>(std::move(transport));
    link->lookup();
    return link;
  }
  // Ends the session of a prefix, as a player quitting the game does, and
  // waits (a liveness guard) until its wineserver has gone.
  static void EndSession(const std::string& prefix) {
    ASSERT_EQ(std::system(("WINEPREFIX='" + prefix + "' wineserver -k").c_str()), 0);
    for (int tries = 0; tries < 600 && wine::session_running(prefix, nullptr); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(wine::session_running(prefix, nullptr));
  }

  std::string stage_, second_;
};

TEST_F(Relay, APressFillsTheSixFieldsFromTheAssistantUnderWine) {
  NeedSessions();
  StandinProcess standin(kCharacter, In(stage_));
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

// The game kept in a prefix of a launcher's own, the calculator started from
// the menu without WINEPREFIX, and another, empty session beside it.
TEST_F(Relay, TheAssistantIsFoundInASessionOfItsOwnWithoutWineprefix) {
  NeedSessions();
  StandinProcess standin(kCharacter, In(second_));
  ASSERT_TRUE(standin.wait_ready());
  unsetenv("WINEPREFIX");
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  ASSERT_TRUE(link->found()) << link->refusal();
  ASSERT_TRUE(chooser->session());
  EXPECT_EQ(std::filesystem::canonical(chooser->session()->prefix),
            std::filesystem::canonical(second_));

  const PressResult first = test::press_into(*link, calc);
  EXPECT_EQ(first.outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), kCharacterTexts);
  // Two sessions ran: the first press says which one was taken, once.
  EXPECT_EQ(first.found_in, chooser->session()->prefix);
  EXPECT_EQ(test::press_into(*link, calc).found_in, "");
}

TEST_F(Relay, TheSessionOfWineprefixIsTriedFirst) {
  NeedSessions();
  StandinProcess in_stage(kCharacter, In(stage_));
  ASSERT_TRUE(in_stage.wait_ready());
  StandinProcess in_second(kOther, In(second_));
  ASSERT_TRUE(in_second.wait_ready());
  for (const auto& [prefix, texts] :
       {std::pair{stage_, kCharacterTexts}, std::pair{second_, kOtherTexts}}) {
    SCOPED_TRACE(prefix);
    setenv("WINEPREFIX", prefix.c_str(), 1);
    Calculator calc;
    ChoosingTransport* chooser = nullptr;
    auto link = Link(&chooser);
    ASSERT_TRUE(link->found()) << link->refusal();
    EXPECT_EQ(test::press_into(*link, calc).outcome, PressOutcome::kDone);
    EXPECT_EQ(LinkTexts(calc), texts);
  }
}

TEST_F(Relay, TheAssistantClosedAfterLoadMakesEveryFieldZero) {
  NeedSessions();
  Calculator calc;
  std::unique_ptr<AssistLink> link;
  {
    StandinProcess standin(kCharacter, In(stage_));
    ASSERT_TRUE(standin.wait_ready());
    ChoosingTransport* chooser = nullptr;
    link = Link(&chooser);
    ASSERT_TRUE(link->found()) << link->refusal();
  }  // the stand-in and its window end here

  // Every field is "0", and the press says it came from a window gone.
  EXPECT_EQ(Plain(test::press_into(*link, calc)),
            (PressResult{PressOutcome::kDone, {}, 6, true, ""}));
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));
}

// The window found at load is the window for the window's life, also for a
// relay started again: another assistant's window made since is never asked.
TEST_F(Relay, AWindowReplacedAfterLoadIsNotAskedOnAnyPath) {
  NeedSessions();
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  std::unique_ptr<AssistLink> link;
  {
    StandinProcess first(kCharacter, In(stage_));
    ASSERT_TRUE(first.wait_ready());
    link = Link(&chooser);
    ASSERT_TRUE(link->found()) << link->refusal();
  }
  StandinProcess second(kOther, In(stage_));
  ASSERT_TRUE(second.wait_ready());
  EXPECT_EQ(Plain(test::press_into(*link, calc)),
            (PressResult{PressOutcome::kDone, {}, 6, true, ""}));
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));

  // The relay ends; the one started in its place is given the old window.
  ASSERT_TRUE(chooser->relay());
  const pid_t relay = chooser->relay()->relay_pid();
  ASSERT_GT(relay, 0);
  ASSERT_EQ(kill(relay, SIGKILL), 0);
  calc.write_text(Field::txt_myStr, "75");
  EXPECT_EQ(Plain(test::press_into(*link, calc)),
            (PressResult{PressOutcome::kDone, {}, 6, true, ""}));
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));
}

TEST_F(Relay, ARelayKilledBetweenPressesIsStartedAgainForTheSameWindow) {
  NeedSessions();
  StandinProcess standin(kCharacter, In(stage_));
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  ASSERT_TRUE(link->found()) << link->refusal();
  ASSERT_TRUE(chooser->relay());
  const pid_t first = chooser->relay()->relay_pid();
  ASSERT_EQ(kill(first, SIGKILL), 0);
  // A kill takes effect in its own time, under load after the next press has
  // begun; the relay must have ended between the presses. Waited for without
  // being reaped: that is the transport's to do.
  siginfo_t ended{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(first), &ended, WEXITED | WNOWAIT), 0);

  EXPECT_EQ(Plain(test::press_into(*link, calc)),
            (PressResult{PressOutcome::kDone, {}, 6, false, ""}));
  EXPECT_EQ(LinkTexts(calc), kCharacterTexts);
  EXPECT_NE(chooser->relay()->relay_pid(), first);
}

TEST_F(Relay, ASessionEndedBetweenPressesIsSaidAndNoWineIsStarted) {
  NeedSessions();
  setenv("WINEPREFIX", second_.c_str(), 1);
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  std::unique_ptr<AssistLink> link;
  {
    StandinProcess standin(kCharacter, In(second_));
    ASSERT_TRUE(standin.wait_ready());
    link = Link(&chooser);
    ASSERT_TRUE(link->found()) << link->refusal();
    ASSERT_EQ(test::press_into(*link, calc).outcome, PressOutcome::kDone);
    EndSession(second_);
  }
  calc.write_text(Field::txt_myStr, "77");
  const std::vector<std::string> before = LinkTexts(calc);
  for (int press = 0; press < 2; ++press) {
    const auto start = Clock::now();
    const PressResult result = Plain(test::press_into(*link, calc));
    std::printf("press after the session ended: %lld ms\n", Ms(Clock::now() - start));
    EXPECT_EQ(result, (PressResult{PressOutcome::kEnded, {}, 0, false, ""}));
    EXPECT_EQ(LinkTexts(calc), before);
  }
  // Nothing started a wineserver for the prefix again.
  EXPECT_FALSE(wine::session_running(second_, nullptr));
}

TEST_F(Relay, AFrozenSessionCostsAPressItsBoundAndTheWindowClosesAtOnce) {
  NeedSessions();
  setenv("WINEPREFIX", second_.c_str(), 1);
  StandinProcess standin(kCharacter, In(second_));
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  ASSERT_TRUE(link->found()) << link->refusal();
  ASSERT_EQ(test::press_into(*link, calc).outcome, PressOutcome::kDone);

  Frozen frozen(chooser->session()->server_pid);
  ASSERT_TRUE(frozen.stopped());
  // Generous margins: the bound is what matters, not the machine's speed.
  for (int press = 0; press < 2; ++press) {
    const auto start = Clock::now();
    EXPECT_EQ(test::press_into(*link, calc).outcome, PressOutcome::kNoAnswer);
    const auto took = Clock::now() - start;
    std::printf("press with the wineserver stopped: %lld ms\n", Ms(took));
    EXPECT_LT(took, kPressBound + std::chrono::seconds(3));
  }
  const auto start = Clock::now();
  link.reset();  // the window closes
  const auto took = Clock::now() - start;
  std::printf("close with the wineserver stopped: %lld ms\n", Ms(took));
  EXPECT_LT(took, std::chrono::seconds(2));
}

TEST_F(Relay, ASessionFrozenBeforeLoadIsNotWaitedFor) {
  NeedSessions();
  setenv("WINEPREFIX", second_.c_str(), 1);
  StandinProcess standin(kCharacter, In(second_));
  ASSERT_TRUE(standin.wait_ready());
  std::vector<SessionTried> skipped;
  pid_t server = -1;
  for (const wine::Session& session : wine::running_sessions(&skipped)) {
    if (std::filesystem::equivalent(session.prefix, second_)) server = session.server_pid;
  }
  ASSERT_GT(server, 0);
  Frozen frozen(server);
  ASSERT_TRUE(frozen.stopped());

  const auto start = Clock::now();
  {
    ChoosingTransport* chooser = nullptr;
    auto link = Link(&chooser);
    EXPECT_FALSE(link->found());
    ASSERT_EQ(link->refusal().sessions.size(), 2u) << link->refusal();
    EXPECT_TRUE(std::any_of(
        link->refusal().sessions.begin(), link->refusal().sessions.end(),
        [](const SessionTried& tried) { return tried.fault == SessionFault::kServerStopped; }))
        << link->refusal();
  }
  const auto took = Clock::now() - start;
  std::printf("lookup and close with the wineserver stopped before load: %lld ms\n", Ms(took));
  // Well inside the relay's start bound, which a wait for it would take.
  EXPECT_LT(took, kRelayStartBound);
}

TEST_F(Relay, AHungAssistantEndsThePressByItsDeadline) {
  NeedSessions();
  StandinProcess standin({"--hang"}, In(stage_));
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  ASSERT_TRUE(link->found()) << link->refusal();

  const PressResult result = test::press_into(*link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNoAnswer);
  EXPECT_EQ(LinkTexts(calc), test::kFirstLinkTexts);
}

TEST_F(Relay, NoAssistantWindowInAnySessionListsTheSessionsTried) {
  NeedSessions();
  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  EXPECT_FALSE(link->found());
  EXPECT_EQ(chooser->route(), ChoosingTransport::Route::kNone);
  const PressResult result = test::press_into(*link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  EXPECT_EQ(result.reason.wine, Refusal::Wine::kNotInSessions) << result.reason;
  std::vector<std::string> tried;
  for (const SessionTried& session : result.reason.sessions) {
    EXPECT_EQ(session.fault, SessionFault::kNoWindow) << result.reason;
    tried.push_back(fs::canonical(session.prefix));
  }
  std::sort(tried.begin(), tried.end());
  std::vector<std::string> expected = {fs::canonical(stage_), fs::canonical(second_)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(tried, expected);
}

TEST_F(Relay, WithoutARunningWineSessionNoRelayIsStartedAndNothingIsFound) {
  // A TMPDIR where no wineserver keeps its directory, and a prefix of its
  // own that no wineserver serves; wine would fill it in.
  setenv("TMPDIR", dir_.c_str(), 1);
  const std::string prefix = dir_ + "/prefix";
  ASSERT_EQ(mkdir(prefix.c_str(), 0700), 0);
  setenv("WINEPREFIX", prefix.c_str(), 1);

  Calculator calc;
  ChoosingTransport* chooser = nullptr;
  auto link = Link(&chooser);
  EXPECT_FALSE(link->found());
  EXPECT_EQ(chooser->route(), ChoosingTransport::Route::kNone);
  const PressResult result = test::press_into(*link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  EXPECT_EQ(result.reason.wine, Refusal::Wine::kNoSession) << result.reason;
  // Nothing started wine for it: no server, and the prefix is still empty.
  EXPECT_FALSE(wine::session_running(prefix, nullptr));
  EXPECT_TRUE(std::filesystem::is_empty(prefix));
}

// The relay sends the assistant's window only the six queries of a press: a
// pipe that asks anything else is not the link's, and the relay ends. The
// next query starts it again.
TEST_F(Relay, AQueryOutsideThePressEndsTheRelayAndTheNextStartsItAgain) {
  NeedSessions();
  StandinProcess standin(kCharacter, In(stage_));
  ASSERT_TRUE(standin.wait_ready());
  RelayTransport transport({*wine::find_wine(), TESSALOOM_RELAY_EXE});
  ASSERT_TRUE(transport.find()) << transport.refusal();
  const pid_t first = transport.relay_pid();
  const auto in = [] { return Clock::now() + std::chrono::seconds(5); };

  EXPECT_EQ(transport.query({kAttributeMessage, 7, true}, in()), Reply::no_answer());
  EXPECT_EQ(transport.relay_pid(), -1) << "the ended relay is let go";
  EXPECT_EQ(transport.query(kPressQueries[0].query, in()), Reply::answer(110));
  EXPECT_NE(transport.relay_pid(), first);
}

TEST_F(Relay, TheRelayEndsWithTheLink) {
  NeedSessions();
  StandinProcess standin(kCharacter, In(stage_));
  ASSERT_TRUE(standin.wait_ready());
  pid_t relay = -1;
  {
    RelayTransport transport({*wine::find_wine(), TESSALOOM_RELAY_EXE});
    ASSERT_TRUE(transport.find()) << transport.refusal();
    relay = transport.relay_pid();
    ASSERT_GT(relay, 0);
    EXPECT_EQ(kill(relay, 0), 0);
  }
  // Killed, and reaped in the background: soon gone, not a zombie (a
  // liveness guard, not a measurement).
  bool gone = false;
  for (int tries = 0; tries < 500 && !gone; ++tries) {
    gone = kill(relay, 0) != 0 && errno == ESRCH;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace tessaloom::assist

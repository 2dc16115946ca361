// The calculator and the stand-in assistant as two processes talking over
// the socket, as a player on a system without window messages sees it.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>

#include "assist/link.h"
#include "assist/posix/local_transport.h"
#include "runtime_dir.h"
#include "tests/support/press_into.h"
#include "tests/support/snapshot.h"
#include "tests/support/standin_process.h"

namespace tessaloom::assist {
namespace {

using test::LinkTexts;
using test::StandinProcess;
const std::vector<std::string>& kInitial = test::kFirstLinkTexts;
const std::vector<std::string> kCharacter = {"--str",     "110",   "--int",           "95",
                                             "--dex",     "85",    "--anatomy",       "100.0",
                                             "--tactics", "120.0", "--lumberjacking", "95.5"};
const std::vector<std::string> kCharacterTexts = {"110", "95", "85", "100", "120", "95"};

struct PressCase {
  const char* name;
  std::vector<std::string> args;
  PressOutcome outcome;
  std::vector<std::string> texts;
};

void PrintTo(const PressCase& c, std::ostream* out) {
  *out << c.name;
}

class StandinPress : public RuntimeDirTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(StandinPress, EndsAsExpectedAndTheCalculatorGoesOn) {
  const PressCase& c = GetParam();
  StandinProcess standin(c.args);
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  AssistLink link;
  link.lookup();
  ASSERT_TRUE(link.found());

  const PressResult result = test::press_into(link, calc);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_FALSE(result.window_gone) << "the assistant answered every query itself";

  EXPECT_EQ(LinkTexts(calc), c.texts);
  calc.scroll(Slider::sld_myDex, 100);
  EXPECT_FALSE(calc.failure());
  EXPECT_EQ(calc.text(Field::txt_myDex), "100");
  EXPECT_EQ(standin.stop(), 0) << "the stand-in leaves cleanly on SIGTERM";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StandinPress, ::testing::Values(
    PressCase{"fills_the_six_fields",
              {"--str", "110", "--int", "95", "--dex", "85", "--anatomy", "100.0",
               "--tactics", "120.0", "--lumberjacking", "95.5"},
              PressOutcome::kDone, {"110", "95", "85", "100", "120", "95"}},
    PressCase{"raw_attribute_reply_with_a_high_half",
              {"--raw", "1228:0=0x00640050", "--raw", "1227:44=-15"},
              PressOutcome::kDone, {"80", "90", "80", "100", "120", "-1"}},
    PressCase{"hung_assistant_gives_no_answer", {"--hang"},
              PressOutcome::kNoAnswer, kInitial},
    PressCase{"garbage_dexterity_reply_stops_the_press",
              {"--str", "120", "--raw", "1228:2=0x7fffffff"},
              PressOutcome::kUndecodable, {"120", "90", "75", "0", "0", "0"}},
    PressCase{"garbage_tactics_reply_stops_the_press", {"--raw", "1227:27=65536"},
              PressOutcome::kUndecodable, {"100", "90", "80", "100", "0", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class Standin : public RuntimeDirTest {};

TEST_F(Standin, NoneRunningAtLoadIsNotRunning) {
  Calculator calc;
  AssistLink link;
  link.lookup();
  ASSERT_FALSE(link.found());  // the lookup has ended
  // Starting the assistant later changes nothing: the lookup ran at load.
  StandinProcess standin({});
  ASSERT_TRUE(standin.wait_ready());

  const PressResult result = test::press_into(link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  EXPECT_EQ(LinkTexts(calc), kInitial);
}

TEST_F(Standin, GoneAfterLoadMakesEveryFieldZero) {
  Calculator calc;
  AssistLink link;
  {
    StandinProcess standin({});
    ASSERT_TRUE(standin.wait_ready());
    link.lookup();
    ASSERT_TRUE(link.found());
  }
  // Every field is "0", and the press says it came from a window gone.
  EXPECT_EQ(test::press_into(link, calc), (PressResult{PressOutcome::kDone, {}, 6, true, ""}));
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));
}

TEST_F(Standin, AnswerSlowerThanTheBoundIsNoAnswer) {
  // The reply cannot come before 300 ms, the link waits 50: this ends the
  // same way on any machine.
  StandinProcess standin({"--delay-ms", "300"});
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  AssistLink link(std::make_unique<LocalTransport>(), std::chrono::milliseconds(50));
  link.lookup();

  EXPECT_EQ(test::press_into(link, calc).outcome, PressOutcome::kNoAnswer);
  EXPECT_EQ(LinkTexts(calc), kInitial);
}

TEST_F(Standin, AnswersJustInsideAPerQueryBoundStillEndAtThePressDeadline) {
  // Each answer takes 1.9 s: were the bound per query, all six would come,
  // after 11.4 s. One deadline for the whole press lets at most the first in.
  std::vector<std::string> args = kCharacter;
  args.insert(args.end(), {"--delay-ms", "1900"});
  StandinProcess standin(args);
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  AssistLink link;
  link.lookup();
  ASSERT_TRUE(link.found());

  const auto start = std::chrono::steady_clock::now();
  const PressResult result = test::press_into(link, calc);
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(result.outcome, PressOutcome::kNoAnswer);
  const std::vector<std::string> first_only = {"110", "75", "75", "0", "0", "0"};
  EXPECT_TRUE(LinkTexts(calc) == first_only || LinkTexts(calc) == kInitial);
  // A liveness guard with room for a busy machine, far below six answers.
  EXPECT_LT(took, kPressBound + std::chrono::seconds(2));
}

TEST_F(Standin, ServesSeveralCalculatorsAtOnce) {
  StandinProcess standin({"--str", "130"});
  ASSERT_TRUE(standin.wait_ready());
  Calculator first_calc, second_calc;
  AssistLink first, second;
  first.lookup();
  second.lookup();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(test::press_into(first, first_calc).outcome, PressOutcome::kDone);
    EXPECT_EQ(test::press_into(second, second_calc).outcome, PressOutcome::kDone);
  }
  EXPECT_EQ(first_calc.text(Field::txt_myStr), "130");
  EXPECT_EQ(second_calc.text(Field::txt_myStr), "130");
}

TEST_F(Standin, RefusesToListenInADirectoryOthersCanEnter) {
  ASSERT_EQ(chmod(dir_.c_str(), 0711), 0);
  StandinProcess standin({});
  EXPECT_FALSE(standin.wait_ready());
  EXPECT_EQ(standin.reap(), 1);
  EXPECT_FALSE(std::filesystem::exists(socket_path()));
}

TEST_F(Standin, ASecondStandinLeavesTheFirstOneServing) {
  StandinProcess first({"--str", "130"});
  ASSERT_TRUE(first.wait_ready());
  {
    StandinProcess second({"--str", "140"});
    EXPECT_FALSE(second.wait_ready());
    EXPECT_EQ(second.reap(), 1);
  }
  Calculator calc;
  AssistLink link;
  link.lookup();
  EXPECT_EQ(test::press_into(link, calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(calc.text(Field::txt_myStr), "130");
}

TEST_F(Standin, LeavingRemovesOnlyItsOwnSocket) {
  StandinProcess first({"--str", "130"});
  ASSERT_TRUE(first.wait_ready());
  // Someone removed the first one's socket, and another assistant (an
  // impostor that is not a stand-in, so the stand-ins' lock does not see it)
  // now serves the path.
  ASSERT_EQ(std::filesystem::remove(socket_path()), true);
  const int impostor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(impostor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(impostor, 4), 0);

  EXPECT_EQ(first.stop(), 0);
  EXPECT_TRUE(std::filesystem::exists(socket_path()))
      << "the first one removed a socket not its own";
  // And a stand-in never takes the place of a live listener.
  StandinProcess second({});
  EXPECT_FALSE(second.wait_ready());
  EXPECT_EQ(second.reap(), 1);
  close(impostor);
}

TEST_F(Standin, ReplacesASocketNobodyServesAnyMore) {
  {
    StandinProcess crashed({});
    ASSERT_TRUE(crashed.wait_ready());
    kill(crashed.pid(), SIGKILL);  // leaves its socket behind
    EXPECT_EQ(crashed.reap(), 128 + SIGKILL);
  }
  ASSERT_TRUE(std::filesystem::exists(socket_path()));
  StandinProcess standin({"--str", "120"});
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  AssistLink link;
  link.lookup();
  EXPECT_EQ(test::press_into(link, calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(calc.text(Field::txt_myStr), "120");
}

TEST_F(Standin, OutOfDescriptorsItStillAnswersTheNewestCalculator) {
  // Room for only a few clients: idle ones fill it, then one more comes.
  StandinProcess standin(kCharacter, {.max_descriptors = 12});
  ASSERT_TRUE(standin.wait_ready());
  // Each has connected before the next, so the last one is the newest.
  std::vector<std::unique_ptr<AssistLink>> idle;
  for (int i = 0; i < 10; ++i) {
    idle.push_back(std::make_unique<AssistLink>());
    idle.back()->lookup();
    idle.back()->found();
  }
  Calculator calc;
  AssistLink newest;
  newest.lookup();
  ASSERT_TRUE(newest.found());
  EXPECT_EQ(test::press_into(newest, calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), kCharacterTexts);
  EXPECT_EQ(standin.stop(), 0) << "the stand-in leaves cleanly on SIGTERM";
}

TEST_F(Standin, ManyMoreCalculatorsThanItKeepsStillGetTheNewestAnswered) {
  StandinProcess standin(kCharacter);
  ASSERT_TRUE(standin.wait_ready());
  // Each is answered once, so the stand-in has taken it in before the next.
  std::vector<std::unique_ptr<AssistLink>> idle;
  std::vector<Calculator> calcs(40);
  for (Calculator& each : calcs) {
    idle.push_back(std::make_unique<AssistLink>());
    idle.back()->lookup();
    ASSERT_EQ(test::press_into(*idle.back(), each).outcome, PressOutcome::kDone);
  }
  Calculator calc;
  AssistLink newest;
  newest.lookup();
  EXPECT_EQ(test::press_into(newest, calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), kCharacterTexts);
}

TEST_F(Standin, WithoutARuntimeDirectoryBothSidesMeetInAPrivatePlaceAtHome) {
  unsetenv("XDG_RUNTIME_DIR");
  setenv("HOME", dir_.c_str(), 1);
  StandinProcess standin(kCharacter);
  ASSERT_TRUE(standin.wait_ready());
  std::string error;
  const auto place = local::private_directory(false, &error);
  ASSERT_TRUE(place) << error;
  EXPECT_EQ(place->rfind(dir_ + "/.tessaloom-", 0), 0u) << *place;
  struct stat info {};
  ASSERT_EQ(lstat(place->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  Calculator calc;
  AssistLink link;
  link.lookup();
  EXPECT_EQ(test::press_into(link, calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), kCharacterTexts);
}

TEST_F(Standin, RejectsAMalformedCommandLine) {
  for (const char* bad : {"--str=100", "--delay-ms", "--raw"}) {
    StandinProcess standin({bad});
    EXPECT_FALSE(standin.wait_ready()) << bad;
    EXPECT_EQ(standin.reap(), 2) << bad;
  }
}

}  // namespace
}  // namespace tessaloom::assist

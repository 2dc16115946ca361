// The calculator and the stand-in assistant as two processes talking over
// the socket, as a player on a system without window messages sees it.
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "assist/link.h"
#include "assist/local_transport.h"
#include "runtime_dir.h"
#include "standin_process.h"
#include "tests/support/snapshot.h"

namespace tessaloom::assist {
namespace {

using testing_support::LinkTexts;
const std::vector<std::string>& kInitial = testing_support::kFirstLinkTexts;

struct PressCase {
  const char* name;
  std::vector<std::string> args;
  PressOutcome outcome;
  std::vector<std::string> texts;
};

class StandinPress : public RuntimeDirTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(StandinPress, EndsAsExpectedAndTheCalculatorGoesOn) {
  const PressCase& c = GetParam();
  StandinProcess standin(c.args);
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  AssistLink link;
  link.lookup();
  ASSERT_TRUE(link.found());

  EXPECT_EQ(link.data_get(calc).outcome, c.outcome);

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
  // Starting the assistant later changes nothing: the lookup ran at load.
  StandinProcess standin({});
  ASSERT_TRUE(standin.wait_ready());

  const PressResult result = link.data_get(calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  EXPECT_EQ(result.message, kNotRunningMessage);
  EXPECT_EQ(LinkTexts(calc), kInitial);
}

TEST_F(Standin, GoneAfterLoadMakesEveryFieldZero) {
  Calculator calc;
  AssistLink link;
  {
    StandinProcess standin({});
    ASSERT_TRUE(standin.wait_ready());
    link.lookup();
  }
  EXPECT_EQ(link.data_get(calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));
}

TEST_F(Standin, AnswerSlowerThanTheBoundIsNoAnswer) {
  // The reply cannot come before 300 ms, the link waits 50: this ends the
  // same way on any machine.
  StandinProcess standin({"--delay-ms", "300"});
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  AssistLink link(std::make_unique<LocalTransport>(std::chrono::milliseconds(50)));
  link.lookup();

  EXPECT_EQ(link.data_get(calc).outcome, PressOutcome::kNoAnswer);
  EXPECT_EQ(LinkTexts(calc), kInitial);
}

TEST_F(Standin, ServesSeveralCalculatorsAtOnce) {
  StandinProcess standin({"--str", "130"});
  ASSERT_TRUE(standin.wait_ready());
  Calculator first_calc, second_calc;
  AssistLink first, second;
  first.lookup();
  second.lookup();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(first.data_get(first_calc).outcome, PressOutcome::kDone);
    EXPECT_EQ(second.data_get(second_calc).outcome, PressOutcome::kDone);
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

TEST_F(Standin, RejectsAMalformedCommandLine) {
  for (const char* bad : {"--str=100", "--delay-ms", "--raw"}) {
    StandinProcess standin({bad});
    EXPECT_FALSE(standin.wait_ready()) << bad;
    EXPECT_EQ(standin.reap(), 2) << bad;
  }
}

}  // namespace
}  // namespace tessaloom::assist

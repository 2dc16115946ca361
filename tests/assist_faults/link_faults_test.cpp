// What a player sees when the assistant misbehaves: each fault ends with the
// press reported, the six fields as the rules leave them, and a calculator
// that goes on working.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>

#include "assist/link.h"
#include "assist/posix/local_transport.h"
#include "fault_assistant.h"
#include "tests/assist/runtime_dir.h"
#include "tests/support/invariants.h"
#include "tests/support/press_into.h"
#include "tests/support/snapshot.h"
#include "tests/support/standin_process.h"

namespace tessaloom::assist {
namespace {

using Texts = std::vector<std::string>;
const Texts& kInitial = test::kFirstLinkTexts;
const std::vector<std::string> kCharacter = {"--str",     "110",   "--int",           "95",
                                             "--dex",     "85",    "--anatomy",       "100.0",
                                             "--tactics", "120.0", "--lumberjacking", "95.5"};
const Texts kCharacterTexts = {"110", "95", "85", "100", "120", "95"};
const FaultAssistant::Answers kCharacterAnswers = {{{1228, 0}, 110},   {{1228, 1}, 95},
                                                   {{1228, 2}, 85},    {{1227, 1}, 1000},
                                                   {{1227, 27}, 1200}, {{1227, 44}, 955}};
// Short enough to keep the run quick; the waits end on the deadline, never on
// a measured duration.
constexpr std::chrono::milliseconds kShortBound{100};

using test::LinkTexts;
using test::StandinProcess;

std::unique_ptr<AssistLink> Link(std::chrono::milliseconds press_bound = kPressBound) {
  auto link = std::make_unique<AssistLink>(std::make_unique<LocalTransport>(), press_bound);
  link->lookup();
  return link;
}

// The calculator after the fault: the derived fields follow the texts the
// fault left, and a slider move still runs its handling.
void ExpectCalculatorWorks(Calculator& calc) {
  test::Invariants invariants(calc);
  std::vector<std::string> broken = invariants.run([&] { calc.choose_weapon(1, 5); });
  EXPECT_TRUE(broken.empty()) << broken.front();
  broken = invariants.run([&] { calc.scroll(Slider::sld_myTAC, 100); });
  EXPECT_TRUE(broken.empty()) << broken.front();
  EXPECT_FALSE(calc.failure());
  EXPECT_EQ(calc.text(Field::txt_myTAC), "100");
  EXPECT_EQ(calc.text(Field::lbl_myTACDMG), "68");
}

class LinkFault : public RuntimeDirTest {};

TEST_F(LinkFault, AssistantKilledInTheMiddleOfAPress) {
  auto standin = std::make_unique<StandinProcess>(kCharacter);
  ASSERT_TRUE(standin->wait_ready());
  Calculator calc;
  auto link = Link();
  ASSERT_TRUE(link->found());
  // The assistant dies right after its first answer reached the calculator.
  calc.set_observer([&](const Changes& changed) {
    if (changed.contains(Field::txt_myStr) && standin) standin.reset();  // killed and reaped
  });

  // A window that has gone answers 0 to every later query.
  EXPECT_EQ(test::press_into(*link, calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), (Texts{"110", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(test::press_into(*link, calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), Texts(6, "0"));
  calc.set_observer(nullptr);
  ExpectCalculatorWorks(calc);
}

// Whatever bytes a faulty assistant sends, no field gets a value meant for
// another: the press stops, the fields written before the fault keep their
// texts, the connection is dropped, and the next press connects again to the
// same place and works.
struct FramingCase {
  const char* name;
  Fault fault;
  std::chrono::milliseconds press_bound;
  PressOutcome outcome;
  Texts texts;  // after the faulty press
};

void PrintTo(const FramingCase& c, std::ostream* out) {
  *out << c.name;
}

class FaultyFraming : public RuntimeDirTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FaultyFraming, NeverFillsAWrongBoxAndTheNextPressWorks) {
  const FramingCase& c = GetParam();
  FaultAssistant assistant(socket_path(), kCharacterAnswers, {.fault = c.fault});
  ASSERT_TRUE(assistant.ready());
  Calculator calc;
  auto link = Link(c.press_bound);
  ASSERT_TRUE(link->found());

  const PressResult faulty = test::press_into(*link, calc);
  EXPECT_EQ(faulty.outcome, c.outcome);
  EXPECT_EQ(LinkTexts(calc), c.texts);

  EXPECT_EQ(test::press_into(*link, calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), kCharacterTexts);
  ExpectCalculatorWorks(calc);
}

const Texts kStrengthOnly = {"110", "75", "75", "0", "0", "0"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FaultyFraming, ::testing::Values(
    FramingCase{"unsolicited_bytes_before_the_first_query", Fault::kUnsolicitedBytes,
                kPressBound, PressOutcome::kUndecodable, kInitial},
    FramingCase{"reply_with_four_bytes_too_many", Fault::kSurplusBytes,
                kPressBound, PressOutcome::kUndecodable, kInitial},
    FramingCase{"two_stray_bytes_then_good_replies", Fault::kStrayThenGood,
                kPressBound, PressOutcome::kUndecodable, kInitial},
    FramingCase{"reply_cut_short_after_two_bytes", Fault::kCutShort,
                kShortBound, PressOutcome::kUndecodable, kInitial},
    FramingCase{"reply_for_an_earlier_query", Fault::kEarlierReply,
                kPressBound, PressOutcome::kUndecodable, kStrengthOnly},
    FramingCase{"reply_after_the_deadline", Fault::kHoldFirstAnswer,
                kShortBound, PressOutcome::kNoAnswer, kInitial}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(LinkFault, AssistantThatAcceptsAndNeverAnswers) {
  StandinProcess standin({"--hang"});
  ASSERT_TRUE(standin.wait_ready());
  Calculator calc;
  auto link = Link(kShortBound);
  ASSERT_TRUE(link->found());
  for (int press = 0; press < 2; ++press) {
    const PressResult result = test::press_into(*link, calc);
    EXPECT_EQ(result.outcome, PressOutcome::kNoAnswer);
    EXPECT_EQ(LinkTexts(calc), kInitial);
  }
  ExpectCalculatorWorks(calc);
}

struct Untrusted {
  const char* name;
  bool needs_root;
  // Puts something untrusted at the socket's path while an assistant that
  // would answer is running; returns what keeps it alive.
  std::function<std::shared_ptr<void>(const std::string& dir, const std::string& socket)> arrange;
};

void PrintTo(const Untrusted& c, std::ostream* out) {
  *out << c.name;
}

class UntrustedPlace : public RuntimeDirTest, public ::testing::WithParamInterface<Untrusted> {};

TEST_P(UntrustedPlace, IsNotTheAssistant) {
  if (GetParam().needs_root && geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::shared_ptr<void> keep = GetParam().arrange(dir_, socket_path());
  ASSERT_TRUE(keep);
  Calculator calc;
  auto link = Link();
  EXPECT_FALSE(link->found());
  const PressResult result = test::press_into(*link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  // The window can say why, beside the message.
  EXPECT_FALSE(result.reason.empty());
  EXPECT_EQ(LinkTexts(calc), kInitial);
  EXPECT_EQ(calc.recalc_runs(), 0u);
  ExpectCalculatorWorks(calc);
}

// A stand-in serving from a second private directory of ours.
std::shared_ptr<void> StandinElsewhere(const std::string& dir) {
  const std::string other = dir + "/elsewhere";
  if (mkdir(other.c_str(), 0700) != 0) return nullptr;
  setenv("XDG_RUNTIME_DIR", other.c_str(), 1);
  auto standin = std::make_shared<StandinProcess>(kCharacter);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  return standin->wait_ready() ? standin : nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UntrustedPlace,
    ::testing::Values(
        Untrusted{"plain_file", false,
                  [](const std::string&, const std::string& socket) -> std::shared_ptr<void> {
                    const int fd = open(socket.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
                    if (fd < 0 || close(fd) != 0) return nullptr;
                    return std::make_shared<int>(0);
                  }},
        Untrusted{"directory", false,
                  [](const std::string&, const std::string& socket) -> std::shared_ptr<void> {
                    if (mkdir(socket.c_str(), 0700) != 0) return nullptr;
                    return std::make_shared<int>(0);
                  }},
        Untrusted{"symlink_to_a_live_assistant_elsewhere", false,
                  [](const std::string& dir, const std::string& socket) -> std::shared_ptr<void> {
                    std::shared_ptr<void> standin = StandinElsewhere(dir);
                    const std::string target = local::socket_path(dir + "/elsewhere");
                    if (!standin || symlink(target.c_str(), socket.c_str()) != 0) return nullptr;
                    return standin;
                  }},
        Untrusted{"peer_of_another_user", true,
                  [](const std::string&, const std::string& socket) -> std::shared_ptr<void> {
                    auto assistant = std::make_shared<FaultAssistant>(
                        socket, kCharacterAnswers, FaultAssistant::Options{.other_user = true});
                    return assistant->ready() ? assistant : nullptr;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaloom::assist

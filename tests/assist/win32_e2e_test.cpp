// The Win32 link and the Win32 stand-in as two processes exchanging real
// window messages (on Windows, or under wine).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "assist/link.h"
#include "assist/transport.h"
#include "tests/support/press_into.h"
#include "tests/support/snapshot.h"
#include "tests/support/standin_process.h"

namespace tessaloom::assist {
namespace {

using test::LinkTexts;
// What the six fields show before a press has written to them, so a case expecting these texts
// claims that the press wrote nothing.
const std::vector<std::string>& kInitial = test::kFirstLinkTexts;

using test::find_assistant;
using test::StandinProcess;

bool AssistWindowExists() {
  return find_assistant() != nullptr;
}

struct PressCase {
  const char* name;
  const char* args;
  PressOutcome outcome;
  // Order: strength, intelligence, dexterity, anatomy, tactics, lumberjacking. The raw strength
  // reply 0x00640050 shows as its low 16 bits, 0x50 = 80. Skills arrive in tenths and lose the
  // fraction toward zero: 95.5 gives "95", and a raw -15 gives "-1", not "-2". When the dexterity
  // reply is garbage, strength and intelligence are already written and the other four keep their
  // first texts.
  std::vector<std::string> texts;
};

void PrintTo(const PressCase& c, std::ostream* out) {
  *out << c.name;
}

class Win32Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Win32Press, EndsAsExpectedAndTheCalculatorGoesOn) {
  const PressCase& c = GetParam();
  ASSERT_FALSE(AssistWindowExists()) << "another assistant window is up";
  StandinProcess standin(std::string_view(c.args));
  // The window must be up before lookup(), since a press doesn't search again.
  ASSERT_TRUE(standin.ready());
  Calculator calc;
  AssistLink link;
  link.lookup();
  ASSERT_TRUE(link.found());

  const PressResult result = test::press_into(link, calc);
  EXPECT_EQ(result.outcome, c.outcome);
  // Holds for the hung case too: a window that stays silent is reported as no answer, not as gone.
  EXPECT_FALSE(result.window_gone) << "the assistant answered every query itself";

  EXPECT_EQ(LinkTexts(calc), c.texts);
  // A slider move after the press, even a failed one, must still reach its text field.
  calc.scroll(Slider::sld_myDex, 100);
  EXPECT_FALSE(calc.failure());
  EXPECT_EQ(calc.text(Field::txt_myDex), "100");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Win32Press, ::testing::Values(
    PressCase{"fills_the_six_fields",
              "--str 110 --int 95 --dex 85 --anatomy 100.0 --tactics 120.0 --lumberjacking 95.5",
              PressOutcome::kDone, {"110", "95", "85", "100", "120", "95"}},
    PressCase{"raw_replies", "--raw 1228:0=0x00640050 --raw 1227:44=-15",
              PressOutcome::kDone, {"80", "90", "80", "100", "120", "-1"}},
    PressCase{"hung_assistant_gives_no_answer", "--hang",
              PressOutcome::kNoAnswer, kInitial},
    PressCase{"garbage_dexterity_reply_stops_the_press", "--str 120 --raw 1228:2=0x7fffffff",
              PressOutcome::kUndecodable, {"120", "90", "75", "0", "0", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Win32Link, NoWindowAtLoadIsNotRunningEvenAfterItAppears) {
  ASSERT_FALSE(AssistWindowExists()) << "another assistant window is up";
  Calculator calc;
  AssistLink link;
  link.lookup();
  ASSERT_FALSE(link.found());  // the lookup has ended
  // Started only once the lookup has failed, so a press that searched again would find this window
  // and fill the fields.
  StandinProcess standin(std::string_view(""));
  ASSERT_TRUE(standin.ready());

  const PressResult result = test::press_into(link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  EXPECT_EQ(LinkTexts(calc), kInitial);
}

TEST(Win32Link, WindowGoneAfterLoadMakesEveryFieldZero) {
  ASSERT_FALSE(AssistWindowExists()) << "another assistant window is up";
  Calculator calc;
  AssistLink link;
  {
    // The scope ends this process before the press, leaving the link with a window found but no
    // longer there.
    StandinProcess standin(std::string_view(""));
    ASSERT_TRUE(standin.ready());
    link.lookup();
    ASSERT_TRUE(link.found());
  }
  // Every field is "0", and the press says it came from a window gone.
  EXPECT_EQ(test::press_into(link, calc), (PressResult{PressOutcome::kDone, {}, 6, true, ""}));
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));
}

// The window found at load is the window for the window's life: another
// assistant's window made after load is never asked.
TEST(Win32Link, AWindowReplacedAfterLoadIsNotAsked) {
  ASSERT_FALSE(AssistWindowExists()) << "another assistant window is up";
  Calculator calc;
  AssistLink link;
  {
    StandinProcess first(std::string_view("--str 110"));
    ASSERT_TRUE(first.ready());
    link.lookup();
    ASSERT_TRUE(link.found());
  }
  // Its replies are all nonzero for the three stats, so zeros below can't have come from this
  // window.
  StandinProcess second(std::string_view("--str 50 --int 40 --dex 30"));
  ASSERT_TRUE(second.ready());
  EXPECT_EQ(test::press_into(link, calc), (PressResult{PressOutcome::kDone, {}, 6, true, ""}));
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));
}

}  // namespace
}  // namespace tessaloom::assist

// The Win32 link and the Win32 stand-in as two processes exchanging real
// window messages (on Windows, or under wine).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "assist/link.h"
#include "assist/transport.h"
#include "tests/support/snapshot.h"

namespace tessaloom::assist {
namespace {

using testing_support::LinkTexts;
const std::vector<std::string>& kInitial = testing_support::kFirstLinkTexts;

// The build hands us the stand-in's host path; under wine a Unix path is
// reached through the Z: drive.
std::string StandinPath() {
  const std::string built = TESSALOOM_STANDIN_PATH;
  if (built.empty() || built.front() != '/') return built;
  std::string path = "Z:";
  for (char c : built) path.push_back(c == '/' ? '\\' : c);
  return path;
}

bool AssistWindowExists() {
  return FindWindowA(kAssistWindowName, kAssistWindowName) != nullptr;
}

class StandinWindow {
 public:
  explicit StandinWindow(const std::string& args) {
    std::string command(1, '"');
    command.append(StandinPath()).append("\" ").append(args);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != 0;
    if (started_) CloseHandle(process_.hThread);
  }
  ~StandinWindow() { end(); }
  StandinWindow(const StandinWindow&) = delete;
  StandinWindow& operator=(const StandinWindow&) = delete;

  // Polls for the window; the limit only guards against a stand-in that
  // never comes up.
  bool wait_window() {
    for (int tries = 0; started_ && tries < 600; ++tries) {
      if (AssistWindowExists()) return true;
      if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return false;
    }
    return false;
  }

  // Ends the stand-in and waits until it and its window are gone.
  void end() {
    if (!started_) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hProcess);
    started_ = false;
    for (int tries = 0; tries < 600 && AssistWindowExists(); ++tries) Sleep(50);
  }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

struct PressCase {
  const char* name;
  const char* args;
  PressOutcome outcome;
  std::vector<std::string> texts;
};

class Win32Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Win32Press, EndsAsExpectedAndTheCalculatorGoesOn) {
  const PressCase& c = GetParam();
  ASSERT_FALSE(AssistWindowExists()) << "another assistant window is up";
  StandinWindow standin(c.args);
  ASSERT_TRUE(standin.wait_window());
  Calculator calc;
  AssistLink link;
  link.lookup();
  ASSERT_TRUE(link.found());

  EXPECT_EQ(link.data_get(calc).outcome, c.outcome);

  EXPECT_EQ(LinkTexts(calc), c.texts);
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
  StandinWindow standin("");
  ASSERT_TRUE(standin.wait_window());

  const PressResult result = link.data_get(calc);
  EXPECT_EQ(result.outcome, PressOutcome::kNotRunning);
  EXPECT_EQ(result.message, kNotRunningMessage);
  EXPECT_EQ(LinkTexts(calc), kInitial);
}

TEST(Win32Link, WindowGoneAfterLoadMakesEveryFieldZero) {
  ASSERT_FALSE(AssistWindowExists()) << "another assistant window is up";
  Calculator calc;
  AssistLink link;
  {
    StandinWindow standin("");
    ASSERT_TRUE(standin.wait_window());
    link.lookup();
  }
  EXPECT_EQ(link.data_get(calc).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc), std::vector<std::string>(6, "0"));
}

}  // namespace
}  // namespace tessaloom::assist

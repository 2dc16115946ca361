// "data get" from the window against the Win32 stand-in assistant running as
// its own process, and the message box when no assistant was there at load.
#include <string>

#include "tests/support/standin_process.h"
#include "tests/win32/message_box_closer.h"
#include "tests/win32/window_fixture.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

using test::find_assistant;
using test::StandinProcess;

constexpr wchar_t kCharacter[] =
    L"--str 120 --int 95 --dex 110 --anatomy 80.0 --tactics 100.0 --lumberjacking 45.5";

// The six writes a press with kCharacter must make, in the order they are made.
constexpr std::pair<const char*, const char*> kCharacterWrites[] = {
    {"txt_myStr", "120"}, {"txt_myInt", "95"},  {"txt_myDex", "110"},
    {"txt_myANA", "80"},  {"txt_myTAC", "100"}, {"txt_myLBJ", "45"},
};

class DataGetTest : public WindowTest {
 protected:
  void SetUp() override {}  // each test decides whether an assistant runs at load

  void press() {
    SendMessageW(control("Command1"), BM_CLICK, 0, 0);
    pump(window.get());
  }

  void expect_message_box_and_nothing_changed() {
    MessageBoxCloser closer;
    press();  // returns once the box is closed
    closer.finish();
    EXPECT_TRUE(closer.seen());
    EXPECT_EQ(closer.text(),
              L"UOAが起動していません\nUOAssist is not running.\n\nUOAssist is looked up once, "
              L"when this window opens: start UOAssist, then open Tessaloom again.");
    expect_window_shows_reference();
    EXPECT_EQ(calculator().recalc_runs(), 0u);
  }
};

TEST_F(DataGetTest, FillsTheSixFieldsFromTheAssistant) {
  StandinProcess standin(kCharacter);
  ASSERT_TRUE(standin.ready());
  open();
  press();
  for (const auto& [field, text] : kCharacterWrites) {
    reference.write_text(field, text);
    EXPECT_EQ(narrow(shown(field)), text) << field;
  }
  // Intelligence has no handling: five recalculations for six writes.
  EXPECT_EQ(calculator().recalc_runs(), 5u);
  EXPECT_EQ(window->link_note(), L"");
  expect_window_shows_reference();
}

TEST_F(DataGetTest, AnAssistantClosedAfterLoadAnswersZeroEverywhere) {
  {
    StandinProcess standin(kCharacter);
    ASSERT_TRUE(standin.ready());
    open();
  }
  press();
  for (const auto& [field, text] : kCharacterWrites) reference.write_text(field, "0");
  expect_window_shows_reference();
  // The 0s are written, and the note says they are no values.
  EXPECT_NE(window->link_note().find(L"UOAssist has closed"), std::wstring::npos);
}

TEST_F(DataGetTest, WithoutAnAssistantShowsTheMessageAndChangesNothing) {
  ASSERT_EQ(find_assistant(), nullptr) << "another assistant window is running";
  open();
  expect_message_box_and_nothing_changed();
}

TEST_F(DataGetTest, AnAssistantStartedAfterLoadIsNeverSeen) {
  ASSERT_EQ(find_assistant(), nullptr) << "another assistant window is running";
  open();
  StandinProcess standin(kCharacter);
  ASSERT_TRUE(standin.ready());
  expect_message_box_and_nothing_changed();
}

TEST_F(DataGetTest, AValueLongerThanTheBoxLimitIsShownWhole) {
  // The largest 16-bit skill reply reads as 3276: the limit is the player's, not the program's.
  StandinProcess standin(std::wstring(kCharacter) + L" --raw 1227:27=32767");
  ASSERT_TRUE(standin.ready());
  open();
  press();
  for (const auto& [field, text] : kCharacterWrites) {
    reference.write_text(field, std::string_view(field) == "txt_myTAC" ? "3276" : text);
  }
  EXPECT_EQ(shown("txt_myTAC"), L"3276");
  expect_window_shows_reference();
}

struct UnfinishedPress {
  const char* name;
  const wchar_t* standin_arguments;
  const char* note;  // beside the button, with its English sentence
  const char* english;
  int fields_written;  // of the six, in their order, before the press stopped
};

void PrintTo(const UnfinishedPress& c, std::ostream* out) {
  *out << c.name;
}

class UnfinishedPressTest : public DataGetTest,
                            public ::testing::WithParamInterface<UnfinishedPress> {};

TEST_P(UnfinishedPressTest, LeavesANoteBesideTheButtonAndNoMessageBox) {
  const UnfinishedPress& c = GetParam();
  StandinProcess standin(std::wstring(kCharacter) + L" " + c.standin_arguments);
  ASSERT_TRUE(standin.ready());
  open();
  MessageBoxCloser closer;  // only in case a modal box came up after all
  press();
  closer.finish();
  EXPECT_FALSE(closer.seen());
  EXPECT_EQ(window->link_note(), widen(std::string(c.note) + " — " + c.english));
  for (int i = 0; i < c.fields_written; ++i) {
    reference.write_text(kCharacterWrites[i].first, kCharacterWrites[i].second);
  }
  expect_window_shows_reference();

  // The next event takes the note away.
  select_all("txt_myDex");
  type("txt_myDex", L"5");
  EXPECT_EQ(window->link_note(), L"");
}

INSTANTIATE_TEST_SUITE_P(
    Link, UnfinishedPressTest,
    ::testing::Values(UnfinishedPress{"AnAssistantThatNeverAnswers", L"--hang", "UOAが応答しません",
                                      "UOAssist did not answer in time.", 0},
                      UnfinishedPress{"ASkillReplyBeyondSixteenBits", L"--raw 1227:1=100000",
                                      "UOAの値を読めません",
                                      "A reply from UOAssist could not be read.", 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaloom::win32::testing

// "data get" from the window against the Win32 stand-in assistant running as
// its own process, and the message box when no assistant was there at load.
#include <atomic>
#include <string>
#include <thread>

#include "tests/win32/standin_process.h"
#include "tests/win32/window_fixture.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

constexpr wchar_t kCharacter[] =
    L"--str 120 --int 95 --dex 110 --anatomy 80.0 --tactics 100.0 --lumberjacking 45.5";

// The six writes a press with kCharacter must make, in the order they are made.
constexpr std::pair<const char*, const char*> kCharacterWrites[] = {
    {"txt_myStr", "120"}, {"txt_myInt", "95"},  {"txt_myDex", "110"},
    {"txt_myANA", "80"},  {"txt_myTAC", "100"}, {"txt_myLBJ", "45"},
};

// Closes the modal message box from a second thread, as the player would,
// and keeps what it said.
class MessageBoxCloser {
 public:
  MessageBoxCloser() : thread_([this] { run(); }) {}
  ~MessageBoxCloser() { finish(); }
  void finish() {
    if (thread_.joinable()) thread_.join();
  }
  bool seen() const { return seen_; }
  const std::wstring& text() const { return text_; }

 private:
  void run() {
    // A liveness guard for a slow machine: no box within it fails the test.
    for (int tries = 0; tries < 600; ++tries) {
      HWND box = FindWindowW(L"#32770", L"TSLMP");
      if (box) {
        wchar_t text[128] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 128);  // the message box's text control
        text_ = text;
        seen_ = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(50);
    }
  }
  std::atomic<bool> seen_ = false;
  std::wstring text_;
  std::thread thread_;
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
    press();
    closer.finish();
    EXPECT_TRUE(closer.seen());
    EXPECT_EQ(closer.text(), L"UOAが起動していません");
    expect_window_shows_reference();
    EXPECT_EQ(calculator.recalc_runs(), 0u);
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
  EXPECT_EQ(calculator.recalc_runs(), 5u);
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

}  // namespace
}  // namespace tessaloom::win32::testing

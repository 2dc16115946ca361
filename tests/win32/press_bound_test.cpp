// One press of "data get" however the button is pressed meanwhile: an
// assistant that clicks the button while it answers gets six queries, not six
// for every click, and no press runs inside another.
#include <memory>
#include <thread>

#include "assist/transport.h"
#include "tests/win32/message_box_closer.h"
#include "tests/win32/window_fixture.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

// A fault assistant: it answers every query at once (attributes 100, skills
// 80.0), but before each of its first six answers it clicks the button, by
// turns sent from this thread (a press inside the press), posted (taken with
// the queue later) and sent from another thread (delivered whenever this
// thread next takes a sent message, as a click from the assistant's own
// process would be). Only six, so that a window that takes the clicks for
// presses still comes to an end.
class ClickingTransport final : public assist::Transport {
 public:
  struct Log {
    HWND button = nullptr;
    int queries = 0;
  };
  explicit ClickingTransport(Log& log) : log_(log) {}

  bool find() override { return true; }
  assist::Reply query(const assist::Query& query, assist::Deadline) override {
    const int n = log_.queries++;
    switch (n < 6 ? n % 3 : -1) {
      case 0:
        SendMessageW(log_.button, BM_CLICK, 0, 0);
        break;
      case 1:
        PostMessageW(log_.button, BM_CLICK, 0, 0);
        break;
      case 2:
        std::thread([button = log_.button] { SendNotifyMessageW(button, BM_CLICK, 0, 0); }).join();
        break;
      default:
        break;
    }
    return assist::Reply::answer(query.message == assist::kAttributeMessage ? 100 : 800);
  }

 private:
  Log& log_;
};

class PressBoundTest : public WindowTest {
 protected:
  void SetUp() override {}  // the window opens with the clicking assistant
};

TEST_F(PressBoundTest, ClicksOfAnyOriginDuringAPressAreNoSecondPress) {
  ClickingTransport::Log log;
  open(std::make_unique<ClickingTransport>(log));
  log.button = control("Command1");
  MessageBoxCloser closer;  // only in case a modal box came up after all
  SendMessageW(log.button, BM_CLICK, 0, 0);
  // What the clicks left behind is delivered too, as the message loop would.
  for (int i = 0; i < 5; ++i) {
    pump(window.get());
    Sleep(10);
  }
  closer.finish();
  EXPECT_FALSE(closer.seen()) << narrow(closer.text());
  EXPECT_EQ(log.queries, 6);
  for (const char* field : {"txt_myStr", "txt_myInt", "txt_myDex"}) {
    reference.write_text(field, "100");
  }
  for (const char* field : {"txt_myANA", "txt_myTAC", "txt_myLBJ"}) {
    reference.write_text(field, "80");
  }
  expect_window_shows_reference();
  EXPECT_EQ(SendMessageW(log.button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

}  // namespace
}  // namespace tessaloom::win32::testing

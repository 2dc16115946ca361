/*
 * Drives an AssistLink over a scripted transport and checks what a press asks, writes and reports.
 * A press waits for the lookup, then sends up to six queries under one deadline, handing each
 * decoded answer to a sink before the next query goes out. The transport logs, at each query, the
 * calculator's texts and recalculation count, which is how the tests see the order of writes. The
 * remaining cases cover presses that stop early and a link closed while its lookup still runs.
 */
#include "assist/link.h"

#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>

#include "assist/transport.h"
#include "scripted_transport.h"
#include "tests/support/press_into.h"
#include "tests/support/snapshot.h"

namespace tessaloom::assist {
namespace {

using Replies = std::deque<Reply>;

// The value is the raw reply, before decoding: for a skill, V(1000) ends up as the text "100".
Reply V(std::int32_t value) {
  return Reply::answer(value);
}
const Reply kNone = Reply::no_answer();
// Ends a press as kUndecodable, the same outcome as a number that arrives intact but is out of
// range for its field.
const Reply kBad = Reply::unreadable();

using test::Snapshot;

using test::LinkTexts;

// The transport keeps pointers to calc_ and log_, so link_ must stay declared after them: members
// are destroyed in reverse order, and the link goes first.
class DataGet : public ::testing::Test {
 protected:
  // Calling this again in one test replaces the link, while calc_ and log_ carry on with what they
  // hold. Once the scripted replies are used up, a present assistant answers as a window that has
  // gone, so an empty script gives six zeros.
  AssistLink& Connect(bool present, Replies replies,
                      std::chrono::milliseconds press_bound = kPressBound) {
    link_ = std::make_unique<AssistLink>(
        std::make_unique<ScriptedTransport>(present, std::move(replies), &calc_, &log_),
        press_bound);
    link_->lookup();
    return *link_;
  }

  Calculator calc_;
  ScriptedTransport::Log log_;
  std::unique_ptr<AssistLink> link_;
};

// The first reply has 7 in its high half, which decoding drops to leave 100; the last, 955, is cut
// to 95.
TEST_F(DataGet, AsksInTableOrderAndWritesEachAnswerBeforeTheNextQuery) {
  AssistLink& link = Connect(true, {V((7 << 16) | 100), V(90), V(80), V(1000), V(1200), V(955)});
  // Connecting and building the calculator may already have counted runs, so only differences from
  // here are compared.
  const std::uint64_t runs_before = calc_.recalc_runs();

  const PressResult result = test::press_into(link, calc_);

  EXPECT_EQ(result, (PressResult{PressOutcome::kDone, {}, 6, false, ""}));
  struct Expected {
    std::int32_t message, wparam;
    bool zeroed_int;
  };
  const Expected queries[] = {{1228, 0, true},  {1228, 1, true},   {1228, 2, true},
                              {1227, 1, false}, {1227, 27, false}, {1227, 44, false}};
  const std::vector<std::string> written = {"100", "90", "80", "100", "120", "95"};
  // A field written by an earlier step already holds its answer when a query
  // goes out, and no later one has been touched yet.
  const std::vector<std::string> initial = LinkTexts(Calculator{});
  // Must be an ASSERT: the loops below index six entries and would read past the end of a shorter
  // log.
  ASSERT_EQ(log_.sent.size(), 6u);
  for (std::size_t step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(log_.sent[step].query.message, queries[step].message);
    EXPECT_EQ(log_.sent[step].query.wparam, queries[step].wparam);
    EXPECT_EQ(log_.sent[step].query.lparam_is_zeroed_int, queries[step].zeroed_int);
    for (std::size_t field = 0; field < 6; ++field) {
      EXPECT_EQ(log_.sent[step].texts[field], field < step ? written[field] : initial[field]);
    }
  }
  EXPECT_EQ(LinkTexts(calc_), written);
  // Intelligence has no change handling: no recalculation between its query
  // and dexterity's, one after every other write.
  const std::uint64_t expected_runs[] = {0, 1, 1, 2, 3, 4};
  for (std::size_t step = 0; step < 6; ++step) {
    EXPECT_EQ(log_.sent[step].recalc_runs - runs_before, expected_runs[step]) << step;
  }
  // Six writes give five runs, intelligence adding none. The fifth follows the last write, after
  // the last query, so the log above can show only four.
  EXPECT_EQ(calc_.recalc_runs() - runs_before, 5u);
  // The intelligence text is now 90, yet its slider is expected at 75 because that write runs no
  // change handling. Strength and tactics do run it, and their sliders follow.
  EXPECT_EQ(calc_.slider(Slider::sld_myInt), 75);
  EXPECT_EQ(calc_.slider(Slider::sld_myStr), 100);
  EXPECT_EQ(calc_.slider(Slider::sld_myTAC), 120);
}

TEST_F(DataGet, NothingFoundAtLoadSendsNoQueryAndChangesNothing) {
  // The script holds six good answers, so a query sent by mistake would show up as changed fields.
  AssistLink& link = Connect(false, {V(100), V(90), V(80), V(1000), V(1200), V(955)});
  const auto before = Snapshot(calc_);
  const std::uint64_t runs_before = calc_.recalc_runs();

  for (int press = 0; press < 2; ++press) {
    const PressResult result = test::press_into(link, calc_);
    // The window can add why to the message box's fixed text.
    EXPECT_EQ(result, (PressResult{PressOutcome::kNotRunning, ScriptedTransport::absent_reason(), 0,
                                   false, ""}));
  }
  EXPECT_EQ(link.refusal(), ScriptedTransport::absent_reason());

  EXPECT_FALSE(link.found());
  EXPECT_EQ(log_.finds, 1) << "the lookup runs once, at load";
  EXPECT_TRUE(log_.sent.empty());
  EXPECT_EQ(Snapshot(calc_), before);
  // Compared as well as the snapshot, since a recalculation can end in the values it started from.
  EXPECT_EQ(calc_.recalc_runs(), runs_before);
}

TEST_F(DataGet, AssistantClosedAfterLoadMakesEveryFieldZeroAndSaysSo) {
  AssistLink& link = Connect(true, {});
  // Gives the field a value other than 0, so that the zero written by the press is a real change
  // and has to move the slider. The run count is taken after this write to leave it out.
  calc_.write_text(Field::txt_myTAC, "90");
  const std::uint64_t runs_before = calc_.recalc_runs();

  EXPECT_EQ(test::press_into(link, calc_), (PressResult{PressOutcome::kDone, {}, 6, true, ""}));

  EXPECT_EQ(LinkTexts(calc_), std::vector<std::string>(6, "0"));
  EXPECT_EQ(calc_.recalc_runs() - runs_before, 5u);
  EXPECT_EQ(calc_.slider(Slider::sld_myTAC), 0);
}

TEST_F(DataGet, AllSixQueriesShareOneDeadlineFromTheStartOfThePress) {
  constexpr std::chrono::milliseconds kBound{700};
  AssistLink& link = Connect(true, {}, kBound);
  for (int press = 0; press < 2; ++press) {
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(test::press_into(link, calc_).outcome, PressOutcome::kDone);
    const auto after = std::chrono::steady_clock::now();
    ASSERT_EQ(log_.sent.size(), 6u * (press + 1));
    const Deadline deadline = log_.sent[6 * press].deadline;
    // The press starts somewhere between the two clock readings, so its deadline must lie between
    // each of them plus 700 ms. A deadline renewed for each query would fail the equality check
    // below.
    EXPECT_GE(deadline, before + kBound);
    EXPECT_LE(deadline, after + kBound);
    for (int step = 1; step < 6; ++step) EXPECT_EQ(log_.sent[6 * press + step].deadline, deadline);
  }
  // Each press has a deadline of its own.
  EXPECT_LT(log_.sent[0].deadline, log_.sent[6].deadline);
}

TEST_F(DataGet, APressDuringTheLookupWaitsForItWithinThePressDeadline) {
  // Keeps find() from ending until set_value() is called, so the first press is certain to meet an
  // unfinished lookup and use up its 50 ms.
  std::promise<void> open;
  auto transport = std::make_unique<ScriptedTransport>(
      true, Replies{V(100), V(90), V(80), V(1000), V(1200), V(955)}, &calc_, &log_);
  transport->hold_find_until(open.get_future().share());
  AssistLink link(std::move(transport), std::chrono::milliseconds(50));
  link.lookup();  // returns at once: the window opens without waiting

  // The lookup has not ended by the press's deadline: no query, no change.
  const PressResult early = test::press_into(link, calc_);
  EXPECT_EQ(early, (PressResult{PressOutcome::kNoAnswer, {}, 0, false, ""}));
  EXPECT_TRUE(log_.sent.empty());
  EXPECT_EQ(LinkTexts(calc_), LinkTexts(Calculator{}));

  open.set_value();
  // Asked straight after the release, so found() has to wait for the lookup's result and not
  // report one still running as a failure.
  EXPECT_TRUE(link.found());
  EXPECT_EQ(test::press_into(link, calc_).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc_), (std::vector<std::string>{"100", "90", "80", "100", "120", "95"}));
  EXPECT_EQ(log_.finds, 1);
}

// The sink sees each answer with its field and whether it is a real value or
// the 0 of a window gone; the 0 an assistant really answers is not marked.
TEST_F(DataGet, EachAnswerSaysWhetherItIsTheZeroOfAWindowGone) {
  // Steps 0 and 2 are real zeros. Step 3 is scripted as gone, and steps 4 and 5 find the script
  // spent, which counts as gone too.
  AssistLink& link = Connect(true, {V(0), V(90), V(0), Reply::window_gone()});
  std::vector<Answer> seen;
  const PressResult result = link.press([&](const Answer& answer) {
    seen.push_back(answer);
    return true;
  });

  EXPECT_EQ(result, (PressResult{PressOutcome::kDone, {}, 6, true, ""}));
  ASSERT_EQ(seen.size(), 6u);
  const std::vector<std::string> texts = {"0", "90", "0", "0", "0", "0"};
  for (std::size_t step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(seen[step].field, kLinkFields[step]);
    EXPECT_EQ(seen[step].text, texts[step]);
    EXPECT_EQ(seen[step].window_gone, step >= 3);
  }
  EXPECT_TRUE(LinkTexts(calc_) == LinkTexts(Calculator{})) << "the link itself writes nothing";

  // A press whose zeros all came from the assistant is not marked.
  AssistLink& again = Connect(true, Replies(6, V(0)));
  EXPECT_EQ(test::press_into(again, calc_), (PressResult{PressOutcome::kDone, {}, 6, false, ""}));
}

TEST_F(DataGet, ASinkThatSaysStopEndsThePressBeforeTheNextQuery) {
  AssistLink& link = Connect(true, {V(100), V(90), V(80), V(1000), V(1200), V(955)});
  int taken = 0;
  // Takes the first answer and refuses the second. The refused one is still counted, hence 2
  // answers and 2 queries.
  const PressResult result = link.press([&](const Answer&) { return ++taken < 2; });

  EXPECT_EQ(result, (PressResult{PressOutcome::kStoppedBySink, {}, 2, false, ""}));
  EXPECT_EQ(log_.sent.size(), 2u) << "no query after the sink said stop";
}

struct StopCase {
  const char* name;
  Replies replies;
  PressOutcome outcome;
  std::vector<std::string> written;  // the fields before the stop, in table order
};

// GoogleTest finds this by argument type when it prints a parameter; otherwise it would show the
// struct's raw bytes.
void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

// DataGet already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DataGetStops : public DataGet, public ::testing::WithParamInterface<StopCase> {};

TEST_P(DataGetStops, KeepsWhatWasWrittenAndTheCalculatorGoesOn) {
  const StopCase& c = GetParam();
  AssistLink& link = Connect(true, c.replies);

  const PressResult result = test::press_into(link, calc_);

  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(result.reason, Refusal{});
  // Counts the field whose change handling failed as well: 0x28000 decodes to 32768, which is
  // written before the sink stops the press.
  EXPECT_EQ(result.answers, c.written.size());
  EXPECT_FALSE(result.window_gone);
  // Holds because each script ends with the reply that causes the stop; a case with replies left
  // over would fail here.
  EXPECT_EQ(log_.sent.size(), c.replies.size()) << "no query after the stop";
  std::vector<std::string> expected = LinkTexts(Calculator{});
  std::copy(c.written.begin(), c.written.end(), expected.begin());
  EXPECT_EQ(LinkTexts(calc_), expected);

  // Scrolling after the stop shows that change handling still works, even in the case where it has
  // just failed.
  calc_.scroll(Slider::sld_myANA, 50);
  EXPECT_FALSE(calc_.failure());
  EXPECT_EQ(calc_.text(Field::txt_myANA), "50");
  // The link itself keeps working: the script is spent, so the assistant now
  // answers 0 like a closed window.
  EXPECT_EQ(test::press_into(link, calc_).outcome, PressOutcome::kDone);
  EXPECT_EQ(LinkTexts(calc_), std::vector<std::string>(6, "0"));
}

TEST_F(DataGet, TheFirstPressAloneSaysWhereTheAssistantWasFound) {
  // Twelve replies, enough for two full presses, so the second differs from the first only in
  // found_in.
  auto transport =
      std::make_unique<ScriptedTransport>(true,
                                          Replies{V(100), V(90), V(80), V(1000), V(1200), V(955),
                                                  V(100), V(90), V(80), V(1000), V(1200), V(955)},
                                          &calc_, &log_);
  transport->set_found_in("/home/pat/Games/uo");
  AssistLink link(std::move(transport));
  link.lookup();
  EXPECT_EQ(test::press_into(link, calc_).found_in, "/home/pat/Games/uo");
  EXPECT_EQ(test::press_into(link, calc_).found_in, "");
}

// A lookup that ends only when it is cancelled, as one waiting for a relay in
// a wine session whose wineserver is stopped.
class EndsWhenCancelled final : public Transport {
 public:
  bool find() override {
    std::unique_lock<std::mutex> lock(mutex_);
    // Checking the flag under the mutex means a cancel() that comes before this wait is not lost.
    cancelled_.wait(lock, [this] { return cancelled; });
    return false;
  }
  Reply query(const Query&, Deadline) override { return Reply::no_answer(); }
  // The test below needs lookup() to return while find() is still blocked.
  bool finds_slowly() const override { return true; }
  void cancel() override {
    const std::lock_guard<std::mutex> lock(mutex_);
    cancelled = true;
    cancelled_.notify_all();
  }
  // The flag the wait checks; cancelled_, with the underscore, is the condition variable that
  // wakes it.
  bool cancelled = false;

 private:
  std::mutex mutex_;
  std::condition_variable cancelled_;
};

TEST(DataGetClose, ClosingTheWindowEndsALookupStillRunning) {
  // Without the cancel this would wait for ever.
  AssistLink link(std::make_unique<EndsWhenCancelled>());
  // There is nothing to expect: the test passes if the link's destructor returns at the end of
  // this scope.
  link.lookup();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DataGetStops, ::testing::Values(
    StopCase{"no_answer_to_strength", {kNone},
             PressOutcome::kNoAnswer, {}},
    StopCase{"no_answer_to_anatomy", {V(100), V(90), V(80), kNone},
             PressOutcome::kNoAnswer, {"100", "90", "80"}},
    StopCase{"unreadable_reply_to_intelligence", {V(100), kBad},
             PressOutcome::kUndecodable, {"100"}},
    StopCase{"attribute_reply_at_int32_max", {V(100), V(90), V(INT32_MAX)},
             PressOutcome::kUndecodable, {"100", "90"}},
    StopCase{"skill_reply_beyond_int16", {V(100), V(90), V(80), V(1000), V(40000)},
             PressOutcome::kUndecodable,
             {"100", "90", "80", "100"}},
    StopCase{"strength_32768_fails_its_change_handling", {V(0x28000)},
             PressOutcome::kStoppedBySink, {"32768"}},
    StopCase{"session_ended_before_strength", {Reply::ended()},
             PressOutcome::kEnded, {}},
    StopCase{"session_ended_after_dexterity", {V(100), V(90), V(80), Reply::ended()},
             PressOutcome::kEnded, {"100", "90", "80"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace tessaloom::assist

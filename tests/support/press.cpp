/*
 * Builds a press of "data get" whose replies are drawn from the test's choices instead of coming
 * from a running assistant. AssistLink asks ChoiceTransport for a reply, press_into() carries the
 * answers to the calculator, and the transport checks the invariants between one write and the
 * next. The replies are recorded in Script, from which CheckPress() then works out how the press
 * should have ended. The link and its lookup result live on across presses, while the script is
 * renewed for each.
 */
#include "tests/support/press.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "assist/link.h"
#include "assist/transport.h"
#include "tests/support/press_into.h"

namespace tessaloom::test {
namespace {

using assist::PressOutcome;

// The order is that of the queries: reply i belongs to field i, and PlainDecode() treats the first
// three differently from the last three.
constexpr std::array<Field, 6> kPressFields = {Field::txt_myStr, Field::txt_myInt,
                                               Field::txt_myDex, Field::txt_myANA,
                                               Field::txt_myTAC, Field::txt_myLBJ};

// The reply decodings read plainly, to hold the link to them.
std::optional<std::string> PlainDecode(std::size_t step, std::int32_t reply) {
  if (step < 3) {
    // Takes off the nearest multiple of 65536, so 65586 gives 50 and -50 stays -50. Near the top
    // of the range that multiple is 2147483648, outside 32 bits, and the reply counts as
    // undecodable.
    const double q = std::nearbyint(reply / 65536.0);
    const double value = reply - q * 65536;  // exact in double
    if (q * 65536 < -2147483648.0 || q * 65536 > 2147483647.0) return std::nullopt;
    return std::to_string(static_cast<std::int64_t>(value));
  }
  if (reply < -32768 || reply > 32767) return std::nullopt;
  // The division drops the tenths: 1005 gives "100" and -5 gives "0".
  return std::to_string(reply / 10);
}

// The pointers refer to the arguments of the press in progress and own nothing, so they must be
// set anew before the transport is used again.
struct Script {
  Choices* choices = nullptr;
  Invariants* invariants = nullptr;
  std::vector<std::string>* broken = nullptr;
  std::vector<assist::Reply> replies;
};

class ChoiceTransport final : public assist::Transport {
 public:
  explicit ChoiceTransport(Script& script) : script_(script) {}
  bool find() override { return script_.choices->below(8) != 0; }
  assist::Reply query(const assist::Query&, assist::Deadline) override {
    // The link's previous write was one event of its own.
    if (!script_.replies.empty()) script_.invariants->check(*script_.broken);
    // Opens the event for the write that follows this reply. The next query closes it, or the
    // check at the end of the press if no query follows.
    script_.invariants->begin();
    Choices& c = *script_.choices;
    assist::Reply reply;
    switch (c.below(10)) {
      case 0:
        break;  // no answer by the deadline
      case 8:
        reply = assist::Reply::unreadable();  // bytes that are not this query's reply
        break;
      case 9:
        reply = assist::Reply::window_gone();  // the assistant closed since the lookup
        break;
      case 1:
      case 2:
        reply = assist::Reply::answer(static_cast<std::int32_t>(c.bits32()));
        break;
      default:  // what UOAssist sends: a small value, skills in tenths
        reply = assist::Reply::answer(static_cast<std::int32_t>(c.below(1300)) - 50);
    }
    // Recorded whatever its kind, since CheckPress() also needs the reply that stopped the press.
    script_.replies.push_back(reply);
    return reply;
  }

 private:
  Script& script_;
};

// What the press result and the fields must show for the replies given.
void CheckPress(const Calculator& calc, const assist::PressResult& result, bool found,
                const std::vector<assist::Reply>& replies, const std::array<std::string, 6>& before,
                std::vector<std::string>& broken) {
  auto expect = [&](bool holds, const std::string& what) {
    if (!holds) broken.push_back("data get: " + what);
  };
  if (!found) {
    expect(result.outcome == PressOutcome::kNotRunning, "nothing found but not kNotRunning");
    expect(replies.empty(), "queries sent although nothing was found");
    for (std::size_t i = 0; i < kPressFields.size(); ++i) {
      expect(calc.text(kPressFields[i]) == before[i], "a field changed without an assistant");
    }
    return;
  }
  PressOutcome expected = PressOutcome::kDone;
  for (std::size_t i = 0; i < replies.size(); ++i) {
    const std::string name(info_of(kPressFields[i]).name);
    using Kind = assist::Reply::Kind;
    if (replies[i].kind == Kind::kNoAnswer) {
      expected = PressOutcome::kNoAnswer;
    } else if (replies[i].kind == Kind::kUnreadable) {
      // A reply marked window gone is not a stop in itself: its value goes on to PlainDecode()
      // like an ordinary answer.
      expected = PressOutcome::kUndecodable;
    } else if (const auto text = PlainDecode(i, replies[i].value); !text) {
      expected = PressOutcome::kUndecodable;
    } else {
      expect(calc.text(kPressFields[i]) == *text, name + " holds \"" +
                                                      std::string(calc.text(kPressFields[i])) +
                                                      "\", reply decodes to " + *text);
      // failure() tells the present state, so it is tied to the last reply alone. A failure after
      // the sixth write also counts as a stop.
      if (i + 1 == replies.size() && calc.failure()) expected = PressOutcome::kStoppedBySink;
    }
    if (expected != PressOutcome::kDone) {
      expect(i + 1 == replies.size(), "queries went on after the press should have stopped");
      // After a stop by the sink, field i has been written and the unchanged ones start at i + 1;
      // after an unusable reply, field i itself must be unchanged.
      for (std::size_t k = i + (expected == PressOutcome::kStoppedBySink ? 1 : 0);
           k < kPressFields.size(); ++k) {
        expect(calc.text(kPressFields[k]) == before[k], "a field after the stop changed");
      }
      break;
    }
  }
  if (expected == PressOutcome::kDone) expect(replies.size() == 6, "fewer than six queries");
  expect(result.outcome == expected,
         "press ended as " + std::to_string(static_cast<int>(result.outcome)) +
             ", the replies give " + std::to_string(static_cast<int>(expected)));
  // The reply that could not be used is not counted: one good answer followed by silence gives 1.
  // The subtraction cannot wrap, because such an outcome needs at least one reply.
  const std::size_t handed =
      expected == PressOutcome::kDone || expected == PressOutcome::kStoppedBySink
          ? replies.size()
          : replies.size() - 1;
  bool gone = false;
  for (std::size_t i = 0; i < handed; ++i) {
    // A window gone mark on a reply that was not handed on does not count.
    gone = gone || replies[i].kind == assist::Reply::Kind::kWindowGone;
  }
  expect(result.window_gone == gone, "the press marks a window gone wrongly");
  expect(result.answers == handed, "the press counts " + std::to_string(result.answers) +
                                       " answers handed on, the replies give " +
                                       std::to_string(handed));
}

// Members are destroyed in reverse order, so the link and its transport go before the script the
// transport refers to.
struct PressState {
  Script script;
  std::unique_ptr<assist::AssistLink> link;
  bool found = false;
};

}  // namespace

Press MakeScriptedPress() {
  auto state = std::make_shared<PressState>();
  return [state](Calculator& calc, Invariants& invariants, Choices& choices,
                 std::vector<std::string>& broken) {
    Script& script = state->script;
    // Assigned in place, as the transport keeps a reference to this object, and before lookup(),
    // because find() draws from choices.
    script = Script{&choices, &invariants, &broken, {}};
    if (!state->link) {
      state->link = std::make_unique<assist::AssistLink>(std::make_unique<ChoiceTransport>(script));
      state->link->lookup();
      state->found = state->link->found();
    }
    std::array<std::string, 6> before;
    for (std::size_t i = 0; i < kPressFields.size(); ++i) before[i] = calc.text(kPressFields[i]);
    std::optional<assist::PressResult> result;
    invariants.begin();
    try {
      result = test::press_into(*state->link, calc);
    } catch (const std::exception& error) {
      // result stays empty after an exception, so CheckPress() is skipped, but the invariants are
      // still checked.
      broken.push_back(std::string("exception left data get: ") + error.what());
    }
    invariants.check(broken);
    if (result) CheckPress(calc, *result, state->found, script.replies, before, broken);
  };
}

}  // namespace tessaloom::test

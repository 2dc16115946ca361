#include "assist/link.h"

#include "assist/decode.h"
#include "assist/platform_transport.h"

namespace tessaloom::assist {

AssistLink::AssistLink() : AssistLink(make_platform_transport()) {}
AssistLink::AssistLink(std::unique_ptr<Transport> transport, std::chrono::milliseconds press_bound)
    : transport_(std::move(transport)), press_bound_(press_bound) {}
AssistLink::~AssistLink() {
  // Closing the window never waits on a lookup: it is told to end now.
  if (lookup_.valid() && transport_) transport_->cancel();
}

void AssistLink::lookup() {
  Transport* transport = transport_.get();
  // A quick lookup (a window looked up by name, a scripted one) runs here and
  // now; only a slow one gets a thread of its own.
  lookup_ = std::async(
      transport && transport->finds_slowly() ? std::launch::async : std::launch::deferred,
      [transport] { return transport && transport->find(); });
  if (!transport || !transport->finds_slowly()) lookup_ended(Deadline::max());
}

bool AssistLink::lookup_ended(Deadline deadline) const {
  if (lookup_.valid()) {
    // No wait_until for "no deadline": a time point that far off overflows
    // inside some implementations and times out at once.
    if (deadline == Deadline::max()) {
      lookup_.wait();
    } else if (lookup_.wait_until(deadline) == std::future_status::timeout) {
      return false;
    }
    found_ = lookup_.get();
    refusal_ = found_ || !transport_ ? Refusal() : transport_->refusal();
  }
  return true;
}

bool AssistLink::found() const {
  lookup_ended(Deadline::max());
  return found_;
}

const Refusal& AssistLink::refusal() const {
  lookup_ended(Deadline::max());
  return refusal_;
}

PressResult AssistLink::press(const AnswerSink& sink) {
  const Deadline deadline = std::chrono::steady_clock::now() + press_bound_;
  PressResult result;
  // Still looking when the deadline came: the assistant has not answered yet.
  if (!lookup_ended(deadline)) {
    result.outcome = PressOutcome::kNoAnswer;
    return result;
  }
  if (!found_) {
    result.outcome = PressOutcome::kNotRunning;
    result.reason = refusal_;
    return result;
  }
  if (!pressed_) result.found_in = transport_->found_in();
  pressed_ = true;
  transport_->begin_press();
  for (const PressQuery& step : kPressQueries) {
    const Reply reply = transport_->query(step.query, deadline);
    if (reply.kind == Reply::Kind::kNoAnswer) {
      result.outcome = PressOutcome::kNoAnswer;
      return result;
    }
    if (reply.kind == Reply::Kind::kEnded) {
      result.outcome = PressOutcome::kEnded;
      return result;
    }
    if (reply.kind == Reply::Kind::kNotStarted) {
      result.outcome = PressOutcome::kNotStarted;
      return result;
    }
    const bool gone = reply.kind == Reply::Kind::kWindowGone;
    const std::optional<std::string> text = reply.kind == Reply::Kind::kValue || gone
                                                ? decode_answer(step.reading, reply.value)
                                                : std::nullopt;
    if (!text) {
      result.outcome = PressOutcome::kUndecodable;
      return result;
    }
    ++result.answers;
    result.window_gone = result.window_gone || gone;
    if (!sink(Answer{step.field, *text, gone, reply.value})) {
      result.outcome = PressOutcome::kStoppedBySink;
      return result;
    }
  }
  return result;
}

}  // namespace tessaloom::assist

#include "assist/link.h"

#include <array>

#include "assist/decode.h"
#include "assist/transport.h"
#include "calc/numeric.h"

namespace tessaloom::assist {
namespace {

enum class Reading { kAttribute, kSkill };

struct Step {
  Query query;
  Reading reading;
  Field field;
};

// The six questions of one press, in the order they are asked.
constexpr std::array<Step, 6> kSteps = {{
    {{kAttributeMessage, 0, true}, Reading::kAttribute, Field::txt_myStr},
    {{kAttributeMessage, 1, true}, Reading::kAttribute, Field::txt_myInt},
    {{kAttributeMessage, 2, true}, Reading::kAttribute, Field::txt_myDex},
    {{kSkillMessage, 1, false}, Reading::kSkill, Field::txt_myANA},
    {{kSkillMessage, 27, false}, Reading::kSkill, Field::txt_myTAC},
    {{kSkillMessage, 44, false}, Reading::kSkill, Field::txt_myLBJ},
}};

std::optional<std::string> decode_step(Reading reading, std::int32_t reply) {
  if (reading == Reading::kAttribute) {
    const std::optional<std::int32_t> value = decode_attribute(reply);
    if (value) return number_text(*value);
  } else {
    const std::optional<std::int16_t> value = decode_skill(reply);
    if (value) return number_text(std::int32_t{*value});
  }
  return std::nullopt;
}

}  // namespace

AssistLink::AssistLink() : AssistLink(make_platform_transport()) {}
AssistLink::AssistLink(std::unique_ptr<Transport> transport, std::chrono::milliseconds press_bound)
    : transport_(std::move(transport)), press_bound_(press_bound) {}
AssistLink::~AssistLink() = default;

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
    refusal_ = found_ || !transport_ ? std::string() : transport_->refusal();
  }
  return true;
}

bool AssistLink::found() const {
  lookup_ended(Deadline::max());
  return found_;
}

const std::string& AssistLink::refusal() const {
  lookup_ended(Deadline::max());
  return refusal_;
}

PressResult AssistLink::data_get(Calculator& calculator) {
  const Deadline deadline = std::chrono::steady_clock::now() + press_bound_;
  // Still looking when the deadline came: the assistant has not answered yet.
  if (!lookup_ended(deadline))
    return {PressOutcome::kNoAnswer, kNoAnswerMessage, kNoAnswerEnglish, {}};
  if (!found_) return {PressOutcome::kNotRunning, kNotRunningMessage, kNotRunningEnglish, refusal_};
  for (const Step& step : kSteps) {
    const Reply reply = transport_->query(step.query, deadline);
    if (reply.kind == Reply::Kind::kNoAnswer) {
      return {PressOutcome::kNoAnswer, kNoAnswerMessage, kNoAnswerEnglish, {}};
    }
    const std::optional<std::string> text =
        reply.kind == Reply::Kind::kValue ? decode_step(step.reading, reply.value) : std::nullopt;
    if (!text) return {PressOutcome::kUndecodable, kUndecodableMessage, kUndecodableEnglish, {}};
    calculator.write_text(step.field, *text);
    if (calculator.failure()) {
      return {PressOutcome::kStoppedByFailure, kStoppedMessage, kStoppedEnglish, {}};
    }
  }
  return {};
}

}  // namespace tessaloom::assist

// The link to the assistant program: found once when the window loads,
// queried six times for each press of "data get". It asks and decodes; what
// is written, and what the player is told, is the caller's.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "assist/transport.h"
#include "calc/fields.h"

namespace tessaloom::assist {

// One decoded answer of a press, for its field.
struct Answer {
  Field field;
  std::string text;  // the number text the field receives
  // The assistant's window no longer exists: the text is the "0" such a
  // window answers, not a value the assistant gave.
  bool window_gone = false;
  // The assistant's own 32-bit answer, before decoding: a 0 it sent is told
  // from a small value that decodes to "0".
  std::int32_t reply = 0;
};

// Takes each answer as it comes (writes it, and runs whatever that write
// runs), before the next query goes out; false ends the press there.
using AnswerSink = std::function<bool(const Answer&)>;

// How a press of "data get" ended.
enum class PressOutcome {
  kDone,           // all six answers handed on
  kNotRunning,     // nothing was found at load: no query sent, no answer handed on
  kNoAnswer,       // the press's deadline passed before an answer; the rest was skipped
  kUndecodable,    // a reply the decoding cannot take, or bytes that are not this
                   // query's reply; the rest was skipped
  kStoppedBySink,  // the sink asked to stop after taking an answer
  kEnded,          // what the assistant ran in (its wine session) has ended since
                   // load; the rest was skipped, and nothing was started again
  kNotStarted,     // the relay had ended and failed at once when started again;
                   // the rest was skipped
};

struct PressResult {
  PressOutcome outcome = PressOutcome::kDone;
  // Why, when the link can tell: for kNotRunning what the lookup found in
  // the places it looked (a file of another user's, the sessions tried).
  // Empty otherwise.
  Refusal reason;
  std::size_t answers = 0;   // how many were handed to the sink
  bool window_gone = false;  // one of them was the 0 of a window gone
  // On the first press only: where the assistant was found when the lookup
  // chose among several places (Transport::found_in); empty otherwise.
  std::string found_in;
  bool operator==(const PressResult&) const = default;
};

class AssistLink {
 public:
  // The platform's own transport: window messages on Windows, the local
  // socket or the relay elsewhere.
  AssistLink();
  // press_bound: how long one whole press may wait for its six answers.
  explicit AssistLink(std::unique_ptr<Transport> transport,
                      std::chrono::milliseconds press_bound = kPressBound);
  ~AssistLink();
  AssistLink(const AssistLink&) = delete;
  AssistLink& operator=(const AssistLink&) = delete;

  // Run once while the window loads; the result is kept for the window's life.
  // A slow lookup (Transport::finds_slowly: an assistant under wine can take
  // a second to answer it) runs in the background, so that the window opens
  // at once.
  void lookup();
  // Wait for the lookup to end.
  bool found() const;
  // Why the lookup found nothing; empty when it found the assistant.
  const Refusal& refusal() const;

  // The six queries of kPressQueries in order, each answer handed to sink
  // before the next query goes out; all six share one deadline, press_bound
  // from the start of the press. A press made while the lookup still runs
  // waits for it within that deadline.
  PressResult press(const AnswerSink& sink);

 private:
  // Takes the lookup's result once it has ended; false when the deadline came
  // first.
  bool lookup_ended(Deadline deadline) const;

  std::unique_ptr<Transport> transport_;
  std::chrono::milliseconds press_bound_;
  // Declared after transport_: destroyed first, it waits for a lookup still
  // running before the transport goes.
  mutable std::future<bool> lookup_;
  mutable bool found_ = false;
  mutable Refusal refusal_;
  bool pressed_ = false;
};

}  // namespace tessaloom::assist

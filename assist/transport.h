// How the link reaches the assistant: found once, then asked one question at
// a time, every wait ending by the deadline of the press it belongs to.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "assist/queries.h"
#include "assist/refusal.h"

namespace tessaloom::assist {

using Deadline = std::chrono::steady_clock::time_point;

// Milliseconds left until the deadline, rounded up so that a wait given them
// never wakes early; 0 once it has passed.
inline int remaining_ms(Deadline deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// The longest one whole press of "data get" (all six queries together) may
// keep the window waiting; the lookup at load has the same bound.
inline constexpr std::chrono::milliseconds kPressBound{2000};

// What came back for one query.
struct Reply {
  enum class Kind {
    kValue,       // the assistant's 32-bit answer in value
    kNoAnswer,    // nothing came by the deadline, or the wait itself failed
    kUnreadable,  // bytes came that cannot be this query's answer
    // The 0 that a window which no longer exists answers: the assistant was
    // found at load and has gone since (its window closed, its process
    // ended). Kept apart from a real 0 so that the player can be told.
    kWindowGone,
    // What the assistant ran in has ended (its wine session): nothing of it
    // is left to answer, and nothing is started again in its place.
    kEnded,
    // The helper between (the relay under wine) had ended and could not be
    // started again: it failed at once rather than waited.
    kNotStarted
  };
  Kind kind = Kind::kNoAnswer;
  std::int32_t value = 0;

  static Reply answer(std::int32_t value) { return {Kind::kValue, value}; }
  static Reply no_answer() { return {Kind::kNoAnswer, 0}; }
  static Reply unreadable() { return {Kind::kUnreadable, 0}; }
  static Reply window_gone() { return {Kind::kWindowGone, 0}; }
  static Reply ended() { return {Kind::kEnded, 0}; }
  static Reply not_started() { return {Kind::kNotStarted, 0}; }
  bool operator==(const Reply&) const = default;
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Looks the assistant up, waiting at most kPressBound, and keeps what it
  // found for every later query.
  virtual bool find() = 0;
  // Called at the start of each press, before its first query: what need
  // not be asked again for each of the six (whether the helper between has
  // ended since the last press) is asked here once.
  virtual void begin_press() {}
  // One query, waiting no later than the deadline. An assistant that has
  // gone away since find() answers window_gone(): the 0 of a window that no
  // longer exists.
  virtual Reply query(const Query& query, Deadline deadline) = 0;
  // Why the last find() found nothing; empty when the transport cannot tell.
  virtual Refusal refusal() const { return {}; }
  // True when find() may take long enough to hold up the window's opening
  // (starting a program under wine): the link then looks up in the background.
  virtual bool finds_slowly() const { return false; }
  // Where the assistant was found, when find() chose it among several places
  // (e.g. the prefix of one of several wine sessions); empty otherwise.
  virtual std::string found_in() const { return {}; }
  // Called from another thread when the window closes: a find() still
  // running ends as soon as it can, having started nothing that outlives it.
  virtual void cancel() {}
};

}  // namespace tessaloom::assist

// The link to the assistant program: found once when the window loads,
// queried six times for each press of "data get".
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "assist/transport.h"
#include "calc/calculator.h"

namespace tessaloom::assist {

// How a press of "data get" ended.
enum class PressOutcome {
  kDone,             // all six fields written
  kNotRunning,       // nothing was found at load: no query sent, nothing changed
  kNoAnswer,         // the press's deadline passed before an answer; the rest was skipped
  kUndecodable,      // a reply the decoding cannot take, or bytes that are not this
                     // query's reply; the rest was skipped
  kStoppedByFailure  // a written field's handling failed (see Calculator::failure())
};

struct PressResult {
  PressOutcome outcome = PressOutcome::kDone;
  // For the window: empty when done; otherwise a short message in the style
  // of the program's own, e.g. "UOAが起動していません" (shown as a modal box
  // with the caption kMessageCaption when the outcome is kNotRunning).
  std::string message;
  // The same in English, for the player who reads no Japanese.
  std::string english;
  // Why, when the link can tell: for kNotRunning the reason the lookup found
  // nothing it could trust (e.g. "… belongs to another user"), for the window
  // to add after the message. Empty otherwise.
  std::string detail;
};

inline constexpr const char* kMessageCaption = "TSLMP";
inline constexpr const char* kNotRunningMessage = "UOAが起動していません";
inline constexpr const char* kNotRunningEnglish = "UOAssist is not running.";
inline constexpr const char* kNoAnswerMessage = "UOAが応答しません";
inline constexpr const char* kNoAnswerEnglish = "UOAssist did not answer in time.";
inline constexpr const char* kUndecodableMessage = "UOAの値を読めません";
inline constexpr const char* kUndecodableEnglish = "A reply from UOAssist could not be read.";
inline constexpr const char* kStoppedMessage = "UOAの値で計算できません";
inline constexpr const char* kStoppedEnglish = "A value from UOAssist stopped the calculation.";

class AssistLink {
 public:
  // The platform's own transport: window messages on Windows, the local
  // socket elsewhere.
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
  const std::string& refusal() const;

  // The six queries in order, each answer written through
  // Calculator::write_text before the next query goes out; all six share one
  // deadline, press_bound from the start of the press. A press made while the
  // lookup still runs waits for it within that deadline.
  PressResult data_get(Calculator& calculator);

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
  mutable std::string refusal_;
};

}  // namespace tessaloom::assist

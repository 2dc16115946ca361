// The link to the assistant program: found once when the window loads,
// queried six times for each press of "data get".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "calc/calculator.h"

namespace tessaloom::assist {

// How a press of "data get" ended.
enum class PressOutcome {
  kDone,             // all six fields written
  kNotRunning,       // nothing was found at load: no query sent, nothing changed
  kNoAnswer,         // a query went unanswered within the bound; the rest was skipped
  kUndecodable,      // a reply the decoding cannot take; the rest was skipped
  kStoppedByFailure  // a written field's handling failed (see Calculator::failure())
};

struct PressResult {
  PressOutcome outcome = PressOutcome::kDone;
  // For the window: empty when done; otherwise a short message in the style
  // of the program's own, e.g. "UOAが起動していません" (shown as a modal box
  // with the caption kMessageCaption when the outcome is kNotRunning).
  std::string message;
};

inline constexpr const char* kMessageCaption = "TSLMP";
inline constexpr const char* kNotRunningMessage = "UOAが起動していません";
inline constexpr const char* kNoAnswerMessage = "UOAが応答しません";
inline constexpr const char* kUndecodableMessage = "UOAの値を読めません";
inline constexpr const char* kStoppedMessage = "UOAの値で計算できません";

class Transport;  // see assist/transport.h

class AssistLink {
 public:
  // The platform's own transport: window messages on Windows, the local
  // socket elsewhere.
  AssistLink();
  explicit AssistLink(std::unique_ptr<Transport> transport);
  ~AssistLink();
  AssistLink(const AssistLink&) = delete;
  AssistLink& operator=(const AssistLink&) = delete;

  // Run once while the window loads; the result is kept for the window's life.
  void lookup();
  bool found() const;

  // The six queries in order, each answer written through
  // Calculator::write_text before the next query goes out.
  PressResult data_get(Calculator& calculator);

 private:
  std::unique_ptr<Transport> transport_;
  bool found_ = false;
};

}  // namespace tessaloom::assist

#include "ui/session/press_words.h"

namespace tessaloom::session {

PressWords press_words(assist::PressOutcome outcome) {
  using assist::PressOutcome;
  switch (outcome) {
    case PressOutcome::kDone:
      return {};
    case PressOutcome::kNotRunning:
      return {"UOAが起動していません", "UOAssist is not running."};
    case PressOutcome::kNoAnswer:
      return {"UOAが応答しません", "UOAssist did not answer in time."};
    case PressOutcome::kUndecodable:
      return {"UOAの値を読めません", "A reply from UOAssist could not be read."};
    case PressOutcome::kStoppedBySink:
      // The session stops a press only when a written value failed its handling.
      return {"UOAの値で計算できません", "A value from UOAssist stopped the calculation."};
  }
  return {};
}

std::string press_note(const assist::PressResult& result) {
  const PressWords words = press_words(result.outcome);
  std::string note(words.japanese);
  if (!words.english.empty()) note += " — " + std::string(words.english);
  if (!result.reason.empty()) note += " (" + result.reason + ")";
  return note;
}

}  // namespace tessaloom::session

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
    case PressOutcome::kEnded:
      return {"UOAのwineセッションが終了しました", "The wine session of the assistant has ended."};
  }
  return {};
}

PressWords window_gone_words() {
  return {"UOAが終了しています：0の欄はUOAの値ではありません",
          "UOAssist has closed: the boxes it filled with 0 are not its values."};
}

namespace {

void add_sentence(std::string& note, PressWords words) {
  if (words.japanese.empty()) return;
  if (!note.empty()) note += " ";
  note += std::string(words.japanese) + " — " + std::string(words.english);
}

}  // namespace

std::string press_note(const assist::PressResult& result) {
  std::string note;
  add_sentence(note, press_words(result.outcome));
  if (!result.reason.empty()) note += " (" + result.reason + ")";
  if (result.window_gone) add_sentence(note, window_gone_words());
  if (!result.found_in.empty()) {
    const std::string japanese = "wineのセッション " + result.found_in + " のUOAを使います";
    const std::string english = "Using UOAssist in the wine session of " + result.found_in + ".";
    add_sentence(note, {japanese, english});
  }
  return note;
}

}  // namespace tessaloom::session

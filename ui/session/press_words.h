// What the player reads after a press of "data get" that did not end well:
// the program's own short Japanese sentence, the same in English for the
// player who reads no Japanese, and the caption of the message box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assist/link.h"
#include "ui/session/refusal_words.h"

namespace tessaloom::session {

inline constexpr std::string_view kMessageCaption = "TSLMP";

struct PressWords {
  std::string_view japanese;
  std::string_view english;
};

// Empty words for a press that ended as done.
PressWords press_words(assist::PressOutcome outcome);

// Said after a press in which an answer was the 0 of an assistant's window
// that no longer exists: the 0s are written, as for any answer, but they are
// not the character's values.
PressWords window_gone_words();

// What the assistant's answers said beyond their values: 0 for all three
// attributes is what an assistant answers with no character logged in; 0 for
// all three skills alone, what some assistants always answer.
enum class Zeros { kNone, kAttributes, kSkills };
PressWords zeros_words(Zeros zeros);
// Which of them a press's answers are: a 0 the assistant sent, not a small
// value that reads as 0, nor the 0 of a window gone.
Zeros zeros_of(const std::vector<assist::Answer>& answers);

// The note beside the button: the Japanese sentence, the English one; for a
// press that found nothing at load, why instead; then, after a press that met
// a window gone, that sentence, or the one of the zeros; and on the first
// press, when the link chose among several wine sessions, which one it took.
// Empty for a press done with the assistant's own answers from the only
// session.
std::string press_note(const assist::PressResult& result, Zeros zeros = Zeros::kNone);

}  // namespace tessaloom::session

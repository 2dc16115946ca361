// What the player reads after a press of "data get" that did not end well:
// the program's own short Japanese sentence, the same in English for the
// player who reads no Japanese, and the caption of the message box.
#pragma once

#include <string>
#include <string_view>

#include "assist/link.h"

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

// The note beside the button: the Japanese sentence, the English one, and
// the link's reason where it gave one; then, after a press that met a window
// gone, that sentence in both languages; and on the first press, when the
// link chose among several wine sessions, which one it took. Empty for a
// press done with the assistant's own answers from the only session.
std::string press_note(const assist::PressResult& result);

}  // namespace tessaloom::session

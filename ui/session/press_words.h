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

// The note beside the button: the Japanese sentence, the English one, and
// the link's reason where it gave one.
std::string press_note(const assist::PressResult& result);

}  // namespace tessaloom::session

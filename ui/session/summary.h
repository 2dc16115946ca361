// The results as plain text, for pasting into a chat or a forum post.
#pragma once

#include <string>

#include "calc/calculator.h"
#include "ui/session/stale.h"

namespace tessaloom::session {

// The six values, the flat and speed increases, the weapon with its required
// strength, speed and special moves, the total, the damage range and the
// breakpoint table as two aligned rows, one line each, ending in a newline.
// A stale result is followed by "?", and the last lines say why, in Japanese
// and then in English; an empty column of the table is "-", stale or not.
std::string results_summary(const Calculator& calculator, const StaleResults& stale = {});

}  // namespace tessaloom::session

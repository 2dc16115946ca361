// The results as plain text, for pasting into a chat or a forum post.
#pragma once

#include <string>

#include "calc/calculator.h"

namespace tessaloom::session {

// The six values, the flat and speed increases, the weapon with its speed,
// the total, the damage range and the breakpoint table as two aligned rows,
// one line each, ending in a newline.
std::string results_summary(const Calculator& calculator);

}  // namespace tessaloom::session

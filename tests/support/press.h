// Presses of "data get" for the random player: the assistant's presence,
// every reply (any 32 bits) and every timeout come from the choices, and
// the invariants are checked between the link's writes and after the press.
#pragma once

#include <memory>

#include "tests/support/events.h"

namespace tessaloom::test {

// A Press bound to one calculator's lifetime: the lookup runs at the first
// press, as it would at load, and its result stays.
Press MakeScriptedPress();

}  // namespace tessaloom::test

// Every text a control of the window can be given, for the tests that
// measure each of them inside the real control.
#pragma once

#include <string>
#include <vector>

#include "ui/layout/layout.h"

namespace tessaloom::test {

// Every text the program can write into the control or the player can type
// into a box within three characters: results over the whole signed 16-bit
// range of their inputs, what "data get" can write, catalogue texts, the
// captions a weapon box is given, the speed box's entries. Empty for controls
// whose text never changes (captions, the button). Longer typed texts (the
// total box and the combo boxes take any length) scroll, as in any text box.
std::vector<std::string> held_texts(const layout::Control& control);

}  // namespace tessaloom::test

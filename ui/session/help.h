// The texts that explain the window: its help page and what "data get"
// reaches on this platform. Part of the program, in English and Japanese.
#pragma once

#include <string>
#include <string_view>

namespace tessaloom::session {

// The help window's caption and text: each caption's meaning, how to read
// the breakpoint table, what "data get" reaches here, the version.
std::string_view help_caption();
std::string help_text();

// The tooltip of the "data get" button: where its values come from here.
std::string_view data_get_hint();

}  // namespace tessaloom::session

// What the stand-in assistant answers, decided by its command line alone.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tessaloom::assist::standin {

struct Options {
  // The character in the game's own units.
  std::int32_t str = 100, intelligence = 90, dex = 80;
  double anatomy = 100.0, tactics = 120.0, lumberjacking = 95.5;
  // Exact replies for (message, wParam), overriding the character.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> raw;
  int delay_ms = 0;   // wait this long before each answer
  bool hang = false;  // read queries but never answer
};

// Empty, with a line for the user in *error, on a malformed command line.
std::optional<Options> parse_options(int argc, const char* const* argv, std::string* error);

extern const char* const kUsage;

// The reply UOAssist would give: attributes in the low 16 bits, skills in
// tenths of a point; anything else 0.
std::int32_t answer(const Options& options, std::int32_t message, std::int32_t wparam);

// Runs until SIGTERM (or WM_CLOSE on Windows); the process exit code.
int serve(const Options& options);

}  // namespace tessaloom::assist::standin

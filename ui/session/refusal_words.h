// Why the lookup found no assistant, in the player's words: what was found
// wrong with a file, a directory or a wine session, as what to do about it,
// in Japanese and in English.
#pragma once

#include <string>
#include <vector>

#include "assist/refusal.h"

namespace tessaloom::session {

// A sentence made for the case at hand (one that names a file or a prefix).
struct Sentence {
  std::string japanese;
  std::string english;
  bool operator==(const Sentence&) const = default;
};

// One sentence for each thing found wrong. A path is named only where the
// player must act on it (a file to fix, the prefix whose wine cannot run the
// relay); a missing relay, or sessions without the assistant's window, are
// said without any.
std::vector<Sentence> refusal_sentences(const assist::Refusal& refusal);

}  // namespace tessaloom::session

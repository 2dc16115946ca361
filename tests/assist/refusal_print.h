// A lookup's reason as a test failure shows it: the facts, field by field.
#pragma once

#include <ostream>

#include "assist/refusal.h"

namespace tessaloom::assist {

// Declared in the namespace of PlaceFault, where GoogleTest's lookup by argument type finds it.
// The flaw is cast because a scoped enum has no stream output.
inline std::ostream& operator<<(std::ostream& out, const PlaceFault& fault) {
  return out << "{" << fault.path << " at " << fault.at << " flaw " << static_cast<int>(fault.flaw)
             << " errno " << fault.error << "}";
}

// A missing socket or relay fault prints as "-", so it can't be mistaken for a fault with empty
// paths.
inline std::ostream& operator<<(std::ostream& out, const Refusal& refusal) {
  out << "socket ";
  if (refusal.socket) {
    out << *refusal.socket;
  } else {
    out << "-";
  }
  out << " wine " << static_cast<int>(refusal.wine) << " relay ";
  if (refusal.relay) {
    out << *refusal.relay;
  } else {
    out << "-";
  }
  for (const SessionTried& tried : refusal.sessions) {
    out << " [" << tried.prefix << " fault " << static_cast<int>(tried.fault);
    if (tried.place) out << " " << *tried.place;
    out << "]";
  }
  return out;
}

}  // namespace tessaloom::assist

// Where the Linux window finds tessaloom_relay.exe, and whether it may run it.
// The relay lives in the package's own libexec directory, worked out from
// where the running program is, so that an install under any prefix finds its
// own relay and nothing the packager's machine had. A build tree lays itself
// out the same way, so the rule has no exception for it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "assist/posix/trusted_file.h"

namespace tessaloom::assist::relay {

inline constexpr const char* kRelayName = "tessaloom_relay.exe";

// The relay that belongs to the program at `program` (an absolute path):
// <program's directory>/<from_bindir>/tessaloom_relay.exe, where from_bindir
// is the install's way from its bin directory to its libexec one, by default
// ../libexec/tessaloom. Empty for a path that is not absolute.
std::string relay_beside_program(const std::string& program);

// The relay of the running program (/proc/self/exe), or empty when the
// program's own path cannot be read.
std::optional<std::string> own_relay();

// Whether the relay at `path` may be run, by the rule of trusted::check: it
// runs as the player, so nobody but the player `user` and root may have been
// able to put it there. A missing relay is the fault kMissing.
trusted::Checked check(const std::string& path, uid_t user);

}  // namespace tessaloom::assist::relay

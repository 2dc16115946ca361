// Where the Linux window finds tessaloom_relay.exe, and whether it may run it.
// The relay lives in the package's own libexec directory, worked out from
// where the running program is, so that an install under any prefix finds its
// own relay and nothing the packager's machine had. A build tree lays itself
// out the same way, so the rule has no exception for it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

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

struct Checked {
  // The relay with its directories resolved, to be run as it was checked:
  // a symlink on the way could otherwise be turned elsewhere afterwards.
  std::string path;
  // Why it must not be run, or empty when it may.
  std::string refusal;
};

// Whether the relay at `path` may be run. It runs as the player, so nobody
// but the player `user` and root may have been able to put it there: the file
// must be a regular file, not a symlink; it and every directory above it
// (symlinks resolved) must be owned by root or the player; the file and its
// own directory writable by no one else; a directory above may be writable by
// others only when it is sticky (as /tmp is), where nobody can move our
// entries away.
Checked check(const std::string& path, uid_t user);

}  // namespace tessaloom::assist::relay

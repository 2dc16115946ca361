// The local stand-in for window messages: where the socket lives and what
// makes its place trustworthy. Shared by the link and the stand-in assistant
// so both sides apply the same rules; the bytes on it are in assist/framing.h.
#pragma once

#include <optional>
#include <string>

#include "assist/framing.h"
#include "assist/refusal.h"

namespace tessaloom::assist::local {

// $XDG_RUNTIME_DIR when set; else a directory of this user's own under the
// home directory, ~/.tessaloom-<host>, where no other user can put anything
// first. The directory must be a real directory (not a symlink) owned by this
// user with no group or other access; with create set, a missing fallback
// directory is made 0700 first. Empty, with the reason in *error, when the
// place cannot be trusted, and the same as a fact in *fault.
std::optional<std::string> private_directory(bool create, std::string* error,
                                             PlaceFault* fault = nullptr);

// The checks private_directory applies, for a directory already chosen; the
// wine session lookup applies them to the wineserver's directories too.
bool is_private_directory(const std::string& directory, std::string* error,
                          PlaceFault* fault = nullptr);

// The socket's path inside a directory: named after the assistant's window.
std::string socket_path(const std::string& directory);

// True when path is a socket itself (not a symlink to one) owned by this user.
bool is_own_socket(const std::string& path, std::string* error, PlaceFault* fault = nullptr);

// True when the process at the other end of a connected socket runs as this
// user.
bool peer_is_same_user(int fd);

// A Unix stream socket that is not inherited by child programs and never
// raises SIGPIPE; -1 on failure.
int open_stream_socket();
// Two connected ends of the same kind, in ends; false on failure.
bool open_stream_pair(int ends[2]);

// Sends without ever raising SIGPIPE; the result is that of send().
long send_no_signal(int fd, const void* data, std::size_t size);

}  // namespace tessaloom::assist::local

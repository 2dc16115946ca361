// The local stand-in for window messages: where the socket lives, what makes
// its place trustworthy, and the bytes of one query and one reply. Shared by
// the link and the stand-in assistant so both sides apply the same rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tessaloom::assist::local {

inline constexpr std::size_t kRequestSize = 12;  // message, wParam, lParam
inline constexpr std::size_t kReplySize = 4;

struct Request {
  std::int32_t message = 0;
  std::int32_t wparam = 0;
  std::int32_t lparam = 0;
  bool operator==(const Request&) const = default;
};

std::array<unsigned char, kRequestSize> EncodeRequest(const Request& request);
Request DecodeRequest(const unsigned char* bytes);
std::array<unsigned char, kReplySize> EncodeReply(std::int32_t reply);
std::int32_t DecodeReply(const unsigned char* bytes);

// $XDG_RUNTIME_DIR when set, else /tmp/tessaloom-<uid>. The directory must be
// a real directory (not a symlink) owned by this user with no group or other
// access; with create set, a missing fallback directory is made 0700 first.
// Empty, with the reason in *error, when the place cannot be trusted.
std::optional<std::string> PrivateDirectory(bool create, std::string* error);

// The socket's path inside a directory: named after the assistant's window.
std::string SocketPath(const std::string& directory);

// True when path is a socket itself (not a symlink to one) owned by this user.
bool IsOwnSocket(const std::string& path, std::string* error);

// True when the process at the other end of a connected socket runs as this
// user.
bool PeerIsSameUser(int fd);

// A Unix stream socket that is not inherited by child programs and never
// raises SIGPIPE; -1 on failure.
int OpenStreamSocket();

// Sends without ever raising SIGPIPE; the result is that of send().
long SendNoSignal(int fd, const void* data, std::size_t size);

}  // namespace tessaloom::assist::local

// The local stand-in for window messages: where the socket lives, what makes
// its place trustworthy, and the bytes of one query and one reply. Shared by
// the link and the stand-in assistant so both sides apply the same rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tessaloom::assist::local {

// Every request carries a sequence number that its reply echoes, so that no
// stray, surplus, short or late bytes can pass for the answer to the query
// being asked. All fields are little-endian 32-bit integers.
inline constexpr std::size_t kRequestSize = 16;  // sequence, message, wParam, lParam
inline constexpr std::size_t kReplySize = 8;     // sequence, reply

struct Request {
  std::uint32_t sequence = 0;
  std::int32_t message = 0;
  std::int32_t wparam = 0;
  std::int32_t lparam = 0;
  bool operator==(const Request&) const = default;
};

struct Response {
  std::uint32_t sequence = 0;
  std::int32_t reply = 0;
  bool operator==(const Response&) const = default;
};

std::array<unsigned char, kRequestSize> EncodeRequest(const Request& request);
Request DecodeRequest(const unsigned char* bytes);
std::array<unsigned char, kReplySize> EncodeReply(const Response& response);
Response DecodeReply(const unsigned char* bytes);

// $XDG_RUNTIME_DIR when set; else a directory of this user's own under the
// home directory, ~/.tessaloom-<host>, where no other user can put anything
// first. The directory must be a real directory (not a symlink) owned by this
// user with no group or other access; with create set, a missing fallback
// directory is made 0700 first. Empty, with the reason in *error, when the
// place cannot be trusted.
std::optional<std::string> PrivateDirectory(bool create, std::string* error);

// The checks PrivateDirectory applies, for a directory already chosen.
bool IsPrivateDirectory(const std::string& directory, std::string* error);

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

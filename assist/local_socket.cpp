/*
 * Decides where the socket may live, checks who owns it, and converts messages to and from
 * little-endian bytes. PrivateDirectory picks a directory and passes it through
 * IsPrivateDirectory; SocketPath then names the socket in it, IsOwnSocket checks that name before
 * a connect, and PeerIsSameUser checks the connection itself afterwards. The checks report by
 * return value, with a reason through Fail where there is an error argument. No state is kept here
 * between calls.
 */
#include "assist/local_socket.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assist/transport.h"

namespace tessaloom::assist::local {
namespace {

void PutLe32(std::int32_t value, unsigned char* out) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetLe32(const unsigned char* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t{in[i]} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

bool Fail(std::string* error, std::string reason) {
  // A null error pointer is allowed and just loses the reason; returning false lets a check fail
  // in one return statement.
  if (error) *error = std::move(reason);
  return false;
}

// The home directory from $HOME when it is absolute, else from the password
// database.
std::optional<std::string> HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 even when the user has no entry, so found is tested too. Its strings
  // point into buffer, hence the copy made on return.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

// The host's name as a safe file-name part: a home directory shared between
// machines must not have them meet each other's sockets.
std::string HostPart() {
  char name[256] = {};
  // One byte is held back because gethostname may leave a truncated name unterminated; the zeroed
  // array then still ends the string.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  std::string part;
  for (const char* c = name; *c; ++c) {
    // isalnum needs a value in unsigned char range, so a possibly negative char is cast first. A
    // name a/b becomes a_b, which keeps it one path component.
    const bool plain = std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '.';
    part.push_back(plain ? *c : '_');
  }
  return part;
}

}  // namespace

bool IsPrivateDirectory(const std::string& directory, std::string* error) {
  struct stat info {};
  // lstat reports on a link itself, where stat would follow it and hide it from the next check.
  if (lstat(directory.c_str(), &info) != 0) {
    return Fail(error, directory + ": " + std::strerror(errno));
  }
  if (S_ISLNK(info.st_mode)) return Fail(error, directory + " is a symbolic link");
  if (!S_ISDIR(info.st_mode)) return Fail(error, directory + " is not a directory");
  if (info.st_uid != geteuid()) return Fail(error, directory + " belongs to another user");
  // One group or other bit is enough to refuse the directory: 0700 passes, 0750 does not.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return Fail(error, directory + " is open to other users");
  }
  return true;
}

std::array<unsigned char, kRequestSize> EncodeRequest(const Request& request) {
  std::array<unsigned char, kRequestSize> bytes{};
  PutLe32(static_cast<std::int32_t>(request.sequence), bytes.data());
  PutLe32(request.message, bytes.data() + 4);
  PutLe32(request.wparam, bytes.data() + 8);
  PutLe32(request.lparam, bytes.data() + 12);
  return bytes;
}

// The caller must supply kRequestSize readable bytes; no length is checked here.
Request DecodeRequest(const unsigned char* bytes) {
  return {static_cast<std::uint32_t>(GetLe32(bytes)), GetLe32(bytes + 4), GetLe32(bytes + 8),
          GetLe32(bytes + 12)};
}

std::array<unsigned char, kReplySize> EncodeReply(const Response& response) {
  std::array<unsigned char, kReplySize> bytes{};
  PutLe32(static_cast<std::int32_t>(response.sequence), bytes.data());
  PutLe32(response.reply, bytes.data() + 4);
  return bytes;
}

Response DecodeReply(const unsigned char* bytes) {
  return {static_cast<std::uint32_t>(GetLe32(bytes)), GetLe32(bytes + 4)};
}

std::optional<std::string> PrivateDirectory(bool create, std::string* error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string directory;
  if (runtime && *runtime) {
    directory = runtime;
    // A relative value is refused outright, not replaced by the home fallback.
    if (directory.front() != '/') {
      Fail(error, "XDG_RUNTIME_DIR is not an absolute path");
      return std::nullopt;
    }
  } else {
    const std::optional<std::string> home = HomeDirectory();
    if (!home) {
      Fail(error, "XDG_RUNTIME_DIR is unset and there is no home directory");
      return std::nullopt;
    }
    directory = *home + (home->back() == '/' ? "" : "/") + ".tessaloom-" + HostPart();
    // mkdir never follows a symlink at the final component, and the checks
    // below refuse whatever was there before us unless it is ours and private.
    if (create && mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
      Fail(error, directory + ": " + std::strerror(errno));
      return std::nullopt;
    }
  }
  if (!IsPrivateDirectory(directory, error)) return std::nullopt;
  return directory;
}

std::string SocketPath(const std::string& directory) {
  return directory + "/" + kAssistWindowName;
}

bool IsOwnSocket(const std::string& path, std::string* error) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return Fail(error, path + ": " + std::strerror(errno));
  if (!S_ISSOCK(info.st_mode)) return Fail(error, path + " is not a socket");
  if (info.st_uid != geteuid()) return Fail(error, path + " belongs to another user");
  return true;
}

bool PeerIsSameUser(int fd) {
#if defined(SO_PEERCRED)
  struct ucred peer {};
  socklen_t size = sizeof peer;
  // The kernel supplies these credentials, so they do not depend on what the peer sends; a failed
  // lookup counts as a different user.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return size == sizeof peer && peer.uid == geteuid();
#else
  uid_t uid = 0;
  gid_t gid = 0;
  if (getpeereid(fd, &uid, &gid) != 0) return false;
  return uid == geteuid();
#endif
}

int OpenStreamSocket() {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
#if defined(SO_NOSIGPIPE)
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
  return fd;
}

long SendNoSignal(int fd, const void* data, std::size_t size) {
#if defined(MSG_NOSIGNAL)
  // MSG_DONTWAIT makes a full send buffer return -1 with EAGAIN instead of blocking, which lets
  // the caller wait under its own deadline.
  return static_cast<long>(send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT));
#else
  // SO_NOSIGPIPE is set on the socket where MSG_NOSIGNAL does not exist.
  return static_cast<long>(send(fd, data, size, MSG_DONTWAIT));
#endif
}

}  // namespace tessaloom::assist::local

/*
 * Picks the directory for the assistant's socket, checks directory and socket by type and owner,
 * and makes the descriptors spoken over. A caller takes the directory from private_directory, adds
 * the name with socket_path, tests the result with is_own_socket and, once connected, asks
 * peer_is_same_user, since the path checks do not show which process answers. The path checks
 * report through one helper, as a sentence and as a PlaceFault, and callers may pass null for
 * either. Nothing is kept between calls: environment and file system are read afresh.
 */
#include "assist/posix/local_socket.h"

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

#include "assist/queries.h"

namespace tessaloom::assist::local {
namespace {

bool fail(std::string* error, std::string reason, PlaceFault* fault = nullptr,
          PlaceFault what = {}) {
  if (error) *error = std::move(reason);
  if (fault) *fault = std::move(what);
  return false;
}

// The home directory from $HOME when it is absolute, else from the password
// database.
std::optional<std::string> home_directory() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found null, so both are tested. The entry's strings lie
  // in buffer, hence the copy returned below.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

// The host's name as a safe file-name part: a home directory shared between
// machines must not have them meet each other's sockets.
std::string host_part() {
  char name[256] = {};
  // The last byte stays zero, because a name cut to fit may come back without a terminator.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  std::string part;
  for (const char* c = name; *c; ++c) {
    // The cast matters: isalnum is undefined for a negative char. A host called node/7 becomes
    // node_7, so no slash reaches the path.
    const bool plain = std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '.';
    part.push_back(plain ? *c : '_');
  }
  return part;
}

}  // namespace

bool is_private_directory(const std::string& directory, std::string* error, PlaceFault* fault) {
  const auto at = [&](Flaw flaw, int code = 0) {
    return PlaceFault{directory, directory, flaw, code};
  };
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and the symlink test below could not
  // fire.
  if (lstat(directory.c_str(), &info) != 0) {
    const int code = errno;
    return fail(error, directory + ": " + std::strerror(code), fault,
                at(code == ENOENT ? Flaw::kMissing : Flaw::kUnreadable, code));
  }
  if (S_ISLNK(info.st_mode)) {
    return fail(error, directory + " is a symbolic link", fault, at(Flaw::kSymlink));
  }
  if (!S_ISDIR(info.st_mode)) {
    return fail(error, directory + " is not a directory", fault, at(Flaw::kNotDirectory));
  }
  if (info.st_uid != geteuid()) {
    return fail(error, directory + " belongs to another user", fault, at(Flaw::kOtherOwner));
  }
  // Any group or other bit refuses: 0700 passes, while 0750 leaves 0050 and fails.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return fail(error, directory + " is open to other users", fault, at(Flaw::kOpenToOthers));
  }
  return true;
}

std::optional<std::string> private_directory(bool create, std::string* error, PlaceFault* fault) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string directory;
  // An empty value counts as unset. A set one that fails its checks ends the lookup, with no fall
  // back to the home directory.
  if (runtime && *runtime) {
    directory = runtime;
    if (directory.front() != '/') {
      fail(error, "XDG_RUNTIME_DIR is not an absolute path", fault,
           {directory, directory, Flaw::kNotAbsolute, 0});
      return std::nullopt;
    }
  } else {
    const std::optional<std::string> home = home_directory();
    if (!home) {
      fail(error, "XDG_RUNTIME_DIR is unset and there is no home directory", fault,
           {"~", "~", Flaw::kMissing, 0});
      return std::nullopt;
    }
    directory = *home + (home->back() == '/' ? "" : "/") + ".tessaloom-" + host_part();
    // mkdir never follows a symlink at the final component, and the checks
    // below refuse whatever was there before us unless it is ours and private.
    if (create && mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
      const int code = errno;
      fail(error, directory + ": " + std::strerror(code), fault,
           {directory, directory, Flaw::kUnreadable, code});
      return std::nullopt;
    }
  }
  // Both branches end here, so a directory named by the environment is held to the same rules as
  // the fallback. Without create, a fallback not yet made comes back as kMissing, which
  // LocalTransport::find takes for no assistant.
  if (!is_private_directory(directory, error, fault)) return std::nullopt;
  return directory;
}

std::string socket_path(const std::string& directory) {
  return directory + "/" + kAssistWindowName;
}

// The socket's mode bits are not examined, so the directory has to pass is_private_directory
// first, as in LocalTransport::connect.
bool is_own_socket(const std::string& path, std::string* error, PlaceFault* fault) {
  const auto at = [&](Flaw flaw, int code = 0) { return PlaceFault{path, path, flaw, code}; };
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    const int code = errno;
    return fail(error, path + ": " + std::strerror(code), fault,
                at(code == ENOENT ? Flaw::kMissing : Flaw::kUnreadable, code));
  }
  if (!S_ISSOCK(info.st_mode))
    return fail(error, path + " is not a socket", fault, at(Flaw::kNotSocket));
  if (info.st_uid != geteuid()) {
    return fail(error, path + " belongs to another user", fault, at(Flaw::kOtherOwner));
  }
  return true;
}

bool peer_is_same_user(int fd) {
#if defined(SO_PEERCRED)
  struct ucred peer {};
  socklen_t size = sizeof peer;
  // Credentials that cannot be read count as another user's.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return size == sizeof peer && peer.uid == geteuid();
#else
  uid_t uid = 0;
  gid_t gid = 0;
  if (getpeereid(fd, &uid, &gid) != 0) return false;
  return uid == geteuid();
#endif
}

int open_stream_socket() {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
#if defined(SO_NOSIGPIPE)
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
  return fd;
}

bool open_stream_pair(int ends[2]) {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    fcntl(ends[i], F_SETFD, FD_CLOEXEC);
#if defined(SO_NOSIGPIPE)
    const int on = 1;
    setsockopt(ends[i], SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
  }
  return true;
}

long send_no_signal(int fd, const void* data, std::size_t size) {
#if defined(MSG_NOSIGNAL)
  // FramedChannel clears O_NONBLOCK, so the flag here is what keeps a full buffer from blocking:
  // the call then gives -1 with EAGAIN, and write_all polls. Fewer bytes than size may go out.
  return static_cast<long>(send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT));
#else
  // SO_NOSIGPIPE is set on the socket where MSG_NOSIGNAL does not exist.
  return static_cast<long>(send(fd, data, size, MSG_DONTWAIT));
#endif
}

}  // namespace tessaloom::assist::local

#include "assist/posix/trusted_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "assist/posix/local_socket.h"

namespace tessaloom::assist::trusted {
namespace {

std::string parent_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

bool owned_by(const struct stat& info, uid_t user) {
  return info.st_uid == 0 || info.st_uid == user;
}

bool others_may_write(const struct stat& info) {
  return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::optional<PlaceFault> file_fault(const std::string& path, const struct stat& file, uid_t user) {
  const auto at = [&](Flaw flaw) { return PlaceFault{path, path, flaw, 0}; };
  if (S_ISLNK(file.st_mode)) return at(Flaw::kSymlink);
  if (!S_ISREG(file.st_mode)) return at(Flaw::kNotRegularFile);
  if (!owned_by(file, user)) return at(Flaw::kOtherOwner);
  if (others_may_write(file)) return at(Flaw::kWritableByOthers);
  return std::nullopt;
}

// Judges the file at `path` and the directories above it; *resolved gets its
// path through the real directories and *seen what lstat saw there.
std::optional<PlaceFault> why_not(const std::string& path, uid_t user, bool follow,
                                  std::string* resolved, struct stat* seen) {
  const auto fault = [&](std::string at, Flaw flaw, int error = 0) {
    return PlaceFault{path, std::move(at), flaw, error};
  };
  if (path.empty() || path.front() != '/') return fault(path, Flaw::kNotAbsolute);
  // The directories as they really are, resolved first and the file looked
  // at through them: a symlink on the way may lead anywhere, so each
  // directory is judged where it leads.
  char real[PATH_MAX] = {};
  const std::string start = follow ? path : parent_of(path);
  if (realpath(start.c_str(), real) == nullptr) {
    const int error = errno;
    return fault(path, error == ENOENT ? Flaw::kMissing : Flaw::kUnreadable, error);
  }
  std::string directory = real;
  if (follow) {
    *resolved = directory;
    directory = parent_of(directory);
  } else {
    *resolved = (directory == "/" ? "" : directory) + path.substr(path.rfind('/'));
  }
  if (lstat(resolved->c_str(), seen) != 0) {
    const int error = errno;
    return fault(*resolved, error == ENOENT ? Flaw::kMissing : Flaw::kUnreadable, error);
  }
  if (auto bad = file_fault(*resolved, *seen, user)) {
    bad->path = path;
    return bad;
  }
  for (bool own = true;; own = false) {
    struct stat info {};
    if (lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return fault(directory, Flaw::kNotDirectory);
    }
    if (!owned_by(info, user)) return fault(directory, Flaw::kOtherOwner);
    // Others may add to a sticky directory but not move or replace what is
    // ours; the file's own directory is not excused, since there anyone
    // could have put the file first.
    if (others_may_write(info) && (own || (info.st_mode & S_ISVTX) == 0)) {
      return fault(directory, Flaw::kWritableByOthers);
    }
    if (directory == "/") return std::nullopt;
    directory = parent_of(directory);
  }
}

std::string temp_root() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

bool write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

OpenFile::~OpenFile() {
  if (fd_ >= 0) close(fd_);
}

Checked check(const std::string& path, uid_t user, bool follow) {
  Checked checked;
  struct stat seen {};
  checked.fault = why_not(path, user, follow, &checked.path, &seen);
  if (checked.fault) {
    checked.path.clear();
    return checked;
  }
  // Opened by the checked path without following a link there, and taken
  // only when it is the very file the checks saw, still as they saw it: a
  // directory turned elsewhere in between leads to another file.
  const int fd = open(checked.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  struct stat opened {};
  std::optional<PlaceFault> now;
  if (fd < 0 || fstat(fd, &opened) != 0) {
    now = PlaceFault{path, checked.path, Flaw::kUnreadable, errno};
  } else if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
    now = PlaceFault{path, checked.path, Flaw::kSymlink, 0};
  } else {
    now = file_fault(checked.path, opened, user);
  }
  if (now) {
    if (fd >= 0) close(fd);
    checked.path.clear();
    checked.fault = now;
    return checked;
  }
  checked.file = std::make_shared<const OpenFile>(fd);
  return checked;
}

std::optional<PlaceFault> fault_of(const std::string& path, uid_t user) {
  std::string resolved;
  struct stat seen {};
  return why_not(path, user, false, &resolved, &seen);
}

PrivateCopy::PrivateCopy(const OpenFile& from, const std::string& name, int* error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string base =
      runtime && runtime[0] == '/' && local::is_private_directory(runtime, nullptr)
          ? std::string(runtime)
          : temp_root();
  std::string pattern = base + "/tessaloom-relay-XXXXXX";
  // mkdtemp makes the directory 0700, new and ours: nobody else can have
  // put anything in it, nor can put anything in it later.
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = errno;
    return;
  }
  const std::string path = pattern + "/" + name;
  const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0500);
  bool copied = out >= 0;
  char buffer[65536];
  for (off_t at = 0; copied;) {
    const ssize_t got = pread(from.fd(), buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    copied = write_all(out, buffer, static_cast<std::size_t>(got));
    at += got;
  }
  *error = copied ? 0 : errno;
  if (out >= 0) close(out);
  if (!copied) {
    unlink(path.c_str());
    rmdir(pattern.c_str());
    return;
  }
  directory_ = pattern;
  path_ = path;
}

PrivateCopy::~PrivateCopy() {
  if (path_.empty()) return;
  unlink(path_.c_str());
  rmdir(directory_.c_str());
}

pid_t spawn(const OpenFile& program, char* const argv[], char* const envp[], int in, int out,
            int* error) {
  // A script is run by its interpreter through /dev/fd/N, which must then
  // stay open across the exec; a binary needs nothing of it.
  char start[2] = {};
  const bool script = pread(program.fd(), start, 2, 0) == 2 && start[0] == '#' && start[1] == '!';
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    *error = errno;
    return -1;
  }
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here: the window has other threads.
    int code = 0;
    int fd = program.fd();
    if (script) {
      // Not one of 0, 1, 2, and without close-on-exec.
      fd = fcntl(fd, F_DUPFD, 3);
    }
    if (fd < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        (null_fd >= 0 && dup2(null_fd, STDERR_FILENO) < 0)) {
      code = errno;
    } else {
      syscall(SYS_execveat, fd, "", argv, envp, AT_EMPTY_PATH);
      code = errno;
    }
    [[maybe_unused]] const ssize_t ignored = write(report[1], &code, sizeof code);
    _exit(127);
  }
  const int fork_error = errno;
  close(report[1]);
  if (null_fd >= 0) close(null_fd);
  if (pid < 0) {
    close(report[0]);
    *error = fork_error;
    return -1;
  }
  // Nothing comes when the exec succeeded: the pipe closed with it.
  int code = 0;
  ssize_t got;
  do {
    got = read(report[0], &code, sizeof code);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof code)) {
    waitpid(pid, nullptr, 0);
    *error = code;
    return -1;
  }
  *error = 0;
  return pid;
}

}  // namespace tessaloom::assist::trusted

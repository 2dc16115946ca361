// A running wine session as the lookup sees one, laid out without wine: a
// private server directory named after the prefix, with its socket and its
// lock, and a process holding the lock, as a live wineserver does.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace tessaloom::assist::test {

// Holds a write lock on a file from another process, as a wineserver does
// for as long as it runs (a process never sees its own lock with F_GETLK).
// With kept_open set it also keeps that directory open, as a wineserver keeps
// its prefix; with server set, that program does both (fake_relay copied as
// a wineserver), so that the holder's program is a wineserver.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path, const std::string& kept_open = "",
                      const std::string& server = "") {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    // Gone with the test, also one that crashed: it must not hold the test's
    // output open.
    if (pid_ == 0) prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (pid_ == 0 && !server.empty()) {
      if (dup2(ready[1], STDOUT_FILENO) < 0) _exit(1);
      execl(server.c_str(), server.c_str(), "serve", path.c_str(), kept_open.c_str(), nullptr);
      _exit(1);
    }
    if (pid_ == 0) {
      if (!kept_open.empty() && open(kept_open.c_str(), O_RDONLY | O_DIRECTORY) < 0) _exit(1);
      const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0 || write(ready[1], "l", 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    held_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~LockHolder() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

// The name wine gives the server directory of a prefix: server-<dev>-<inode>.
inline std::string ServerName(const std::string& prefix) {
  struct stat info {};
  stat(prefix.c_str(), &info);
  char name[64];
  std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  return name;
}

inline bool MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// The server directory of a prefix under parent (made 0700), with its socket
// and lock file; returns the directory.
inline std::string ServerDir(const std::string& parent, const std::string& prefix,
                             bool socket = true) {
  mkdir(parent.c_str(), 0700);
  const std::string dir = parent + "/" + ServerName(prefix);
  mkdir(dir.c_str(), 0700);
  if (socket) MakeSocket(dir + "/socket");
  const int lock = open((dir + "/lock").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  close(lock);
  return dir;
}

// fake_relay copied as `name` into dir (made 0755 when new), mode 0755: a
// wineserver or a wine loader of its own.
inline std::string FakeProgram(const std::string& dir, const std::string& name) {
  mkdir(dir.c_str(), 0755);
  const std::string program = dir + "/" + name;
  std::filesystem::copy_file(TESSALOOM_FAKE_RELAY, program,
                             std::filesystem::copy_options::skip_existing);
  chmod(program.c_str(), 0755);
  return program;
}

}  // namespace tessaloom::assist::test

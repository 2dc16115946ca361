// The stand-in assistant as a child process, started with arguments and
// waited for until it says it is ready.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace tessaloom::assist {

class StandinProcess {
 public:
  explicit StandinProcess(std::vector<std::string> args) {
    args.insert(args.begin(), TESSALOOM_STANDIN_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    stdout_ = out[0];
  }
  ~StandinProcess() {
    stop();
    if (stdout_ >= 0) close(stdout_);
  }
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  // True once the stand-in printed its "ready" line; false when it exited or
  // stayed silent for a long while (a liveness guard, not a measurement).
  bool wait_ready() {
    std::string seen;
    while (seen.find('\n') == std::string::npos) {
      pollfd entry{stdout_, POLLIN, 0};
      if (poll(&entry, 1, 30000) <= 0) return false;
      char buffer[256];
      const ssize_t got = read(stdout_, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen.rfind("ready ", 0) == 0;
  }

  // Ends the stand-in with SIGTERM; its exit status (-1 when it did not start).
  int stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    return reap();
  }

  // Waits for the stand-in to end on its own.
  int reap() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
};

}  // namespace tessaloom::assist

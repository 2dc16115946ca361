#include "assist/posix/relay_transport.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "assist/framing.h"

extern char** environ;

namespace tessaloom::assist {
namespace {

using Clock = std::chrono::steady_clock;

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the
// window: block it for this thread around the write and take back one that
// the write itself raised.
long write_no_signal(int fd, const void* data, std::size_t size) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  sigset_t pending;
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  const long written = static_cast<long>(write(fd, data, size));
  const int error = errno;
  if (written < 0 && error == EPIPE && !was_pending) {
    const timespec zero{};
    sigtimedwait(&pipe_only, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return written;
}

}  // namespace

RelayTransport::~RelayTransport() {
  stop();
}

void RelayTransport::stop() {
  channel_.reset();
  if (pid_ <= 0) return;
  // Its input has closed, so it ends by itself; one that does not (hung in
  // wine) is killed, so that it never outlives the window.
  for (int tries = 0; tries < 50; ++tries) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::optional<bool> RelayTransport::start(Deadline deadline) {
  stop();
  int to[2], from[2];
  if (pipe2(to, O_CLOEXEC) != 0) {
    refusal_ = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (pipe2(from, O_CLOEXEC) != 0) {
    refusal_ = std::string("pipe: ") + std::strerror(errno);
    close(to[0]);
    close(to[1]);
    return std::nullopt;
  }
  std::vector<char*> argv;
  for (std::string& arg : command_) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(to[0]);
  close(from[1]);
  channel_ = std::make_unique<FramedChannel>(from[0], to[1], &write_no_signal,
                                             FramedChannel::Closed::kFault);
  if (spawned != 0) {
    pid_ = -1;
    refusal_ = command_.front() + ": " + std::strerror(spawned);
    stop();
    return std::nullopt;
  }
  fcntl(to[1], F_SETFL, fcntl(to[1], F_GETFL) | O_NONBLOCK);
  fcntl(from[0], F_SETFL, fcntl(from[0], F_GETFL) | O_NONBLOCK);

  local::Response hello;
  const FramedChannel::Io io = channel_->read_unasked(&hello, deadline);
  if (io != FramedChannel::Io::kDone || hello.sequence != 0 || hello.window_gone ||
      (hello.reply != 0 && hello.reply != 1)) {
    refusal_ = io == FramedChannel::Io::kTimedOut
                   ? "the relay under wine did not start in time"
                   : "the relay under wine did not answer the lookup";
    stop();
    return std::nullopt;
  }
  return hello.reply == 1;
}

bool RelayTransport::find() {
  gone_ = false;
  const std::optional<bool> window = start(Clock::now() + kRelayStartBound);
  found_ = window.value_or(false);
  if (window && !*window) refusal_ = "no assistant window in the wine session";
  if (!found_) stop();
  if (found_) refusal_.clear();
  return found_;
}

Reply RelayTransport::query(const Query& query, Deadline deadline) {
  if (gone_) return Reply::window_gone();
  if (!channel_) {
    // Dropped after a fault: start again, within this press's deadline.
    const std::optional<bool> window = start(deadline);
    if (!window) return Reply::no_answer();
    if (!*window) {
      gone_ = true;
      stop();
      return Reply::window_gone();
    }
  }
  const FramedChannel::Exchange exchange =
      channel_->ask(query, std::max(1, remaining_ms(deadline)), deadline);
  if (exchange.broken) stop();
  return exchange.reply;
}

}  // namespace tessaloom::assist

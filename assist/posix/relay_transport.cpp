#include "assist/posix/relay_transport.h"

#include <fcntl.h>
#include <poll.h>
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
#include "assist/posix/poll_wait.h"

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
  if (to_relay_ >= 0) close(to_relay_);
  if (from_relay_ >= 0) close(from_relay_);
  to_relay_ = from_relay_ = -1;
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
  to_relay_ = to[1];
  from_relay_ = from[0];
  if (spawned != 0) {
    pid_ = -1;
    refusal_ = command_.front() + ": " + std::strerror(spawned);
    stop();
    return std::nullopt;
  }
  fcntl(to_relay_, F_SETFL, fcntl(to_relay_, F_GETFL) | O_NONBLOCK);
  fcntl(from_relay_, F_SETFL, fcntl(from_relay_, F_GETFL) | O_NONBLOCK);

  unsigned char bytes[local::kReplySize];
  std::size_t got = 0;
  const Io io = read_exactly(bytes, sizeof bytes, &got, deadline);
  const local::Response hello = local::decode_reply(bytes);
  if (io != Io::kDone || hello.sequence != 0 || (hello.reply != 0 && hello.reply != 1) ||
      unread()) {
    refusal_ = io == Io::kTimedOut ? "the relay under wine did not start in time"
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
  if (gone_) return Reply::answer(0);
  if (to_relay_ < 0) {
    // Dropped after a fault: start again, within this press's deadline.
    const std::optional<bool> window = start(deadline);
    if (!window) return Reply::no_answer();
    if (!*window) {
      gone_ = true;
      stop();
      return Reply::answer(0);
    }
  }
  if (unread()) {
    stop();
    return Reply::unreadable();
  }
  const std::uint32_t sequence = ++sequence_;
  const auto request = local::encode_request(
      {sequence, query.message, query.wparam, std::max(1, remaining_ms(deadline))});
  Io io = write_all(request.data(), request.size(), deadline);
  unsigned char bytes[local::kReplySize];
  std::size_t got = 0;
  if (io == Io::kDone) io = read_exactly(bytes, sizeof bytes, &got, deadline);
  if (io != Io::kDone) {
    // Whatever this query still brings would only confuse the next one.
    stop();
    return got == 0 ? Reply::no_answer() : Reply::unreadable();
  }
  const local::Response response = local::decode_reply(bytes);
  if (response.sequence != sequence || unread()) {
    stop();
    return Reply::unreadable();
  }
  return Reply::answer(response.reply);
}

RelayTransport::Io RelayTransport::write_all(const unsigned char* bytes, std::size_t size,
                                             Deadline deadline) {
  for (std::size_t sent = 0; sent < size;) {
    const long n = write_no_signal(to_relay_, bytes + sent, size - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      const Wait wait = wait_for(to_relay_, POLLOUT, deadline);
      if (wait != Wait::kReady) return wait == Wait::kTimedOut ? Io::kTimedOut : Io::kFailed;
    } else {
      return Io::kFailed;
    }
  }
  return Io::kDone;
}

RelayTransport::Io RelayTransport::read_exactly(unsigned char* bytes, std::size_t size,
                                                std::size_t* got, Deadline deadline) {
  while (*got < size) {
    const long n = static_cast<long>(read(from_relay_, bytes + *got, size - *got));
    if (n > 0) {
      *got += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      const Wait wait = wait_for(from_relay_, POLLIN, deadline);
      if (wait != Wait::kReady) return wait == Wait::kTimedOut ? Io::kTimedOut : Io::kFailed;
    } else {
      return Io::kFailed;  // the relay has ended, or the pipe failed
    }
  }
  return Io::kDone;
}

// Bytes from the relay that no query asked for.
bool RelayTransport::unread() {
  pollfd entry{from_relay_, POLLIN, 0};
  return poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
}

}  // namespace tessaloom::assist

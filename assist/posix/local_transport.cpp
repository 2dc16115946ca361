#include "assist/posix/local_transport.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "assist/posix/local_socket.h"

namespace tessaloom::assist {

bool LocalTransport::find() {
  channel_.reset();
  gone_ = false;
  const std::optional<std::string> directory = local::private_directory(false, &refusal_);
  if (!directory) return false;
  directory_ = *directory;
  path_ = local::socket_path(directory_);
  if (!connect(std::chrono::steady_clock::now() + kPressBound)) return false;
  refusal_.clear();
  return true;
}

// Connects to path_ after the same checks as at the lookup; refusal_ says why
// not.
bool LocalTransport::connect(Deadline deadline) {
  channel_.reset();
  connect_error_ = 0;
  if (!local::is_private_directory(directory_, &refusal_)) return false;
  if (!local::is_own_socket(path_, &refusal_)) {
    connect_error_ = errno;
    return false;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path_.size() >= sizeof address.sun_path) {
    refusal_ = path_ + " is too long for a socket address";
    return false;
  }
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);

  const int fd = local::open_stream_socket();
  if (fd < 0) {
    refusal_ = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  // Non-blocking from the start: a peer whose backlog is full, or that never
  // accepts, must not hold the window either.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // EAGAIN here is a full backlog, not a connect under way: no waiting.
    int error = errno;
    if (error == EINPROGRESS) {
      const Wait wait = wait_for(fd, POLLOUT, deadline, poll_);
      socklen_t size = sizeof error;
      if (wait == Wait::kTimedOut) {
        error = ETIMEDOUT;
      } else if (wait == Wait::kFailed) {
        // errno is poll's
        error = errno;
      } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
      }
    }
    if (error != 0) {
      connect_error_ = error;
      refusal_ = path_ + ": " + std::strerror(error);
      close(fd);
      return false;
    }
  }
  if (!local::peer_is_same_user(fd)) {
    refusal_ = path_ + " is served by another user";
    close(fd);
    return false;
  }
  channel_ = std::make_unique<FramedChannel>(fd, fd, &local::send_no_signal,
                                             FramedChannel::Closed::kWindowGone, poll_);
  return true;
}

Reply LocalTransport::query(const Query& query, Deadline deadline) {
  if (gone_) return Reply::window_gone();
  if (!channel_ && !connect(deadline)) {
    // Nothing listens there any more: the assistant has gone. Anything else
    // (a place that no longer passes the checks, no room) is no answer.
    if (connect_error_ == ECONNREFUSED || connect_error_ == ENOENT) {
      gone_ = true;
      return Reply::window_gone();
    }
    return Reply::no_answer();
  }
  const FramedChannel::Exchange exchange = channel_->ask(query, 0, deadline);
  if (exchange.reply.kind == Reply::Kind::kWindowGone) gone_ = true;
  if (exchange.broken || gone_) channel_.reset();
  return exchange.reply;
}

}  // namespace tessaloom::assist

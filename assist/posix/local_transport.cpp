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
  refusal_ = {};
  PlaceFault fault;
  const std::optional<std::string> directory = local::private_directory(false, nullptr, &fault);
  if (!directory) {
    // No place of ours at all is no local assistant, not a fault.
    if (fault.flaw != Flaw::kMissing) refusal_.socket = fault;
    return false;
  }
  directory_ = *directory;
  path_ = local::socket_path(directory_);
  if (!connect(std::chrono::steady_clock::now() + kPressBound)) return false;
  refusal_ = {};
  return true;
}

// Connects to path_ after the same checks as at the lookup; refusal_ says why
// not.
bool LocalTransport::connect(Deadline deadline) {
  channel_.reset();
  connect_error_ = 0;
  refusal_.socket.reset();
  PlaceFault fault;
  if (!local::is_private_directory(directory_, nullptr, &fault)) {
    refusal_.socket = fault;
    return false;
  }
  if (!local::is_own_socket(path_, nullptr, &fault)) {
    connect_error_ = fault.flaw == Flaw::kMissing ? ENOENT : fault.error;
    // Nothing at the socket's path is the ordinary case: no local assistant.
    if (fault.flaw != Flaw::kMissing) refusal_.socket = fault;
    return false;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path_.size() >= sizeof address.sun_path) {
    refusal_.socket = PlaceFault{path_, path_, Flaw::kUnreadable, ENAMETOOLONG};
    return false;
  }
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);

  const int fd = local::open_stream_socket();
  if (fd < 0) {
    refusal_.socket = PlaceFault{path_, path_, Flaw::kUnreadable, errno};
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
      // A socket left behind by an assistant that has ended is no fault either.
      if (error != ECONNREFUSED && error != ENOENT) {
        refusal_.socket = PlaceFault{path_, path_, Flaw::kNotServed, error};
      }
      close(fd);
      return false;
    }
  }
  if (!local::peer_is_same_user(fd)) {
    refusal_.socket = PlaceFault{path_, path_, Flaw::kServedByOther, 0};
    close(fd);
    return false;
  }
  channel_ = std::make_unique<FramedChannel>(fd, FramedChannel::Closed::kWindowGone, poll_);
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

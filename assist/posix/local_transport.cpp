#include "assist/posix/local_transport.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "assist/posix/local_socket.h"

namespace tessaloom::assist {
namespace {

using Clock = std::chrono::steady_clock;

bool would_block(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// The peer has closed its end (the assistant went away).
bool peer_gone(int error) {
  return error == EPIPE || error == ECONNRESET;
}

}  // namespace

LocalTransport::~LocalTransport() {
  drop();
}

void LocalTransport::drop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool LocalTransport::find() {
  drop();
  gone_ = false;
  const std::optional<std::string> directory = local::private_directory(false, &refusal_);
  if (!directory) return false;
  directory_ = *directory;
  path_ = local::socket_path(directory_);
  if (!connect(Clock::now() + kPressBound)) return false;
  refusal_.clear();
  return true;
}

// Connects to path_ after the same checks as at the lookup; refusal_ says why
// not.
bool LocalTransport::connect(Deadline deadline) {
  drop();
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

  fd_ = local::open_stream_socket();
  if (fd_ < 0) {
    refusal_ = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  // Non-blocking from the start: a peer whose backlog is full, or that never
  // accepts, must not hold the window either.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // EAGAIN here is a full backlog, not a connect under way: no waiting.
    int error = errno;
    if (error == EINPROGRESS) {
      const Wait wait = wait_for(POLLOUT, deadline);
      socklen_t size = sizeof error;
      if (wait == Wait::kTimedOut) {
        error = ETIMEDOUT;
      } else if (wait == Wait::kFailed) {
        // errno is poll's
        error = errno;
      } else if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
      }
    }
    if (error != 0) {
      connect_error_ = error;
      refusal_ = path_ + ": " + std::strerror(error);
      drop();
      return false;
    }
  }
  if (!local::peer_is_same_user(fd_)) {
    refusal_ = path_ + " is served by another user";
    drop();
    return false;
  }
  return true;
}

Reply LocalTransport::query(const Query& query, Deadline deadline) {
  if (gone_) return Reply::answer(0);
  if (fd_ < 0 && !connect(deadline)) {
    // Nothing listens there any more: the assistant has gone. Anything else
    // (a place that no longer passes the checks, no room) is no answer.
    if (connect_error_ == ECONNREFUSED || connect_error_ == ENOENT) {
      gone_ = true;
      return Reply::answer(0);
    }
    return Reply::no_answer();
  }

  // Bytes nobody asked for mean the stream cannot be trusted to line up.
  bool unread = false;
  Io io = peek_unread(&unread);
  if (io == Io::kDone && unread) {
    drop();
    return Reply::unreadable();
  }

  const std::uint32_t sequence = ++sequence_;
  if (io == Io::kDone) {
    const auto request = local::encode_request({sequence, query.message, query.wparam, 0});
    io = send_request(request.data(), request.size(), deadline);
  }
  unsigned char bytes[local::kReplySize];
  std::size_t got = 0;
  if (io == Io::kDone) io = receive_reply(bytes, sizeof bytes, &got, deadline);
  // Surplus bytes after the reply; the assistant closing after it has
  // answered is for the next query to find.
  if (io == Io::kDone) peek_unread(&unread);
  switch (io) {
    case Io::kGone:
      drop();
      gone_ = true;
      // A reply cut off by the assistant's end is no reply; a clean close
      // between replies is the assistant gone.
      return got == 0 ? Reply::answer(0) : Reply::unreadable();
    case Io::kTimedOut:
    case Io::kFailed:
      // Whatever this query still brings would only confuse the next one.
      drop();
      return got == 0 ? Reply::no_answer() : Reply::unreadable();
    case Io::kDone:
      break;
  }
  const local::Response response = local::decode_reply(bytes);
  if (response.sequence != sequence || unread) {
    drop();
    return Reply::unreadable();
  }
  return Reply::answer(response.reply);
}

LocalTransport::Io LocalTransport::send_request(const unsigned char* bytes, std::size_t size,
                                                Deadline deadline) {
  std::size_t sent = 0;
  while (sent < size) {
    const long n = local::send_no_signal(fd_, bytes + sent, size - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && would_block(errno)) {
      const Wait wait = wait_for(POLLOUT, deadline);
      if (wait != Wait::kReady) return wait == Wait::kTimedOut ? Io::kTimedOut : Io::kFailed;
    } else {
      return n < 0 && !peer_gone(errno) ? Io::kFailed : Io::kGone;
    }
  }
  return Io::kDone;
}

// Reads exactly one reply's bytes, never more, so that surplus bytes stay in
// the socket where peek_unread finds them.
LocalTransport::Io LocalTransport::receive_reply(unsigned char* bytes, std::size_t size,
                                                 std::size_t* got, Deadline deadline) {
  while (*got < size) {
    const long n = static_cast<long>(recv(fd_, bytes + *got, size - *got, MSG_DONTWAIT));
    if (n > 0) {
      *got += static_cast<std::size_t>(n);
    } else if (n < 0 && would_block(errno)) {
      const Wait wait = wait_for(POLLIN, deadline);
      if (wait != Wait::kReady) return wait == Wait::kTimedOut ? Io::kTimedOut : Io::kFailed;
    } else {
      return n < 0 && !peer_gone(errno) ? Io::kFailed : Io::kGone;
    }
  }
  return Io::kDone;
}

// Whether bytes wait in the socket that no query asked for; a closed end
// with nothing before it is the assistant gone.
LocalTransport::Io LocalTransport::peek_unread(bool* unread) {
  unsigned char byte = 0;
  const long n = static_cast<long>(recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK));
  *unread = n > 0;
  if (n > 0 || (n < 0 && would_block(errno))) return Io::kDone;
  if (n == 0) return Io::kGone;
  return peer_gone(errno) ? Io::kGone : Io::kFailed;
}

}  // namespace tessaloom::assist

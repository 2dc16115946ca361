/*
 * Carries queries to the assistant over one non-blocking connection. find() checks the path,
 * connects and checks the peer; query() then queues a request in outbox_, lets Flush send it and
 * Receive collect bytes in inbox_ until a whole reply is there. Both steps share one deadline. A
 * timeout keeps the connection and counts the reply still owed, while a closed connection gives 0
 * from then on, until find() connects again.
 */
#include "assist/local_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "assist/local_socket.h"

namespace tessaloom::assist {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, rounded up so poll never spins.
int RemainingMs(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  // poll takes a negative timeout as no limit, so a deadline already past must become 0, which
  // only checks readiness.
  if (left <= Clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    // The time left is worked out afresh on each pass, so interruptions by signals cannot stretch
    // the deadline.
    const int ready = poll(&entry, 1, RemainingMs(deadline));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return true;  // let the following call report the error
  }
}

// Finishes a connect that is still in progress; errno tells why not.
bool Connected(int fd, Clock::time_point deadline) {
  if (!WaitFor(fd, POLLOUT, deadline)) {
    errno = ETIMEDOUT;
    return false;
  }
  int error = 0;
  socklen_t size = sizeof error;
  // Writability only means the connect has ended; SO_ERROR tells whether it worked, and goes into
  // errno for find() to report.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return false;
  errno = error;
  return error == 0;
}

}  // namespace

std::unique_ptr<Transport> MakePlatformTransport() {
  return std::make_unique<LocalTransport>();
}

LocalTransport::~LocalTransport() {
  Close();
}

void LocalTransport::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool LocalTransport::find() {
  Close();
  const std::optional<std::string> directory = local::PrivateDirectory(false, &refusal_);
  if (!directory) return false;
  const std::string path = local::SocketPath(*directory);
  if (!local::IsOwnSocket(path, &refusal_)) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The comparison leaves room for the terminating zero that memcpy also copies: with a 108-byte
  // sun_path, the longest path is 107 characters.
  if (path.size() >= sizeof address.sun_path) {
    refusal_ = path + " is too long for a socket address";
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  fd_ = local::OpenStreamSocket();
  if (fd_ < 0) {
    refusal_ = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  // Non-blocking from the start: a peer whose backlog is full, or that never
  // accepts, must not hold the window at load either.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      !(errno == EINPROGRESS && Connected(fd_, Clock::now() + bound_))) {
    refusal_ = path + ": " + std::strerror(errno);
    Close();
    return false;
  }
  // The path was checked before connect and may name another socket by now; this check is on the
  // connection actually made.
  if (!local::PeerIsSameUser(fd_)) {
    refusal_ = path + " is served by another user";
    Close();
    return false;
  }
  refusal_.clear();
  return true;
}

std::optional<std::int32_t> LocalTransport::query(const Query& query) {
  // A peer that has gone answers 0, as a window that no longer exists does.
  if (fd_ < 0) return 0;
  const auto deadline = Clock::now() + bound_;
  const auto request = local::EncodeRequest({query.message, query.wparam, 0});
  outbox_.append(reinterpret_cast<const char*>(request.data()), request.size());

  std::int32_t reply = 0;
  Io io = Flush(deadline);
  if (io == Io::kDone) io = Receive(deadline, &reply);
  switch (io) {
    case Io::kDone:
      return reply;
    case Io::kClosed:
      Close();
      return 0;
    case Io::kTimedOut:
      break;
  }
  // Unsent request bytes stay in outbox_ and go out before the next request, so the stream stays
  // aligned and this query's reply still comes before later ones.
  ++stale_replies_;
  return std::nullopt;
}

LocalTransport::Io LocalTransport::Flush(Clock::time_point deadline) {
  while (!outbox_.empty()) {
    const long sent = local::SendNoSignal(fd_, outbox_.data(), outbox_.size());
    if (sent > 0) {
      outbox_.erase(0, static_cast<std::size_t>(sent));
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitFor(fd_, POLLOUT, deadline)) return Io::kTimedOut;
    } else {
      return Io::kClosed;
    }
  }
  return Io::kDone;
}

LocalTransport::Io LocalTransport::Receive(Clock::time_point deadline, std::int32_t* reply) {
  for (;;) {
    // A read may bring several replies or part of one: of 12 bytes, 8 make a reply and 4 wait in
    // inbox_.
    while (inbox_.size() >= local::kReplySize) {
      const std::int32_t value =
          local::DecodeReply(reinterpret_cast<const unsigned char*>(inbox_.data()));
      inbox_.erase(0, local::kReplySize);
      // With one reply owed, 16 bytes arriving lose their first 8 and the second reply is
      // returned.
      if (stale_replies_ > 0) {
        --stale_replies_;
        continue;
      }
      *reply = value;
      return Io::kDone;
    }
    char buffer[64];
    const long got = static_cast<long>(recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT));
    if (got > 0) {
      inbox_.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitFor(fd_, POLLIN, deadline)) return Io::kTimedOut;
    } else {
      // A recv result of 0, the peer's end of stream, also lands here.
      return Io::kClosed;
    }
  }
}

}  // namespace tessaloom::assist

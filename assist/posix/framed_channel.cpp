#include "assist/posix/framed_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "assist/posix/local_socket.h"

namespace tessaloom::assist {
namespace {

bool would_block(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// The other end has closed (the assistant or the relay went away).
bool other_end_closed(int error) {
  return error == EPIPE || error == ECONNRESET;
}

}  // namespace

FramedChannel::FramedChannel(int fd, Closed closed, PollFunction poll, int wake_fd)
    : fd_(fd), closed_(closed), poll_(poll), wake_fd_(wake_fd) {
  static_assert(kQuickWait < std::chrono::seconds(1), "a timeval's microseconds");
  // Every send and every other receive says MSG_DONTWAIT: only the quick
  // wait blocks, and only once its timeout is in place.
  const timeval quick{0, static_cast<suseconds_t>(std::chrono::microseconds(kQuickWait).count())};
  const int flags = fcntl(fd_, F_GETFL);
  quick_ = setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &quick, sizeof quick) == 0 && flags >= 0 &&
           fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

FramedChannel::~FramedChannel() {
  if (fd_ >= 0) close(fd_);
}

FramedChannel::Exchange FramedChannel::ask(const Query& query, std::int32_t wait_ms,
                                           Deadline deadline) {
  // Bytes nobody asked for mean the stream cannot be trusted to line up.
  // They are not looked for apart (two more reads a query): any that came
  // before the query, or with its reply, make the reply's read longer than a
  // reply, and any that come later the next reply's; a peer that has closed
  // fails the write or the read.
  const std::uint32_t sequence = ++sequence_;
  const auto request = local::encode_request({sequence, query.message, query.wparam, wait_ms});
  Io io = write_all(request.data(), request.size(), deadline);
  unsigned char bytes[local::kReplySize + 1];
  std::size_t got = 0;
  if (io == Io::kDone) io = read_reply(bytes, &got, deadline);
  const bool unread = got > local::kReplySize;
  if (io == Io::kClosed && closed_ == Closed::kWindowGone) {
    // A reply cut off by the assistant's end is no reply; a clean close
    // between replies is the assistant gone.
    return {got == 0 ? Reply::window_gone() : Reply::unreadable(), true};
  }
  if (io != Io::kDone) {
    return {got == 0 ? Reply::no_answer() : Reply::unreadable(), true, io == Io::kClosed};
  }
  const std::optional<local::Response> response = local::decode_reply(bytes);
  if (!response || response->sequence != sequence || unread) return {Reply::unreadable(), true};
  return {response->window_gone ? Reply::window_gone() : Reply::answer(response->reply), false};
}

FramedChannel::Io FramedChannel::read_unasked(local::Response* frame, Deadline deadline) {
  unsigned char bytes[local::kReplySize];
  std::size_t got = 0;
  const Io io = read_exactly(bytes, sizeof bytes, &got, deadline);
  if (io != Io::kDone) return io;
  bool unread = false;
  pending(&unread);
  const std::optional<local::Response> response = local::decode_reply(bytes);
  if (!response || unread) return Io::kFailed;
  *frame = *response;
  return Io::kDone;
}

FramedChannel::Io FramedChannel::write_all(const unsigned char* bytes, std::size_t size,
                                           Deadline deadline) {
  for (std::size_t sent = 0; sent < size;) {
    const long n = local::send_no_signal(fd_, bytes + sent, size - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && would_block(errno)) {
      const Wait wait = wait_for(fd_, POLLOUT, deadline, poll_, wake_fd_);
      if (wait != Wait::kReady) return wait == Wait::kTimedOut ? Io::kTimedOut : Io::kFailed;
    } else {
      return n < 0 && !other_end_closed(errno) ? Io::kFailed : Io::kClosed;
    }
  }
  return Io::kDone;
}

// Reads exactly one frame's bytes, never more, so that surplus bytes stay
// where pending() finds them.
FramedChannel::Io FramedChannel::read_exactly(unsigned char* bytes, std::size_t size,
                                              std::size_t* got, Deadline deadline) {
  while (*got < size) {
    const long n = static_cast<long>(recv(fd_, bytes + *got, size - *got, MSG_DONTWAIT));
    if (n > 0) {
      *got += static_cast<std::size_t>(n);
    } else if (n < 0 && would_block(errno)) {
      const Wait wait = wait_for(fd_, POLLIN, deadline, poll_, wake_fd_);
      if (wait != Wait::kReady) return wait == Wait::kTimedOut ? Io::kTimedOut : Io::kFailed;
    } else {
      return n < 0 && !other_end_closed(errno) ? Io::kFailed : Io::kClosed;
    }
  }
  return Io::kDone;
}

// Reads as much as a reply and one byte more, so that a surplus already
// there shows in got. The first wait is the receive itself, for kQuickWait
// at most, when the deadline is further off than that can overrun; every
// later wait is a poll, which also watches the wake descriptor.
FramedChannel::Io FramedChannel::read_reply(unsigned char* bytes, std::size_t* got,
                                            Deadline deadline) {
  bool quick = quick_ && remaining_ms(deadline) > (kQuickWait + kTimeoutSlack).count();
  while (*got < local::kReplySize) {
    if (!quick) {
      const Wait wait = wait_for(fd_, POLLIN, deadline, poll_, wake_fd_);
      if (wait != Wait::kReady) return wait == Wait::kTimedOut ? Io::kTimedOut : Io::kFailed;
    }
    const long n = static_cast<long>(
        recv(fd_, bytes + *got, local::kReplySize + 1 - *got, quick ? 0 : MSG_DONTWAIT));
    quick = false;
    if (n > 0) {
      *got += static_cast<std::size_t>(n);
    } else if (n == 0 || !would_block(errno)) {
      return n < 0 && !other_end_closed(errno) ? Io::kFailed : Io::kClosed;
    }
  }
  return Io::kDone;
}

// One byte is read, not peeked at: a stream with a byte nobody asked for is
// dropped anyway.
FramedChannel::Io FramedChannel::pending(bool* unread) {
  unsigned char byte = 0;
  const long n = static_cast<long>(recv(fd_, &byte, 1, MSG_DONTWAIT));
  *unread = n > 0;
  if (n > 0 || (n < 0 && would_block(errno))) return Io::kDone;
  if (n == 0) return Io::kClosed;
  return other_end_closed(errno) ? Io::kClosed : Io::kFailed;
}

}  // namespace tessaloom::assist

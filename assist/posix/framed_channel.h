// One query out and its reply in, framed as assist/framing.h says, over a
// pair of non-blocking descriptors: the local socket (one descriptor both
// ways) and the pipes to the relay under wine. Every wait ends by the
// deadline, and nothing but the reply to the query being asked is taken for
// its answer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assist/framing.h"
#include "assist/posix/poll_wait.h"
#include "assist/transport.h"

namespace tessaloom::assist {

class FramedChannel {
 public:
  // Writes without raising SIGPIPE; the result is that of write().
  using Sender = long (*)(int fd, const void* data, std::size_t size);
  // What the other end closing means: the assistant itself gone (the socket),
  // or a fault of the helper between (the relay ended).
  enum class Closed { kWindowGone, kFault };
  enum class Io { kDone, kTimedOut, kFailed, kClosed };

  // Takes both descriptors (in may be out) and closes them when destroyed.
  // wake_fd (not taken): readable, it ends every wait at once, as failed.
  FramedChannel(int in, int out, Sender send, Closed closed, PollFunction poll = &::poll,
                int wake_fd = -1)
      : in_(in), out_(out), send_(send), closed_(closed), poll_(poll), wake_fd_(wake_fd) {}
  ~FramedChannel();
  FramedChannel(const FramedChannel&) = delete;
  FramedChannel& operator=(const FramedChannel&) = delete;

  struct Exchange {
    Reply reply;
    // The stream can no longer be trusted to line up: whatever this query
    // still brings would only confuse the next one. Drop the channel.
    bool broken = false;
    // The other end closed before the reply came.
    bool closed = false;
  };
  // Sends the query with the next sequence number and wait_ms (how long the
  // answering side may wait for the assistant's window), and reads its reply.
  Exchange ask(const Query& query, std::int32_t wait_ms, Deadline deadline);

  // The one frame the other side sends unasked when it starts. kFailed also
  // for bytes that are no frame, or that come with more behind them.
  Io read_unasked(local::Response* frame, Deadline deadline);

 private:
  Io write_all(const unsigned char* bytes, std::size_t size, Deadline deadline);
  Io read_exactly(unsigned char* bytes, std::size_t size, std::size_t* got, Deadline deadline);
  // A reply into bytes (room for one byte more than a reply).
  Io read_reply(unsigned char* bytes, std::size_t* got, Deadline deadline);
  // Whether bytes wait that no query asked for; kClosed when the other end
  // has closed with nothing before it.
  Io pending(bool* unread);

  int in_, out_;
  Sender send_;
  Closed closed_;
  PollFunction poll_;
  int wake_fd_;
  std::uint32_t sequence_ = 0;
};

}  // namespace tessaloom::assist

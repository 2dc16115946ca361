// One query out and its reply in, framed as assist/framing.h says, over one
// connected Unix stream socket: the socket to the stand-in, and the socket
// pair whose other end is the relay's standard input and output under wine.
// Every wait ends by the deadline, and nothing but the reply to the query
// being asked is taken for its answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "assist/framing.h"
#include "assist/posix/poll_wait.h"
#include "assist/transport.h"

namespace tessaloom::assist {

// How long the first wait for a reply may block in the receive itself, with
// no poll before it: replies come within it, so that a query costs its send
// and its receive, as a bare round trip does. A slower reply, the wake
// descriptor and the deadline are watched by poll once it has passed, so a
// cancel may wait this long.
inline constexpr std::chrono::milliseconds kQuickWait{20};
// What a receive timeout may overrun by: two ticks of the coarsest kernel
// clock (100 Hz). The receive blocks only while the deadline is further off
// than both together.
inline constexpr std::chrono::milliseconds kTimeoutSlack{20};

class FramedChannel {
 public:
  // What the other end closing means: the assistant itself gone (the socket),
  // or a fault of the helper between (the relay ended).
  enum class Closed { kWindowGone, kFault };
  enum class Io { kDone, kTimedOut, kFailed, kClosed };

  // Takes the socket and closes it when destroyed. wake_fd (not taken):
  // readable, it ends every poll at once, as failed.
  FramedChannel(int fd, Closed closed, PollFunction poll = &::poll, int wake_fd = -1);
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

  int fd_;
  Closed closed_;
  PollFunction poll_;
  int wake_fd_;
  // The socket blocks in a receive without MSG_DONTWAIT, for kQuickWait at most.
  bool quick_ = false;
  std::uint32_t sequence_ = 0;
};

}  // namespace tessaloom::assist

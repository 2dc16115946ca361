// One wait on a descriptor that ends by the deadline whatever poll says: a
// poll that fails for any reason but a signal ends it at once, and a deadline
// already passed is not waited on. For the transports that speak to the
// assistant over a socket or pipes.
#pragma once

#include <poll.h>

#include <cerrno>

#include "assist/transport.h"

namespace tessaloom::assist {

enum class Wait { kReady, kTimedOut, kFailed };

// Every wait goes through poll_function, so that a test can make it fail.
using PollFunction = int (*)(pollfd* fds, nfds_t count, int timeout_ms);

// wake_fd, when not -1, ends the wait as failed once it can be read: another
// thread's way to stop a wait at once (the window closing).
inline Wait wait_for(int fd, short events, Deadline deadline, PollFunction poll_function = &::poll,
                     int wake_fd = -1) {
  for (;;) {
    const int left = remaining_ms(deadline);
    if (left == 0) return Wait::kTimedOut;
    pollfd entries[2] = {{fd, events, 0}, {wake_fd, POLLIN, 0}};
    const int ready = poll_function(entries, wake_fd < 0 ? 1 : 2, left);
    if (ready > 0 && entries[1].revents != 0 && wake_fd >= 0) return Wait::kFailed;
    if (ready > 0) return Wait::kReady;
    if (ready < 0 && errno != EINTR) return Wait::kFailed;
  }
}

}  // namespace tessaloom::assist

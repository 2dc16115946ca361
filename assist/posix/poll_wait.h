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

inline Wait wait_for(int fd, short events, Deadline deadline,
                     PollFunction poll_function = &::poll) {
  for (;;) {
    const int left = remaining_ms(deadline);
    if (left == 0) return Wait::kTimedOut;
    pollfd entry{fd, events, 0};
    const int ready = poll_function(&entry, 1, left);
    if (ready > 0) return Wait::kReady;
    if (ready < 0 && errno != EINTR) return Wait::kFailed;
  }
}

}  // namespace tessaloom::assist

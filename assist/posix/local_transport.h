// The assistant over a Unix-domain socket, for systems without window
// messages: connected by find(), one framed request and reply per query.
#pragma once

#include <memory>
#include <string>

#include "assist/posix/framed_channel.h"
#include "assist/posix/poll_wait.h"
#include "assist/transport.h"

namespace tessaloom::assist {

class LocalTransport final : public Transport {
 public:
  using PollFunction = assist::PollFunction;

  explicit LocalTransport(PollFunction poll_function = &::poll) : poll_(poll_function) {}
  LocalTransport(const LocalTransport&) = delete;
  LocalTransport& operator=(const LocalTransport&) = delete;

  bool find() override;
  Reply query(const Query& query, Deadline deadline) override;
  Refusal refusal() const override { return refusal_; }

 private:
  bool connect(Deadline deadline);

  PollFunction poll_;
  std::unique_ptr<FramedChannel> channel_;
  std::string directory_, path_;  // where find() found the assistant
  // The assistant closed its end: from then on it answers as a window that
  // no longer exists does. Otherwise no channel after find() is one this
  // side dropped, and the next query connects again to the same path.
  bool gone_ = false;
  int connect_error_ = 0;  // errno of the last failed connect, 0 when it was a check
  Refusal refusal_;
};

}  // namespace tessaloom::assist

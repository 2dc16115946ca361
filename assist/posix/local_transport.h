// The assistant over a Unix-domain socket, for systems without window
// messages: connected by find(), one framed request and reply per query.
#pragma once

#include <cstdint>
#include <string>

#include "assist/posix/poll_wait.h"
#include "assist/transport.h"

namespace tessaloom::assist {

class LocalTransport final : public Transport {
 public:
  using PollFunction = assist::PollFunction;

  explicit LocalTransport(PollFunction poll_function = &::poll) : poll_(poll_function) {}
  ~LocalTransport() override;
  LocalTransport(const LocalTransport&) = delete;
  LocalTransport& operator=(const LocalTransport&) = delete;

  bool find() override;
  Reply query(const Query& query, Deadline deadline) override;
  std::string refusal() const override { return refusal_; }

 private:
  enum class Io { kDone, kTimedOut, kFailed, kGone };
  Wait wait_for(short events, Deadline deadline) const {
    return assist::wait_for(fd_, events, deadline, poll_);
  }
  bool connect(Deadline deadline);
  Io send_request(const unsigned char* bytes, std::size_t size, Deadline deadline);
  Io receive_reply(unsigned char* bytes, std::size_t size, std::size_t* got, Deadline deadline);
  Io peek_unread(bool* unread);
  void drop();

  PollFunction poll_;
  int fd_ = -1;
  std::string directory_, path_;  // where find() found the assistant
  // The assistant closed its end: from then on it answers 0, as a window that
  // no longer exists does. Otherwise a closed fd_ after find() is one this
  // side dropped, and the next query connects again to the same path.
  bool gone_ = false;
  std::uint32_t sequence_ = 0;
  int connect_error_ = 0;  // errno of the last failed connect, 0 when it was a check
  std::string refusal_;
};

}  // namespace tessaloom::assist

// The assistant over a Unix-domain socket, for systems without window
// messages: connected once by find(), one request and one reply per query.
#pragma once

#include <chrono>
#include <string>

#include "assist/transport.h"

namespace tessaloom::assist {

class LocalTransport final : public Transport {
 public:
  explicit LocalTransport(std::chrono::milliseconds bound = kQueryBound) : bound_(bound) {}
  ~LocalTransport() override;
  LocalTransport(const LocalTransport&) = delete;
  LocalTransport& operator=(const LocalTransport&) = delete;

  bool find() override;
  std::optional<std::int32_t> query(const Query& query) override;

  // Why the last find() failed, for diagnostics.
  const std::string& refusal() const { return refusal_; }

 private:
  enum class Io { kDone, kTimedOut, kClosed };
  Io Flush(std::chrono::steady_clock::time_point deadline);
  Io Receive(std::chrono::steady_clock::time_point deadline, std::int32_t* reply);
  void Close();

  std::chrono::milliseconds bound_;
  int fd_ = -1;
  std::string refusal_;
  std::string outbox_;  // request bytes not yet accepted by the socket
  std::string inbox_;   // reply bytes not yet making a whole reply
  // Replies still owed for queries that timed out; they arrive in order and
  // are dropped, so a late answer never fills the wrong field.
  int stale_replies_ = 0;
};

}  // namespace tessaloom::assist

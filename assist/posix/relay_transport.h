// The assistant in a wine session, reached through the relay: a small Win32
// program (tessaloom_relay.exe) started under wine with two pipes as its
// standard input and output, framed as the local socket is. The relay looks
// the assistant's window up when it starts and asks it with window messages.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assist/posix/framed_channel.h"
#include "assist/transport.h"

namespace tessaloom::assist {

// How long the relay may take to start and answer the lookup: wine's first
// start in a session takes about a second, more on a busy machine.
inline constexpr std::chrono::milliseconds kRelayStartBound{10000};

class RelayTransport final : public Transport {
 public:
  // command: the program and its arguments that start the relay, e.g.
  // {"/usr/bin/wine", "/usr/libexec/tessaloom/tessaloom_relay.exe"}.
  explicit RelayTransport(std::vector<std::string> command) : command_(std::move(command)) {}
  // Closes the relay's input, which ends it, and makes sure it has ended.
  ~RelayTransport() override;
  RelayTransport(const RelayTransport&) = delete;
  RelayTransport& operator=(const RelayTransport&) = delete;

  bool find() override;
  Reply query(const Query& query, Deadline deadline) override;
  std::string refusal() const override { return refusal_; }

  // The running relay's process id, or -1.
  pid_t relay_pid() const { return pid_; }

 private:
  // Starts the relay and reads its answer to the lookup: 1 found, 0 not.
  std::optional<bool> start(Deadline deadline);
  void stop();

  std::vector<std::string> command_;
  pid_t pid_ = -1;
  std::unique_ptr<FramedChannel> channel_;  // the relay's input and output
  bool found_ = false;
  // The assistant's window was not there when the relay last started: from
  // then on it answers as a window that no longer exists does.
  bool gone_ = false;
  std::string refusal_;
};

}  // namespace tessaloom::assist

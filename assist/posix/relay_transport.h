// The assistant in a wine session, reached through the relay: a small Win32
// program (tessaloom_relay.exe) started under wine with one end of a socket pair as its
// standard input and output, framed as the local socket is. The first relay
// looks the assistant's window up; the transport keeps that window for its
// whole life, and a relay started again (after one ended) is given it.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assist/posix/framed_channel.h"
#include "assist/posix/trusted_file.h"
#include "assist/transport.h"

namespace tessaloom::assist {

// How long the relay may take to start and answer the lookup: wine's first
// start in a session takes about a second, more on a busy machine.
inline constexpr std::chrono::milliseconds kRelayStartBound{10000};

class RelayTransport final : public Transport {
 public:
  struct Setup {
    // The program and its arguments that start the relay, e.g.
    // {"/usr/lib/wine/wine64", "/usr/libexec/tessaloom/tessaloom_relay.exe"}.
    std::vector<std::string> command;
    // NAME=value entries the relay gets in place of the window's own (the
    // session's WINEPREFIX).
    std::vector<std::string> environment;
    // Asked before every start of the relay: a wine command run for a session
    // that has ended would start a new wineserver. Null: always running.
    std::function<bool()> session_running;
    // When set, the program every start runs, checked and kept open: command's
    // first entry is then only its name. Else that entry is looked up on PATH.
    std::shared_ptr<const trusted::OpenFile> program;
    // What the command's files need for as long as the relay may be started
    // (the relay's private copy).
    std::shared_ptr<const void> keep;
    // The session's prefix, for the reason of a lookup that failed.
    std::string prefix;
  };

  explicit RelayTransport(std::vector<std::string> command)
      : RelayTransport(Setup{std::move(command), {}, nullptr, nullptr, nullptr, {}}) {}
  explicit RelayTransport(Setup setup);
  // Ends the relay without waiting for it.
  ~RelayTransport() override;
  RelayTransport(const RelayTransport&) = delete;
  RelayTransport& operator=(const RelayTransport&) = delete;

  bool find() override;
  // A relay that has ended since is started again within the deadline, for
  // the window found at load, when its session still runs; when the session
  // has ended, ended() from then on.
  Reply query(const Query& query, Deadline deadline) override;
  // A relay that has ended by itself since the last press is reaped, and the
  // press's first query starts it again; one that ends during a press is
  // told by its socket closing.
  void begin_press() override { relay_ended(); }
  // The one session tried, and what became of it.
  Refusal refusal() const override;
  void cancel() override;
  // Ends a lookup still running as cancel() does, and lets the relay go
  // without killing it: for the relays of the sessions not taken, which may
  // be the player's other games' sessions, where a wine program killed while
  // it starts could leave the session half set up.
  void abandon();
  // What became of the lookup in the session, when find() failed.
  SessionFault fault() const { return fault_; }

  // The running relay's process id, or -1.
  pid_t relay_pid() const { return pid_; }

 private:
  // kNotStarted: it could not be run, or ended before it answered;
  // kNoAnswer: it ran but nothing came by the deadline.
  enum class Started { kFound, kNoWindow, kWindowGone, kEnded, kNotStarted, kNoAnswer };
  Started start(Deadline deadline);
  // Closes the relay's socket and kills it, reaped in the background: a relay
  // waiting on a stopped wineserver would otherwise hold the window.
  void stop();
  // True when the relay has ended by itself since (it is then reaped).
  bool relay_ended();
  bool session_running() const { return !setup_.session_running || setup_.session_running(); }

  Setup setup_;
  pid_t pid_ = -1;
  std::unique_ptr<FramedChannel> channel_;  // the relay's input and output
  // The assistant's window found by the first relay, as the frame carries
  // it; 0 until then.
  std::int32_t window_ = 0;
  // The window found at load has gone: from then on the transport answers
  // as a window that no longer exists does.
  bool gone_ = false;
  bool ended_ = false;  // the session has ended
  SessionFault fault_ = SessionFault::kNoWindow;
  int wake_[2] = {-1, -1};  // written by cancel(), read by every wait
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> abandoned_{false};
};

}  // namespace tessaloom::assist

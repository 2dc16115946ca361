// Which assistant a window without window messages asks, decided once, at the
// lookup: one serving the local socket first; else the first of the user's
// running wine sessions ($WINEPREFIX's first) in which the relay finds the
// assistant's window, when the relay is found; else none, with the reasons.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "assist/posix/relay_transport.h"
#include "assist/posix/trusted_file.h"
#include "assist/posix/wine_session.h"
#include "assist/transport.h"

namespace tessaloom::assist {

// How long a session found to have the assistant waits for the sessions
// before it in the order that are still being tried: both started at once,
// so one that will answer does so about as soon; one that hangs is not waited
// for beyond this.
inline constexpr std::chrono::milliseconds kPreferenceWait{500};

class ChoosingTransport final : public Transport {
 public:
  enum class Route { kNone, kSocket, kRelay };

  // relay_program: tessaloom_relay.exe, or empty for the running program's
  // own (relay::own_relay); either is run only when relay::check trusts it,
  // and then from a private copy of the file checked.
  explicit ChoosingTransport(std::optional<std::string> relay_program = std::nullopt)
      : relay_program_(std::move(relay_program)) {}
  ~ChoosingTransport() override;

  bool find() override;
  void begin_press() override;
  Reply query(const Query& query, Deadline deadline) override;
  Refusal refusal() const override { return refusal_; }
  // The relay's first start under wine takes about a second.
  bool finds_slowly() const override { return true; }
  // The chosen session's prefix, when several sessions were running.
  std::string found_in() const override { return found_in_; }
  void cancel() override;

  Route route() const { return route_; }
  // The wine session the relay runs in, and the relay's transport, for the
  // route kRelay.
  const std::optional<wine::Session>& session() const { return session_; }
  const RelayTransport* relay() const {
    return route_ == Route::kRelay ? static_cast<const RelayTransport*>(chosen_.get()) : nullptr;
  }
  // Where the relay's private copy is, while one is kept; empty otherwise.
  std::string relay_copy() const { return copy_ ? copy_->path() : std::string(); }

 private:
  struct Trial;
  // The relay's transport for a session, or null with the reason in *tried.
  std::unique_ptr<RelayTransport> relay_for(const wine::Session& session, SessionTried* tried);
  // Tries every session side by side; the index of the one taken, or -1.
  int try_sessions(std::vector<Trial>& trials);

  std::optional<std::string> relay_program_;
  std::shared_ptr<const trusted::PrivateCopy> copy_;
  std::unique_ptr<Transport> chosen_;
  Route route_ = Route::kNone;
  std::optional<wine::Session> session_;
  Refusal refusal_;
  std::string found_in_;
  // The relays being started by a lookup, which cancel() stops.
  std::mutex trying_mutex_;
  std::condition_variable tried_;
  std::vector<RelayTransport*> trying_;
  bool cancelled_ = false;
};

}  // namespace tessaloom::assist

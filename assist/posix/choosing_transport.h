// Which assistant a window without window messages asks, decided once, at the
// lookup: one serving the local socket first; else the first of the user's
// running wine sessions ($WINEPREFIX's first) in which the relay finds the
// assistant's window, when the relay is found; else none, with the reasons.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "assist/posix/relay_transport.h"
#include "assist/posix/wine_session.h"
#include "assist/transport.h"

namespace tessaloom::assist {

class ChoosingTransport final : public Transport {
 public:
  enum class Route { kNone, kSocket, kRelay };

  // relay_program: tessaloom_relay.exe, or empty for the running program's
  // own (relay::own_relay); either is run only when relay::check trusts it.
  explicit ChoosingTransport(std::optional<std::string> relay_program = std::nullopt)
      : relay_program_(std::move(relay_program)) {}

  bool find() override;
  Reply query(const Query& query, Deadline deadline) override;
  std::string refusal() const override { return refusal_; }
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

 private:
  // Whether the relay finds the assistant's window in the session.
  bool try_session(const wine::Session& session, const std::string& relay, std::string* why);

  std::optional<std::string> relay_program_;
  std::unique_ptr<Transport> chosen_;
  Route route_ = Route::kNone;
  std::optional<wine::Session> session_;
  std::string refusal_;
  std::string found_in_;
  // The relay being started by a lookup, which cancel() stops.
  std::mutex trying_mutex_;
  Transport* trying_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace tessaloom::assist

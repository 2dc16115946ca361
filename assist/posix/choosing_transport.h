// Which assistant a window without window messages asks, decided once, at the
// lookup: one serving the local socket first; else one in a wine session that
// is already running for the prefix in use, through the relay, when wine is
// installed and the relay is found; else none, with the reasons.
#pragma once

#include <memory>
#include <optional>
#include <string>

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

  Route route() const { return route_; }

 private:
  std::optional<std::string> relay_program_;
  std::unique_ptr<Transport> chosen_;
  Route route_ = Route::kNone;
  std::string refusal_;
};

}  // namespace tessaloom::assist

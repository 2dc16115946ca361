#include "assist/posix/choosing_transport.h"

#include <unistd.h>

#include <vector>

#include "assist/platform_transport.h"
#include "assist/posix/local_transport.h"
#include "assist/posix/relay_location.h"
#include "assist/posix/relay_transport.h"
#include "assist/posix/wine_session.h"

namespace tessaloom::assist {
namespace {

std::string joined(const std::string& first, const std::string& second) {
  return first.empty() ? second : second.empty() ? first : first + "; " + second;
}

}  // namespace

std::unique_ptr<Transport> make_platform_transport() {
  return std::make_unique<ChoosingTransport>();
}

bool ChoosingTransport::find() {
  chosen_.reset();
  route_ = Route::kNone;
  auto socket = std::make_unique<LocalTransport>();
  if (socket->find()) {
    chosen_ = std::move(socket);
    route_ = Route::kSocket;
    refusal_.clear();
    return true;
  }
  refusal_ = socket->refusal();

  // Nothing here may start wine: any wine command starts a wineserver, and
  // makes a prefix where there is none.
  const std::optional<std::string> wine = wine::find_wine();
  const std::optional<std::string> relay = relay_program_ ? relay_program_ : relay::own_relay();
  const relay::Checked checked = relay ? relay::check(*relay, geteuid()) : relay::Checked{};
  const std::optional<std::string> prefix = wine::prefix_in_use();
  std::string why;
  if (!wine) {
    refusal_ = joined(refusal_, "wine is not installed");
  } else if (!relay) {
    refusal_ = joined(refusal_, "tessaloom_relay.exe was not found");
  } else if (!checked.refusal.empty()) {
    refusal_ = joined(refusal_, checked.refusal);
  } else if (!prefix) {
    refusal_ = joined(refusal_, "there is no wine prefix");
  } else if (!wine::session_running(*prefix, &why)) {
    refusal_ = joined(refusal_, why);
  } else {
    auto relayed = std::make_unique<RelayTransport>(std::vector<std::string>{*wine, checked.path});
    if (relayed->find()) {
      chosen_ = std::move(relayed);
      route_ = Route::kRelay;
      refusal_.clear();
      return true;
    }
    refusal_ = joined(refusal_, relayed->refusal());
  }
  return false;
}

Reply ChoosingTransport::query(const Query& query, Deadline deadline) {
  // Never asked without a find() that succeeded; an assistant that is not
  // there answers 0 like one that has gone.
  return chosen_ ? chosen_->query(query, deadline) : Reply::window_gone();
}

}  // namespace tessaloom::assist

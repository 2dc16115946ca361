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
  session_.reset();
  found_in_.clear();
  auto socket = std::make_unique<LocalTransport>();
  if (socket->find()) {
    chosen_ = std::move(socket);
    route_ = Route::kSocket;
    refusal_.clear();
    return true;
  }
  refusal_ = socket->refusal();

  // Nothing here may start wine: any wine command starts a wineserver, and
  // makes a prefix where there is none. Only sessions already running are
  // tried, and each is checked again just before its relay starts.
  const std::optional<std::string> relay = relay_program_ ? relay_program_ : relay::own_relay();
  if (!relay) {
    refusal_ = joined(refusal_, "tessaloom_relay.exe was not found");
    return false;
  }
  const relay::Checked checked = relay::check(*relay, geteuid());
  if (!checked.refusal.empty()) {
    refusal_ = joined(refusal_, checked.refusal);
    return false;
  }
  std::vector<std::string> skipped;
  const std::vector<wine::Session> sessions = wine::running_sessions(&skipped);
  std::vector<std::string> tried;
  for (const wine::Session& session : sessions) {
    std::string why;
    if (try_session(session, checked.path, &why)) {
      session_ = session;
      // The player learns which one was taken when there was a choice.
      if (sessions.size() > 1) found_in_ = session.prefix;
      refusal_.clear();
      return true;
    }
    tried.push_back(session.prefix + ": " + why);
  }
  tried.insert(tried.end(), skipped.begin(), skipped.end());
  if (sessions.empty()) {
    refusal_ = joined(refusal_, "no wine session is running");
  } else {
    std::string list;
    for (const std::string& one : tried) list += (list.empty() ? "" : "; ") + one;
    refusal_ = joined(refusal_, "no assistant window in the wine sessions tried (" + list + ")");
  }
  return false;
}

bool ChoosingTransport::try_session(const wine::Session& session, const std::string& relay,
                                    std::string* why) {
  if (session.wine.empty()) {
    *why = "wine was not found";
    return false;
  }
  // A stopped wineserver would hold the relay, and the lookup, for ever.
  if (wine::is_stopped(session)) {
    *why = "its wineserver is stopped";
    return false;
  }
  std::vector<std::string> environment = {"WINEPREFIX=" + session.prefix};
  // The session's own wine build, and nothing of another's.
  environment.push_back("WINELOADER=" + session.wine);
  if (!session.server_program.empty())
    environment.push_back("WINESERVER=" + session.server_program);
  auto relayed = std::make_unique<RelayTransport>(
      RelayTransport::Setup{{session.wine, relay}, std::move(environment), [session] {
                              return wine::still_running(session);
                            }});
  {
    const std::lock_guard<std::mutex> lock(trying_mutex_);
    if (cancelled_) {
      *why = "the window closed";
      return false;
    }
    trying_ = relayed.get();
  }
  const bool found = relayed->find();
  {
    const std::lock_guard<std::mutex> lock(trying_mutex_);
    trying_ = nullptr;
  }
  if (!found) {
    *why = relayed->refusal();
    return false;
  }
  chosen_ = std::move(relayed);
  route_ = Route::kRelay;
  return true;
}

void ChoosingTransport::cancel() {
  const std::lock_guard<std::mutex> lock(trying_mutex_);
  cancelled_ = true;
  if (trying_) trying_->cancel();
}

Reply ChoosingTransport::query(const Query& query, Deadline deadline) {
  // Never asked without a find() that succeeded; an assistant that is not
  // there answers 0 like one that has gone.
  return chosen_ ? chosen_->query(query, deadline) : Reply::window_gone();
}

}  // namespace tessaloom::assist

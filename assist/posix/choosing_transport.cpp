#include "assist/posix/choosing_transport.h"

#include <unistd.h>

#include <thread>
#include <vector>

#include "assist/platform_transport.h"
#include "assist/posix/local_transport.h"
#include "assist/posix/relay_location.h"
#include "assist/posix/relay_transport.h"
#include "assist/posix/wine_arch.h"
#include "assist/posix/wine_session.h"

namespace tessaloom::assist {

std::unique_ptr<Transport> make_platform_transport() {
  return std::make_unique<ChoosingTransport>();
}

struct ChoosingTransport::Trial {
  wine::Session session;
  std::unique_ptr<RelayTransport> relay;  // null when the session was passed over
  SessionTried tried;
  bool done = false;
  bool found = false;
};

ChoosingTransport::~ChoosingTransport() {
  // The relay goes before its private copy does.
  chosen_.reset();
}

bool ChoosingTransport::find() {
  chosen_.reset();
  copy_.reset();
  route_ = Route::kNone;
  session_.reset();
  found_in_.clear();
  refusal_ = {};
  auto socket = std::make_unique<LocalTransport>();
  if (socket->find()) {
    chosen_ = std::move(socket);
    route_ = Route::kSocket;
    return true;
  }
  refusal_.socket = socket->refusal().socket;

  // Nothing here may start wine: any wine command starts a wineserver, and
  // makes a prefix where there is none. Only sessions already running are
  // tried, and each is checked again just before its relay starts.
  const std::optional<std::string> relay = relay_program_ ? relay_program_ : relay::own_relay();
  if (!relay) {
    refusal_.wine = Refusal::Wine::kRelayMissing;
    refusal_.relay = PlaceFault{"", "", Flaw::kMissing, 0};
    return false;
  }
  const trusted::Checked checked = relay::check(*relay, geteuid());
  if (!checked.file) {
    refusal_.wine = checked.fault->flaw == Flaw::kMissing ? Refusal::Wine::kRelayMissing
                                                          : Refusal::Wine::kRelayUntrusted;
    refusal_.relay = checked.fault;
    return false;
  }
  // Wine opens the relay by its path, at every start: it runs from a copy of
  // the file checked, in a place of the player's alone, and never again
  // from the path, which may lead elsewhere by then.
  int error = 0;
  auto copy =
      std::make_shared<const trusted::PrivateCopy>(*checked.file, relay::kRelayName, &error);
  if (copy->path().empty()) {
    refusal_.wine = Refusal::Wine::kRelayUntrusted;
    refusal_.relay = PlaceFault{*relay, checked.path, Flaw::kUnreadable, error};
    return false;
  }
  copy_ = std::move(copy);

  std::vector<SessionTried> skipped;
  const std::vector<wine::Session> sessions = wine::running_sessions(&skipped);
  std::vector<Trial> trials;
  for (const wine::Session& session : sessions) {
    Trial trial{session, nullptr, {session.prefix, SessionFault::kNoWindow, std::nullopt}};
    trial.relay = relay_for(session, &trial.tried);
    trial.done = !trial.relay;
    trials.push_back(std::move(trial));
  }
  const int taken = try_sessions(trials);
  if (taken >= 0) {
    Trial& trial = trials[static_cast<std::size_t>(taken)];
    session_ = trial.session;
    chosen_ = std::move(trial.relay);
    route_ = Route::kRelay;
    // The player learns which one was taken when there was a choice.
    if (sessions.size() > 1) found_in_ = trial.session.prefix;
    refusal_ = {};
    return true;
  }
  // What the player can change about a session that cannot run the relay
  // depends on the kinds of program the relay is and the prefix runs.
  const int relay_bits = wine::program_bits(checked.file->fd());
  for (Trial& trial : trials) {
    if (trial.tried.fault != SessionFault::kRelayNotStarted) continue;
    trial.tried.relay_bits = relay_bits;
    trial.tried.prefix_bits = wine::prefix_bits(trial.session.prefix);
  }
  copy_.reset();
  for (const Trial& trial : trials) refusal_.sessions.push_back(trial.tried);
  refusal_.sessions.insert(refusal_.sessions.end(), skipped.begin(), skipped.end());
  refusal_.wine =
      refusal_.sessions.empty() ? Refusal::Wine::kNoSession : Refusal::Wine::kNotInSessions;
  return false;
}

std::unique_ptr<RelayTransport> ChoosingTransport::relay_for(const wine::Session& session,
                                                             SessionTried* tried) {
  if (session.wine.empty()) {
    tried->fault = SessionFault::kNoLoader;
    return nullptr;
  }
  // A stopped wineserver would hold the relay, and the lookup, for ever.
  if (wine::is_stopped(session)) {
    tried->fault = SessionFault::kServerStopped;
    return nullptr;
  }
  // The loader runs as the player, as the relay does, by the same rule; it
  // is run from the descriptor checked here at every start.
  trusted::Checked loader = trusted::check(session.wine, geteuid(), true);
  if (!loader.file) {
    tried->fault = SessionFault::kLoaderUntrusted;
    tried->place = loader.fault;
    return nullptr;
  }
  std::vector<std::string> environment = {"WINEPREFIX=" + session.prefix};
  // The session's own wine build, and nothing of another's.
  environment.push_back("WINELOADER=" + loader.path);
  if (!session.server_program.empty())
    environment.push_back("WINESERVER=" + session.server_program);
  return std::make_unique<RelayTransport>(
      RelayTransport::Setup{{loader.path, copy_->path()},
                            std::move(environment),
                            [session] { return wine::still_running(session); },
                            std::move(loader.file),
                            copy_,
                            session.prefix});
}

int ChoosingTransport::try_sessions(std::vector<Trial>& trials) {
  std::unique_lock<std::mutex> lock(trying_mutex_);
  if (cancelled_) {
    for (Trial& trial : trials) {
      if (trial.relay) trial.tried.fault = SessionFault::kCancelled;
    }
    return -1;
  }
  // Side by side: a session whose wine hangs costs the lookup no more than
  // the sessions that answer take, whatever their number.
  std::vector<std::thread> threads;
  for (Trial& trial : trials) {
    if (!trial.relay) continue;
    trying_.push_back(trial.relay.get());
    threads.emplace_back([this, &trial] {
      const bool found = trial.relay->find();
      const std::lock_guard<std::mutex> done(trying_mutex_);
      trial.found = found;
      trial.done = true;
      if (!found) trial.tried.fault = trial.relay->fault();
      tried_.notify_all();
    });
  }
  int taken = -1;
  std::optional<std::chrono::steady_clock::time_point> first_found;
  for (;;) {
    if (cancelled_) break;
    // The first in the order that has the assistant, once every session
    // before it has ended its try, or once it has waited long enough.
    int best = -1;
    bool ahead_running = false;
    bool all_done = true;
    for (std::size_t i = 0; i < trials.size(); ++i) {
      all_done = all_done && trials[i].done;
      if (trials[i].found) {
        best = static_cast<int>(i);
        break;
      }
      ahead_running = ahead_running || !trials[i].done;
    }
    if (best >= 0 && !first_found) first_found = std::chrono::steady_clock::now();
    if (best >= 0 &&
        (!ahead_running || std::chrono::steady_clock::now() >= *first_found + kPreferenceWait)) {
      taken = best;
      break;
    }
    if (best < 0 && all_done) break;
    if (first_found) {
      tried_.wait_until(lock, *first_found + kPreferenceWait);
    } else {
      tried_.wait(lock);
    }
  }
  // The others' tries end now and are waited for; their relays are let go,
  // not killed (unless the window is closing), and end by themselves.
  for (std::size_t i = 0; i < trials.size(); ++i) {
    if (static_cast<int>(i) != taken && trials[i].relay && !cancelled_) trials[i].relay->abandon();
  }
  lock.unlock();
  for (std::thread& thread : threads) thread.join();
  lock.lock();
  trying_.clear();
  for (std::size_t i = 0; i < trials.size(); ++i) {
    if (static_cast<int>(i) != taken && trials[i].found)
      trials[i].tried.fault = SessionFault::kCancelled;
  }
  return taken;
}

void ChoosingTransport::cancel() {
  const std::lock_guard<std::mutex> lock(trying_mutex_);
  cancelled_ = true;
  for (RelayTransport* relay : trying_) relay->cancel();
  tried_.notify_all();
}

void ChoosingTransport::begin_press() {
  if (chosen_) chosen_->begin_press();
}

Reply ChoosingTransport::query(const Query& query, Deadline deadline) {
  // Never asked without a find() that succeeded; an assistant that is not
  // there answers 0 like one that has gone.
  return chosen_ ? chosen_->query(query, deadline) : Reply::window_gone();
}

}  // namespace tessaloom::assist

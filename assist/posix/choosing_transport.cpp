#include "assist/posix/choosing_transport.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "assist/platform_transport.h"
#include "assist/posix/local_transport.h"
#include "assist/posix/relay_transport.h"
#include "assist/posix/wine_session.h"

namespace tessaloom::assist {
namespace {

bool file_exists(const std::string& path) {
  return access(path.c_str(), R_OK) == 0;
}

std::string joined(const std::string& first, const std::string& second) {
  return first.empty() ? second : second.empty() ? first : first + "; " + second;
}

}  // namespace

std::unique_ptr<Transport> make_platform_transport() {
  return std::make_unique<ChoosingTransport>();
}

std::optional<std::string> default_relay_program() {
  std::vector<std::string> candidates;
  char self[PATH_MAX] = {};
  const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
  if (size > 0) {
    const std::string program(self, static_cast<std::size_t>(size));
    candidates.push_back(program.substr(0, program.rfind('/') + 1) + "tessaloom_relay.exe");
  }
#ifdef TESSALOOM_RELAY_INSTALLED
  candidates.emplace_back(TESSALOOM_RELAY_INSTALLED);
#endif
#ifdef TESSALOOM_RELAY_BUILT
  candidates.emplace_back(TESSALOOM_RELAY_BUILT);
#endif
  for (const std::string& candidate : candidates) {
    if (file_exists(candidate)) return candidate;
  }
  return std::nullopt;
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
  const std::optional<std::string> relay =
      relay_program_ ? relay_program_ : default_relay_program();
  const std::optional<std::string> prefix = wine::prefix_in_use();
  std::string why;
  if (!wine) {
    refusal_ = joined(refusal_, "wine is not installed");
  } else if (!relay || !file_exists(*relay)) {
    refusal_ = joined(refusal_, "tessaloom_relay.exe was not found");
  } else if (!prefix) {
    refusal_ = joined(refusal_, "there is no wine prefix");
  } else if (!wine::session_running(*prefix, &why)) {
    refusal_ = joined(refusal_, why);
  } else {
    auto relayed = std::make_unique<RelayTransport>(std::vector<std::string>{*wine, *relay});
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

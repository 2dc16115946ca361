/*
 * Works out where the relay lies from the running program's own path, by text alone, and leaves
 * judging the file there to trusted::check.
 */
#include "assist/posix/relay_location.h"

#include <unistd.h>

#include <climits>

#ifndef TESSALOOM_RELAY_FROM_BINDIR
#define TESSALOOM_RELAY_FROM_BINDIR "../libexec/tessaloom"
#endif

namespace tessaloom::assist::relay {
namespace {

std::string parent_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace

std::string relay_beside_program(const std::string& program) {
  if (program.empty() || program.front() != '/') return {};
  // The ".." stays in the result: /usr/bin/x gives
  // /usr/bin/../libexec/tessaloom/tessaloom_relay.exe, which realpath resolves during check().
  return parent_of(program) + "/" + TESSALOOM_RELAY_FROM_BINDIR + "/" + kRelayName;
}

std::optional<std::string> own_relay() {
  char self[PATH_MAX] = {};
  // readlink writes no terminator, so the returned size sets the string's length.
  const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
  if (size <= 0) return std::nullopt;
  return relay_beside_program(std::string(self, static_cast<std::size_t>(size)));
}

trusted::Checked check(const std::string& path, uid_t user) {
  return trusted::check(path, user);
}

}  // namespace tessaloom::assist::relay

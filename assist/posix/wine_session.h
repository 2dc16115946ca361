// The wine sessions this user is running, found without running any wine
// command: every wine command starts a wineserver, and makes a prefix where
// there is none.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "assist/refusal.h"

namespace tessaloom::assist::wine {

// $WINEPREFIX when set, else ~/.wine.
std::optional<std::string> prefix_in_use();

// One running wineserver and what it serves.
struct Session {
  // Its private directory, server-<dev>-<inode> (the prefix directory's
  // device and inode in hex), which holds its socket and its lock.
  std::string server_directory;
  pid_t server_pid = -1;  // the holder of the lock
  std::string prefix;     // the prefix directory, checked against <dev>-<inode>
  // The wine loader of the same build as the wineserver (beside it), so that
  // a launcher's own wine serves its own prefix; else the first on $PATH.
  std::string wine;
  std::string server_program;  // the wineserver's own program
  bool operator==(const Session&) const = default;
};

// A running wineserver keeps its directory under ${TMPDIR:-/tmp}/.wine-<uid>/
// or, with newer wine, under one of ${TMPDIR:-/tmp}/wine-XXXXXX/, and holds a
// write lock on the file "lock" in it for as long as it runs. Every such
// directory that is this user's own and private, with its socket and a lock
// some live process holds, is a session when that process is a wineserver of
// the player's or root's that nobody else can write; the one of $WINEPREFIX
// comes first, the others in the order of their prefixes. A server whose
// prefix cannot be told, or that is no such wineserver, is left out, with the
// reason in *skipped.
std::vector<Session> running_sessions(std::vector<SessionTried>* skipped = nullptr);

// Whether the session's wineserver still runs: the same process holds the
// lock of the same directory.
bool still_running(const Session& session);

// Whether the wineserver is stopped (SIGSTOP, a debugger): a relay started
// in its session would wait for it for ever.
bool is_stopped(const Session& session);

// True when a session is running for the prefix; *why says what was missing
// otherwise.
bool session_running(const std::string& prefix, std::string* why);

// The first executable "wine" on $PATH, or empty.
std::optional<std::string> find_wine();

}  // namespace tessaloom::assist::wine

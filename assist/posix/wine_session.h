// Whether a wine session is already running for the prefix in use, found out
// without running any wine command: every wine command starts a wineserver,
// and makes a prefix where there is none.
#pragma once

#include <optional>
#include <string>

namespace tessaloom::assist::wine {

// $WINEPREFIX when set, else ~/.wine.
std::optional<std::string> prefix_in_use();

// A running wineserver keeps a private directory named server-<dev>-<inode>
// (the prefix directory's device and inode in hex) under ${TMPDIR:-/tmp}/
// .wine-<uid>/ or, with newer wine, under one of ${TMPDIR:-/tmp}/wine-XXXXXX/,
// and holds a write lock on the file "lock" in it for as long as it runs.
// True when such a directory, ours and private, has both its socket and a
// lock some live process holds; *why says what was missing otherwise.
bool session_running(const std::string& prefix, std::string* why);

// The first executable "wine" on $PATH, or empty.
std::optional<std::string> find_wine();

}  // namespace tessaloom::assist::wine

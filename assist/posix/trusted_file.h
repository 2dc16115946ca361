// A program the window runs as the player (the relay, the wine loader) or
// counts on (a wineserver): it must be one nobody but the player and root
// could have put there, and what is run is what was checked, opened once and
// kept open, so that a path turned elsewhere afterwards changes nothing.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "assist/refusal.h"

namespace tessaloom::assist::trusted {

// A descriptor closed with its last owner.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct Checked {
  // The file, opened read-only after the checks and found to be the very
  // file checked; null when it is not to be used.
  std::shared_ptr<const OpenFile> file;
  std::string path;                 // its path through the real directories
  std::optional<PlaceFault> fault;  // why not, when file is null
};

// The rule: a regular file, not a symlink, owned by root or `user` and
// writable by no one else; every directory above it (symlinks resolved)
// owned by root or `user`; its own directory writable by no one else; a
// directory further up writable by others only when it is sticky (as /tmp
// is), where nobody can move our entries away. With follow set, a symlink in
// the file's place is followed first (a loader reached through
// /etc/alternatives), and the file it leads to is judged.
Checked check(const std::string& path, uid_t user, bool follow = false);

// Whether the file at `path` passes the rule, without keeping it open: for a
// program someone else runs (the wineserver of a session).
std::optional<PlaceFault> fault_of(const std::string& path, uid_t user);

// A private copy of a checked file, made from its descriptor into a new
// directory only the player can enter (under $XDG_RUNTIME_DIR when that is
// private, else under ${TMPDIR:-/tmp}); both go with the last owner. For a
// file another program opens by its path (wine opens the relay by its path).
class PrivateCopy {
 public:
  // Empty path when the copy could not be made (*error: errno).
  PrivateCopy(const OpenFile& from, const std::string& name, int* error);
  ~PrivateCopy();
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  const std::string& path() const { return path_; }
  const std::string& directory() const { return directory_; }

 private:
  std::string directory_, path_;
};

// Starts the program open at `program` (not by any path) with its standard
// input and output on the given descriptors and its error output on
// /dev/null. The child's pid, or -1 with *error set (errno).
pid_t spawn(const OpenFile& program, char* const argv[], char* const envp[], int in, int out,
            int* error);

}  // namespace tessaloom::assist::trusted

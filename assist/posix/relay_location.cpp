#include "assist/posix/relay_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#ifndef TESSALOOM_RELAY_FROM_BINDIR
#define TESSALOOM_RELAY_FROM_BINDIR "../libexec/tessaloom"
#endif

namespace tessaloom::assist::relay {
namespace {

std::string parent_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

bool owned_by(const struct stat& info, uid_t user) {
  return info.st_uid == 0 || info.st_uid == user;
}

bool others_may_write(const struct stat& info) {
  return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::string owner_text(const struct stat& info) {
  return "belongs to user " + std::to_string(info.st_uid);
}

// Why the file at `path` is not to be run, or empty; *resolved gets its path
// through the real directories.
std::string why_not(const std::string& path, uid_t user, std::string* resolved) {
  if (path.empty() || path.front() != '/') return "it is not an absolute path";
  // The directories as they really are, resolved first and the file looked
  // at through them: a symlink on the way may lead anywhere, so each
  // directory is judged where it leads.
  char real[PATH_MAX] = {};
  if (realpath(parent_of(path).c_str(), real) == nullptr) return std::strerror(errno);
  std::string directory = real;
  *resolved = (directory == "/" ? "" : directory) + path.substr(path.rfind('/'));
  struct stat file {};
  if (lstat(resolved->c_str(), &file) != 0) return std::strerror(errno);
  if (S_ISLNK(file.st_mode)) return "it is a symbolic link";
  if (!S_ISREG(file.st_mode)) return "it is not a regular file";
  if (!owned_by(file, user)) return "it " + owner_text(file);
  if (others_may_write(file)) return "it is writable by others";
  for (bool own = true;; own = false) {
    struct stat info {};
    if (lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return directory + " is not a directory";
    }
    if (!owned_by(info, user)) return directory + " " + owner_text(info);
    // Others may add to a sticky directory but not move or replace what is
    // ours; the relay's own directory is not excused, since there anyone
    // could have put the relay first.
    if (others_may_write(info) && (own || (info.st_mode & S_ISVTX) == 0)) {
      return directory + " is writable by others";
    }
    if (directory == "/") return {};
    directory = parent_of(directory);
  }
}

}  // namespace

std::string relay_beside_program(const std::string& program) {
  if (program.empty() || program.front() != '/') return {};
  return parent_of(program) + "/" + TESSALOOM_RELAY_FROM_BINDIR + "/" + kRelayName;
}

std::optional<std::string> own_relay() {
  char self[PATH_MAX] = {};
  const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
  if (size <= 0) return std::nullopt;
  return relay_beside_program(std::string(self, static_cast<std::size_t>(size)));
}

Checked check(const std::string& path, uid_t user) {
  Checked checked;
  const std::string why = why_not(path, user, &checked.path);
  if (why.empty()) return checked;
  checked.path.clear();
  struct stat info {};
  const bool missing =
      !path.empty() && path.front() == '/' && lstat(path.c_str(), &info) != 0 && errno == ENOENT;
  checked.refusal = missing ? std::string(kRelayName) + " was not found at " + path
                            : std::string(kRelayName) + " at " + path + " is not run: " + why;
  return checked;
}

}  // namespace tessaloom::assist::relay

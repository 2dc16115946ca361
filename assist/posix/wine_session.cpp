#include "assist/posix/wine_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "assist/posix/local_socket.h"

namespace tessaloom::assist::wine {
namespace {

std::string temp_root() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// True when some process holds a write lock on the file: asked with F_GETLK,
// which takes no lock itself and disturbs nobody.
bool someone_holds_lock(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool locked = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  close(fd);
  return locked;
}

bool server_lives(const std::string& directory) {
  return local::is_private_directory(directory, nullptr) &&
         local::is_own_socket(directory + "/socket", nullptr) &&
         someone_holds_lock(directory + "/lock");
}

}  // namespace

std::optional<std::string> prefix_in_use() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix && prefix[0] != '\0') return std::string(prefix);
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return std::nullopt;
  return std::string(home) + "/.wine";
}

bool session_running(const std::string& prefix, std::string* why) {
  struct stat info {};
  if (stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    if (why) *why = "there is no wine prefix at " + prefix;
    return false;
  }
  char name[64];
  std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  const std::string root = temp_root();
  std::vector<std::string> candidates = {root + "/.wine-" + std::to_string(geteuid()) + "/" + name};
  if (DIR* listing = opendir(root.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      const std::string_view entry_name = entry->d_name;
      if (entry_name.size() == 11 && entry_name.substr(0, 5) == "wine-") {
        candidates.push_back(root + "/" + std::string(entry_name) + "/" + name);
      }
    }
    closedir(listing);
  }
  for (const std::string& candidate : candidates) {
    if (local::is_private_directory(candidate.substr(0, candidate.rfind('/')), nullptr) &&
        server_lives(candidate)) {
      return true;
    }
  }
  if (why) *why = "no wine session is running for " + prefix;
  return false;
}

std::optional<std::string> find_wine() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;
    const std::string candidate = std::string(dir) + "/wine";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace tessaloom::assist::wine

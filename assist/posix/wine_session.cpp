#include "assist/posix/wine_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "assist/posix/local_socket.h"
#include "assist/posix/trusted_file.h"

namespace tessaloom::assist::wine {
namespace {

struct DirId {
  unsigned long long dev = 0, ino = 0;
  bool operator==(const DirId&) const = default;
};

std::string temp_root() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

std::string server_name(const DirId& id) {
  char name[64];
  std::snprintf(name, sizeof name, "server-%llx-%llx", id.dev, id.ino);
  return name;
}

std::optional<DirId> directory_id(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return DirId{static_cast<unsigned long long>(info.st_dev),
               static_cast<unsigned long long>(info.st_ino)};
}

// The <dev>-<inode> of a name server-<dev>-<inode>, exactly as wine writes it.
std::optional<DirId> id_of_name(std::string_view name) {
  DirId id;
  const std::string text(name);
  if (std::sscanf(text.c_str(), "server-%llx-%llx", &id.dev, &id.ino) != 2) return std::nullopt;
  if (server_name(id) != text) return std::nullopt;
  return id;
}

// The directories a wineserver of this user may keep its own directory in;
// only the private ones, since anyone may make a directory in /tmp.
std::vector<std::string> server_parents() {
  const std::string root = temp_root();
  std::vector<std::string> parents = {root + "/.wine-" + std::to_string(geteuid())};
  if (DIR* listing = opendir(root.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      const std::string_view name = entry->d_name;
      if (name.size() == 11 && name.substr(0, 5) == "wine-") {
        parents.push_back(root + "/" + std::string(name));
      }
    }
    closedir(listing);
  }
  std::erase_if(parents, [](const std::string& parent) {
    return !local::is_private_directory(parent, nullptr);
  });
  std::sort(parents.begin(), parents.end());
  return parents;
}

// The process that holds the write lock of the server directory, asked with
// F_GETLK, which takes no lock itself and disturbs nobody; -1 for none.
pid_t lock_holder(const std::string& directory) {
  if (!local::is_private_directory(directory, nullptr) ||
      !local::is_own_socket(directory + "/socket", nullptr)) {
    return -1;
  }
  const std::string lock = directory + "/lock";
  const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool locked = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  close(fd);
  return locked && probe.l_pid > 0 ? probe.l_pid : -1;
}

std::string proc(pid_t pid, const std::string& rest) {
  return "/proc/" + std::to_string(pid) + "/" + rest;
}

std::optional<std::string> link_target(const std::string& link) {
  char target[PATH_MAX] = {};
  const ssize_t size = readlink(link.c_str(), target, sizeof target - 1);
  if (size <= 0) return std::nullopt;
  return std::string(target, static_cast<std::size_t>(size));
}

// The path, when it names the directory with that id right now.
std::optional<std::string> verified(const std::optional<std::string>& path, const DirId& id) {
  if (!path || path->empty() || path->front() != '/' || directory_id(*path) != id) {
    return std::nullopt;
  }
  return path;
}

// The prefix the wineserver serves: the directory it keeps open (wine holds
// its prefix open for as long as it runs), else the prefix its environment
// names; either only when it is the directory of the server's name.
std::optional<std::string> prefix_of(pid_t server, const DirId& id) {
  const std::string fds = proc(server, "fd");
  if (DIR* listing = opendir(fds.c_str())) {
    std::optional<std::string> found;
    while (const dirent* entry = readdir(listing)) {
      if (entry->d_name[0] == '.') continue;
      const std::string fd = fds + "/" + entry->d_name;
      if (directory_id(fd) != id) continue;
      found = verified(link_target(fd), id);
      if (found) break;
    }
    closedir(listing);
    if (found) return found;
  }
  std::ifstream environ_file(proc(server, "environ"), std::ios::binary);
  const std::string environ_text((std::istreambuf_iterator<char>(environ_file)),
                                 std::istreambuf_iterator<char>());
  std::optional<std::string> wineprefix, home;
  for (std::size_t at = 0; at < environ_text.size();) {
    const std::size_t end = std::min(environ_text.find('\0', at), environ_text.size());
    const std::string_view entry(environ_text.data() + at, end - at);
    if (entry.substr(0, 11) == "WINEPREFIX=") wineprefix = std::string(entry.substr(11));
    if (entry.substr(0, 5) == "HOME=") home = std::string(entry.substr(5)) + "/.wine";
    at = end + 1;
  }
  if (auto found = verified(wineprefix, id)) return found;
  return verified(home, id);
}

bool executable_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The loader beside the wineserver's own program. The relay is a 32-bit
// program: "wine" starts it in 32-bit and 64-bit prefixes alike (and hands a
// 64-bit program to wine64), while wine64 cannot start it in a 32-bit prefix;
// wine64 only where no "wine" is beside the server.
std::optional<std::string> wine_beside(pid_t server) {
  const std::optional<std::string> program = link_target(proc(server, "exe"));
  if (!program || program->front() != '/') return std::nullopt;
  const std::string directory = program->substr(0, program->rfind('/') + 1);
  for (const char* name : {"wine", "wine64"}) {
    if (executable_file(directory + name)) return directory + name;
  }
  return std::nullopt;
}

// Why the lock holder is not to be taken for a wineserver: its program must be
// one named so, of the player's or root's, that nobody else can write.
std::optional<PlaceFault> server_fault(const std::optional<std::string>& program) {
  if (!program || program->empty() || program->front() != '/') {
    return PlaceFault{program.value_or(""), program.value_or(""), Flaw::kUnreadable, 0};
  }
  const std::string name = program->substr(program->rfind('/') + 1);
  if (name.rfind("wineserver", 0) != 0) {
    return PlaceFault{*program, *program, Flaw::kNotWineserver, 0};
  }
  return trusted::fault_of(*program, geteuid());
}

}  // namespace

std::optional<std::string> prefix_in_use() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix && prefix[0] != '\0') return std::string(prefix);
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return std::nullopt;
  return std::string(home) + "/.wine";
}

std::vector<Session> running_sessions(std::vector<SessionTried>* skipped) {
  std::vector<Session> sessions;
  for (const std::string& parent : server_parents()) {
    DIR* listing = opendir(parent.c_str());
    if (!listing) continue;
    while (const dirent* entry = readdir(listing)) {
      const std::optional<DirId> id = id_of_name(entry->d_name);
      if (!id) continue;
      const std::string directory = parent + "/" + entry->d_name;
      const pid_t server = lock_holder(directory);
      if (server <= 0) continue;
      const std::optional<std::string> prefix = prefix_of(server, *id);
      if (!prefix) {
        if (skipped) skipped->push_back({"", SessionFault::kPrefixUnknown, std::nullopt});
        continue;
      }
      // Anyone's program may hold a lock in a directory of ours that it was
      // handed; only a wineserver nobody else could have changed is a
      // session, and only its wine is run.
      const std::optional<std::string> program = link_target(proc(server, "exe"));
      if (std::optional<PlaceFault> fault = server_fault(program)) {
        if (skipped) skipped->push_back({*prefix, SessionFault::kServerUntrusted, fault});
        continue;
      }
      const std::optional<std::string> wine = wine_beside(server);
      const std::optional<std::string> on_path = wine ? wine : find_wine();
      sessions.push_back({directory, server, *prefix, on_path.value_or(""), *program});
    }
    closedir(listing);
  }
  const char* wanted = std::getenv("WINEPREFIX");
  const std::optional<DirId> first =
      wanted && wanted[0] ? directory_id(wanted) : std::optional<DirId>();
  const auto is_first = [&](const Session& session) {
    return first && directory_id(session.prefix) == first;
  };
  std::sort(sessions.begin(), sessions.end(), [&](const Session& a, const Session& b) {
    if (is_first(a) != is_first(b)) return is_first(a);
    return a.prefix < b.prefix;
  });
  return sessions;
}

bool still_running(const Session& session) {
  return lock_holder(session.server_directory) == session.server_pid;
}

bool is_stopped(const Session& session) {
  std::ifstream stat_file(proc(session.server_pid, "stat"));
  std::string line;
  std::getline(stat_file, line);
  // The state follows the command name, which is in parentheses and may
  // itself hold any character.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return false;
  const char state = line[close + 2];
  return state == 'T' || state == 't';
}

bool session_running(const std::string& prefix, std::string* why) {
  const std::optional<DirId> id = directory_id(prefix);
  if (!id) {
    if (why) *why = "there is no wine prefix at " + prefix;
    return false;
  }
  for (const std::string& parent : server_parents()) {
    if (lock_holder(parent + "/" + server_name(*id)) > 0) return true;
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

// A stand-in for tessaloom_relay.exe, and for the wine programs around it,
// that needs no wine, for the relay transport's and the lookup's own tests.
// As the relay it speaks the relay's frames on its standard input and output,
// and appends the handle it was started with ("-" for none) to a file, so
// that a test sees every start:
//   fake_relay MODE RECORD [HANDLE]
//   answer  the lookup finds window 0x1234 (or the given one); each query's
//           reply is 100 + its wParam
//   hang    the lookup finds the window; no query is ever answered
//   silent  never answers even the lookup (and ends when its input closes)
//   fail    ends at once, before the lookup
// Copied as "wineserver", it is a session's server: it keeps the prefix open,
// holds the lock and says so with one byte on its standard output:
//   wineserver serve LOCK PREFIX
// Copied as "wine64" (or "wine"), it is a session's loader, started as the
// link starts wine: `wine64 RELAY [HANDLE]`. It appends
// "<$WINEPREFIX> <the relay file's first word> <RELAY> <HANDLE or ->" to
// $FAKE_RELAY_RECORD, then acts as the word in $WINEPREFIX/mode says (one of
// the relay's modes above, "nowindow": the lookup finds no window, or "swap":
// turns $FAKE_RELAY_SWAP="PATH:TARGET" into a symlink to TARGET, then finds
// no window).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "assist/framing.h"

namespace {

using namespace tessaloom::assist;

bool write_all(const unsigned char* bytes, std::size_t size) {
  for (std::size_t sent = 0; sent < size;) {
    const ssize_t n = write(STDOUT_FILENO, bytes + sent, size - sent);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool read_all(unsigned char* bytes, std::size_t size) {
  for (std::size_t got = 0; got < size;) {
    const ssize_t n = read(STDIN_FILENO, bytes + got, size - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::string first_word(const std::string& path) {
  std::ifstream in(path);
  std::string word;
  in >> word;
  return word.empty() ? "?" : word;
}

void append_line(const char* path, const std::string& line) {
  if (!path) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t ignored = write(fd, text.data(), text.size());
  close(fd);
}

int serve(const char* lock_path, const char* prefix) {
  if (open(prefix, O_RDONLY | O_DIRECTORY) < 0) return 1;
  const int fd = open(lock_path, O_RDWR | O_CREAT, 0600);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0 || write(STDOUT_FILENO, "l", 1) != 1) return 1;
  close(STDOUT_FILENO);
  for (;;) pause();
}

int relay(const std::string& mode, std::int32_t window) {
  if (mode == "fail") return 1;
  if (mode == "silent") {
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
  }
  const auto hello = local::encode_reply({0, mode == "nowindow" ? 0 : window, false});
  if (!write_all(hello.data(), hello.size())) return 1;
  unsigned char bytes[local::kRequestSize];
  while (read_all(bytes, sizeof bytes)) {
    if (mode == "hang") continue;
    const local::Request request = local::decode_request(bytes);
    const auto reply = local::encode_reply({request.sequence, 100 + request.wparam, false});
    if (!write_all(reply.data(), reply.size())) return 1;
  }
  return 0;
}

// Turns PATH into a symlink to TARGET, keeping what was there beside it.
void swap(const char* path_and_target) {
  if (!path_and_target) return;
  const std::string text = path_and_target;
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return;
  const std::string path = text.substr(0, colon);
  if (rename(path.c_str(), (path + ".kept").c_str()) != 0) return;
  [[maybe_unused]] const int ignored = symlink(text.substr(colon + 1).c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const char* slash = std::strrchr(argv[0], '/');
  const std::string name = slash ? slash + 1 : argv[0];
  if (name.rfind("wineserver", 0) == 0) {
    return argc == 4 && std::string(argv[1]) == "serve" ? serve(argv[2], argv[3]) : 2;
  }
  if (name == "wine64" || name == "wine") {
    if (argc < 2) return 2;
    const char* prefix = std::getenv("WINEPREFIX");
    const std::string where = prefix ? prefix : "-";
    append_line(std::getenv("FAKE_RELAY_RECORD"), where + " " + first_word(argv[1]) + " " +
                                                      argv[1] + " " + (argc > 2 ? argv[2] : "-"));
    std::string mode = first_word(where + "/mode");
    if (mode == "swap") {
      swap(std::getenv("FAKE_RELAY_SWAP"));
      mode = "nowindow";
    }
    return relay(mode,
                 static_cast<std::int32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 16) : 0x1234));
  }
  if (argc < 3) return 2;
  if (FILE* record = std::fopen(argv[2], "a")) {
    std::fprintf(record, "%s\n", argc > 3 ? argv[3] : "-");
    std::fclose(record);
  }
  return relay(argv[1],
               static_cast<std::int32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 16) : 0x1234));
}

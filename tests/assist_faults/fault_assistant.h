// An assistant that misbehaves on purpose, in a child process: it can hold
// back its first answer until the next query arrives (a reply after the
// bound) and can serve as another user. The stand-in covers honest answers,
// delays and hanging; these are the orders of events it cannot produce.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "assist/local_socket.h"

namespace tessaloom::assist {

class FaultAssistant {
 public:
  struct Options {
    bool hold_first_answer = false;  // answer query 1 only when query 2 arrives
    std::int32_t late_answer = 0;    // what the held answer says
    bool other_user = false;         // listen as uid 65534 (needs root)
  };

  // The answers to the six queries, by (message, wParam).
  using Answers = std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>;

  FaultAssistant(const std::string& path, Answers answers, Options options) {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    int ready[2];
    if (listener < 0 || pipe(ready) != 0 ||
        bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      // The peer's identity is fixed when it listens, so change it first.
      if (options.other_user && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
      if (listen(listener, 4) != 0) _exit(4);
      if (write(ready[1], "r", 1) != 1) _exit(5);
      Serve(listener, answers, options);
      _exit(0);
    }
    close(listener);
    close(ready[1]);
    char byte = 0;
    ready_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~FaultAssistant() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  FaultAssistant(const FaultAssistant&) = delete;
  FaultAssistant& operator=(const FaultAssistant&) = delete;

  bool ready() const { return ready_; }

 private:
  static bool ReadAll(int fd, unsigned char* out, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
      const ssize_t n = read(fd, out + got, size - got);
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return true;
  }
  static void Reply(int fd, std::int32_t value) {
    const auto bytes = local::EncodeReply(value);
    [[maybe_unused]] const auto ignored = local::SendNoSignal(fd, bytes.data(), bytes.size());
  }
  static void Serve(int listener, const Answers& answers, const Options& options) {
    for (;;) {
      const int client = accept(listener, nullptr, nullptr);
      if (client < 0) return;
      bool holding = options.hold_first_answer;
      int queries = 0;
      unsigned char bytes[local::kRequestSize];
      while (ReadAll(client, bytes, sizeof bytes)) {
        const local::Request request = local::DecodeRequest(bytes);
        const auto found = answers.find({request.message, request.wparam});
        const std::int32_t answer = found == answers.end() ? 0 : found->second;
        if (holding && ++queries == 1) continue;
        if (holding) {
          Reply(client, options.late_answer);
          holding = false;
        }
        Reply(client, answer);
      }
      close(client);
    }
  }

  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace tessaloom::assist

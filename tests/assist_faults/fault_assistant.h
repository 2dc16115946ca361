// An assistant that misbehaves on purpose, in a child process: on its first
// connection it breaks the framing in one chosen way (bytes nobody asked
// for, too many or too few, a reply for another query, a reply held past the
// deadline), and can serve as another user. Every later connection is served
// honestly, so a test sees whether the next press recovers. The stand-in
// covers honest answers, delays and hanging; these are the orders of events
// it cannot produce.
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

#include "assist/posix/local_socket.h"

namespace tessaloom::assist {

enum class Fault {
  kNone,
  kUnsolicitedBytes,  // four bytes on connecting, before any query
  kSurplusBytes,      // each reply followed by four more bytes in the same write
  kStrayThenGood,     // two stray bytes before the first reply, then good replies
  kCutShort,          // the first reply's first two bytes, then silence
  kEarlierReply,      // the second query answered with the first query's reply
  kHoldFirstAnswer,   // the first query answered only once the next one arrives
};

class FaultAssistant {
 public:
  struct Options {
    Fault fault = Fault::kNone;
    bool other_user = false;  // listen as uid 65534 (needs root)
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
      serve(listener, answers, options.fault);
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
  static void send_frame(int fd, const std::string& bytes) {
    [[maybe_unused]] const auto ignored = local::send_no_signal(fd, bytes.data(), bytes.size());
  }
  static std::string Frame(std::uint32_t sequence, std::int32_t value) {
    const auto bytes = local::encode_reply({sequence, value});
    return std::string(bytes.begin(), bytes.end());
  }

  static void ServeOne(int client, const Answers& answers, Fault fault) {
    if (fault == Fault::kUnsolicitedBytes) send_frame(client, "\x01\x02\x03\x04");
    std::string previous, held;
    unsigned char bytes[local::kRequestSize];
    for (int query = 1; ReadAll(client, bytes, sizeof bytes); ++query) {
      const local::Request request = local::decode_request(bytes);
      const auto found = answers.find({request.message, request.wparam});
      const std::string frame = Frame(request.sequence, found == answers.end() ? 0 : found->second);
      std::string out = frame;
      if (fault == Fault::kSurplusBytes) out += std::string(4, '\0');
      if (fault == Fault::kStrayThenGood && query == 1) out = frame.substr(0, 2) + frame;
      if (fault == Fault::kCutShort && query == 1) out = frame.substr(0, 2);
      if (fault == Fault::kCutShort && query > 1) out.clear();
      if (fault == Fault::kEarlierReply && query == 2) out = previous;
      if (fault == Fault::kHoldFirstAnswer && query == 1) {
        held = frame;
        out.clear();
      } else if (!held.empty()) {
        out = held + out;
        held.clear();
      }
      if (!out.empty()) send_frame(client, out);
      previous = frame;
    }
  }

  static void serve(int listener, const Answers& answers, Fault fault) {
    for (Fault now = fault;; now = Fault::kNone) {
      const int client = accept(listener, nullptr, nullptr);
      if (client < 0) return;
      ServeOne(client, answers, now);
      close(client);
    }
  }

  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace tessaloom::assist

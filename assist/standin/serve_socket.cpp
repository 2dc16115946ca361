// The stand-in's socket side: listens where the link looks, serves any
// number of clients with poll, and leaves on SIGTERM or SIGINT.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "assist/local_socket.h"
#include "assist/standin/answers.h"

namespace tessaloom::assist::standin {
namespace {

int stop_pipe[2] = {-1, -1};

extern "C" void OnStopSignal(int) {
  const char byte = 0;
  [[maybe_unused]] const auto ignored = write(stop_pipe[1], &byte, 1);
}

struct Client {
  int fd;
  std::string inbox;
};

int Fail(const std::string& what) {
  std::fprintf(stderr, "tessaloom_standin: %s\n", what.c_str());
  return 1;
}

// Answers every whole request in the client's inbox; false drops the client.
bool Answer(const Options& options, Client& client) {
  while (client.inbox.size() >= local::kRequestSize) {
    const local::Request request =
        local::DecodeRequest(reinterpret_cast<const unsigned char*>(client.inbox.data()));
    client.inbox.erase(0, local::kRequestSize);
    if (options.hang) continue;
    if (options.delay_ms > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.delay_ms));
    }
    const auto reply = local::EncodeReply(Answer(options, request.message, request.wparam));
    if (local::SendNoSignal(client.fd, reply.data(), reply.size()) !=
        static_cast<long>(reply.size())) {
      return false;
    }
  }
  return true;
}

}  // namespace

int Serve(const Options& options) {
  std::string error;
  const auto directory = local::PrivateDirectory(true, &error);
  if (!directory) return Fail(error);
  const std::string path = local::SocketPath(*directory);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return Fail(path + " is too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  // A socket left behind by an earlier run of ours may go; anything else stays.
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0) {
    if (!local::IsOwnSocket(path, &error)) return Fail(error);
    unlink(path.c_str());
  }

  if (pipe(stop_pipe) != 0) return Fail(std::string("pipe: ") + std::strerror(errno));
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const int listener = local::OpenStreamSocket();
  if (listener < 0) return Fail(std::string("socket: ") + std::strerror(errno));
  const mode_t old_mask = umask(077);
  const int bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  umask(old_mask);
  if (bound != 0 || listen(listener, 16) != 0) {
    return Fail(path + ": " + std::strerror(errno));
  }
  std::printf("ready %s\n", path.c_str());
  std::fflush(stdout);

  std::vector<Client> clients;
  for (;;) {
    std::vector<pollfd> watched{{stop_pipe[0], POLLIN, 0}, {listener, POLLIN, 0}};
    for (const Client& client : clients) watched.push_back({client.fd, POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[0].revents) break;
    if (watched[1].revents & POLLIN) {
      const int fd = accept(listener, nullptr, nullptr);
      if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
      if (fd >= 0 && local::PeerIsSameUser(fd)) {
        clients.push_back({fd, {}});
      } else if (fd >= 0) {
        close(fd);
      }
    }
    // Only the clients that were polled have an entry in watched: one just
    // accepted waits for the next round.
    for (std::size_t i = watched.size() - 2; i-- > 0;) {
      if (!watched[i + 2].revents) continue;
      char buffer[256];
      const long got = static_cast<long>(read(clients[i].fd, buffer, sizeof buffer));
      bool keep = got > 0 || (got < 0 && errno == EINTR);
      if (got > 0) {
        clients[i].inbox.append(buffer, static_cast<std::size_t>(got));
        keep = Answer(options, clients[i]);
      }
      if (!keep) {
        close(clients[i].fd);
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  for (const Client& client : clients) close(client.fd);
  close(listener);
  unlink(path.c_str());
  return 0;
}

}  // namespace tessaloom::assist::standin

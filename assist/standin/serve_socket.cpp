// The stand-in's socket side: listens where the link looks, serves a bounded
// number of clients with poll, and leaves on SIGTERM or SIGINT. It never
// takes the place of another live stand-in and, leaving, removes only its own
// socket.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "assist/posix/local_socket.h"
#include "assist/standin/answers.h"

namespace tessaloom::assist::standin {
namespace {

using Clock = std::chrono::steady_clock;

// Beyond this many clients the oldest is let go: a calculator that has gone
// quiet must not keep a new one from being answered.
constexpr std::size_t kMaxClients = 32;
// How long the listener rests when no descriptor is left to accept with.
constexpr std::chrono::milliseconds kAcceptBackOff{100};

int stop_pipe[2] = {-1, -1};

extern "C" void on_stop_signal(int) {
  const char byte = 0;
  [[maybe_unused]] const auto ignored = write(stop_pipe[1], &byte, 1);
}

struct Client {
  int fd;
  std::string inbox;
};

int fail(const std::string& what) {
  std::fprintf(stderr, "tessaloom_standin: %s\n", what.c_str());
  return 1;
}

// Answers every whole request in the client's inbox; false drops the client.
bool answer_all(const Options& options, Client& client) {
  while (client.inbox.size() >= local::kRequestSize) {
    const local::Request request =
        local::decode_request(reinterpret_cast<const unsigned char*>(client.inbox.data()));
    client.inbox.erase(0, local::kRequestSize);
    if (options.hang) continue;
    if (options.delay_ms > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.delay_ms));
    }
    const auto reply =
        local::encode_reply({request.sequence, answer(options, request.message, request.wparam)});
    if (local::send_no_signal(client.fd, reply.data(), reply.size()) !=
        static_cast<long>(reply.size())) {
      return false;
    }
  }
  return true;
}

// True when something accepts connections at the address: another stand-in,
// or any other live assistant, whose socket must not be taken away.
bool someone_listens(const sockaddr_un& address) {
  const int probe = local::open_stream_socket();
  if (probe < 0) return false;
  fcntl(probe, F_SETFL, fcntl(probe, F_GETFL) | O_NONBLOCK);
  const int result = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int error = errno;
  close(probe);
  // A full backlog (EAGAIN) is a live listener too; only a refusal is a
  // socket left behind.
  return result == 0 || error != ECONNREFUSED;
}

class Listener {
 public:
  ~Listener() {
    for (const Client& client : clients_) close(client.fd);
    if (fd_ >= 0) close(fd_);
    // Only while the path still names the socket this run made: a later
    // stand-in may have taken the place since.
    struct stat now {};
    if (bound_ && lstat(path_.c_str(), &now) == 0 && now.st_dev == mine_.st_dev &&
        now.st_ino == mine_.st_ino) {
      unlink(path_.c_str());
    }
    if (lock_ >= 0) close(lock_);
  }

  // Empty when listening, else what went wrong.
  std::string open(const std::string& path) {
    path_ = path;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return path + " is too long";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // Two stand-ins starting at once must not both decide the place is free.
    const std::string lock_path = path + ".lock";
    lock_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) return lock_path + ": " + std::strerror(errno);
    if (flock(lock_, LOCK_EX | LOCK_NB) != 0) return "another stand-in serves " + path;

    // A socket left behind by an earlier run of ours may go; a live one, or
    // anything that is not our socket, stays.
    struct stat existing {};
    std::string error;
    if (lstat(path.c_str(), &existing) == 0) {
      if (!local::is_own_socket(path, &error)) return error;
      if (someone_listens(address)) return "an assistant already serves " + path;
      unlink(path.c_str());
    }

    fd_ = local::open_stream_socket();
    if (fd_ < 0) return std::string("socket: ") + std::strerror(errno);
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    const mode_t old_mask = umask(077);
    const int bound = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    umask(old_mask);
    if (bound != 0) return path + ": " + std::strerror(errno);
    bound_ = lstat(path.c_str(), &mine_) == 0;
    if (listen(fd_, 16) != 0) return path + ": " + std::strerror(errno);
    return {};
  }

  int serve(const Options& options) {
    Clock::time_point resting_until{};
    for (;;) {
      const bool resting = Clock::now() < resting_until;
      std::vector<pollfd> watched{{stop_pipe[0], POLLIN, 0},
                                  {fd_, static_cast<short>(resting ? 0 : POLLIN), 0}};
      for (const Client& client : clients_) watched.push_back({client.fd, POLLIN, 0});
      const int timeout = resting ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                                         resting_until - Clock::now())
                                                         .count())
                                  : -1;
      if (poll(watched.data(), watched.size(), timeout) < 0) {
        if (errno == EINTR) continue;
        return fail(std::string("poll: ") + std::strerror(errno));
      }
      if (watched[0].revents) return 0;
      // Only the clients that were polled have an entry in watched: one
      // accepted below waits for the next round.
      for (std::size_t i = watched.size() - 2; i-- > 0;) {
        if (!watched[i + 2].revents) continue;
        char buffer[256];
        const long got = static_cast<long>(read(clients_[i].fd, buffer, sizeof buffer));
        bool keep = got > 0 || (got < 0 && (errno == EINTR || errno == EAGAIN));
        if (got > 0) {
          clients_[i].inbox.append(buffer, static_cast<std::size_t>(got));
          keep = answer_all(options, clients_[i]);
        }
        if (!keep) {
          close(clients_[i].fd);
          clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
      if (watched[1].revents & POLLIN) accept_one(&resting_until);
    }
  }

 private:
  void drop_oldest() {
    close(clients_.front().fd);
    clients_.pop_front();
  }

  void accept_one(Clock::time_point* resting_until) {
    const int fd = accept(fd_, nullptr, nullptr);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // The listener stays readable while nothing can be accepted: make
        // room by letting the oldest client go, or with none to let go, rest
        // the listener instead of spinning on it.
        if (clients_.empty()) {
          *resting_until = Clock::now() + kAcceptBackOff;
        } else {
          drop_oldest();
        }
      }
      return;
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (!local::peer_is_same_user(fd)) {
      close(fd);
      return;
    }
    if (clients_.size() >= kMaxClients) drop_oldest();
    clients_.push_back({fd, {}});
  }

  std::string path_;
  int lock_ = -1;
  int fd_ = -1;
  bool bound_ = false;
  struct stat mine_ {};
  std::deque<Client> clients_;
};

}  // namespace

int serve(const Options& options) {
  std::string error;
  const auto directory = local::private_directory(true, &error);
  if (!directory) return fail(error);

  if (pipe(stop_pipe) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
  fcntl(stop_pipe[0], F_SETFD, FD_CLOEXEC);
  fcntl(stop_pipe[1], F_SETFD, FD_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Listener listener;
  const std::string path = local::socket_path(*directory);
  error = listener.open(path);
  if (!error.empty()) return fail(error);
  std::printf("ready %s\n", path.c_str());
  std::fflush(stdout);
  return listener.serve(options);
}

}  // namespace tessaloom::assist::standin

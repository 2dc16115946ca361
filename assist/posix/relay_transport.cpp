#include "assist/posix/relay_transport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <thread>

#include "assist/framing.h"
#include "assist/posix/local_socket.h"

extern char** environ;

namespace tessaloom::assist {
namespace {

using Clock = std::chrono::steady_clock;

std::string_view name_of(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

// The window's environment with the setup's entries in place of its own.
std::vector<std::string> relay_environment(const std::vector<std::string>& replaced) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view name = name_of(*entry);
    const bool kept = std::none_of(replaced.begin(), replaced.end(),
                                   [&](const std::string& own) { return name_of(own) == name; });
    if (kept) entries.emplace_back(*entry);
  }
  entries.insert(entries.end(), replaced.begin(), replaced.end());
  return entries;
}

std::string hex(std::int32_t word) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(word));
  return text;
}

}  // namespace

RelayTransport::RelayTransport(Setup setup) : setup_(std::move(setup)) {
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

RelayTransport::~RelayTransport() {
  stop();
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
}

void RelayTransport::cancel() {
  cancelled_ = true;
  if (wake_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(wake_[1], &byte, 1);
  }
}

void RelayTransport::abandon() {
  abandoned_ = true;
  cancel();
}

void RelayTransport::stop() {
  channel_.reset();
  if (pid_ <= 0) return;
  const pid_t pid = pid_;
  pid_ = -1;
  if (abandoned_) {
    // Its socket is closed: a relay ends on that, one still starting once
    // it has started. Only one that has not ended by the start bound (its
    // wine hung) is killed.
    std::thread([pid] {
      for (const auto until = Clock::now() + kRelayStartBound; Clock::now() < until;) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }).detach();
    return;
  }
  kill(pid, SIGKILL);
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

bool RelayTransport::relay_ended() {
  if (pid_ <= 0 || waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
  pid_ = -1;
  channel_.reset();
  return true;
}

RelayTransport::Started RelayTransport::start(Deadline deadline) {
  stop();
  if (cancelled_) {
    fault_ = SessionFault::kCancelled;
    return Started::kNotStarted;
  }
  // A wine command for a session that has gone would start a new one.
  if (!session_running()) {
    fault_ = SessionFault::kEnded;
    return Started::kEnded;
  }
  // One socket for both ways, the relay's end its standard input and output:
  // a send to it never raises SIGPIPE, and a reply that comes at once costs
  // no poll (FramedChannel).
  int ends[2];
  if (!local::open_stream_pair(ends)) {
    fault_ = SessionFault::kRelayNotStarted;
    return Started::kNotStarted;
  }
  std::vector<std::string> args = setup_.command;
  if (window_ != 0) args.push_back(hex(window_));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = relay_environment(setup_.environment);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int spawned = 0;
  if (setup_.program) {
    // The very file checked, whatever its path leads to by now.
    pid_ = trusted::spawn(*setup_.program, argv.data(), envp.data(), ends[1], ends[1], &spawned);
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
  }
  close(ends[1]);
  channel_ =
      std::make_unique<FramedChannel>(ends[0], FramedChannel::Closed::kFault, &::poll, wake_[0]);
  if (spawned != 0 || pid_ <= 0) {
    pid_ = -1;
    fault_ = SessionFault::kRelayNotStarted;
    stop();
    return Started::kNotStarted;
  }
  local::Response hello;
  const FramedChannel::Io io = channel_->read_unasked(&hello, deadline);
  if (io == FramedChannel::Io::kDone && hello.sequence == 0) {
    if (window_ == 0) {
      if (hello.window_gone) {
        fault_ = SessionFault::kRelayNoAnswer;
        stop();
        return Started::kNoAnswer;
      }
      window_ = hello.reply;
      fault_ = SessionFault::kNoWindow;
      return window_ != 0 ? Started::kFound : Started::kNoWindow;
    }
    // A relay started again answers for the window it was given.
    if (hello.reply == window_) return hello.window_gone ? Started::kWindowGone : Started::kFound;
  }
  stop();
  if (cancelled_) {
    fault_ = SessionFault::kCancelled;
    return Started::kNotStarted;
  }
  // A relay that ended at once may have gone with its session; else it could
  // not start there (a prefix that cannot run it, a broken wine).
  if (io == FramedChannel::Io::kClosed) {
    if (!session_running()) {
      fault_ = SessionFault::kEnded;
      return Started::kEnded;
    }
    fault_ = SessionFault::kRelayNotStarted;
    return Started::kNotStarted;
  }
  fault_ = SessionFault::kRelayNoAnswer;
  return Started::kNoAnswer;
}

Refusal RelayTransport::refusal() const {
  Refusal refusal;
  if (window_ != 0) return refusal;
  refusal.wine = Refusal::Wine::kNotInSessions;
  refusal.sessions.push_back({setup_.prefix, fault_, std::nullopt});
  return refusal;
}

bool RelayTransport::find() {
  gone_ = ended_ = false;
  window_ = 0;
  const Started started = start(Clock::now() + kRelayStartBound);
  if (started == Started::kFound) return true;
  stop();
  window_ = 0;
  return false;
}

Reply RelayTransport::query(const Query& query, Deadline deadline) {
  if (ended_) return Reply::ended();
  if (gone_) return Reply::window_gone();
  // One start again, should the relay have ended before or under the query.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!channel_) {
      switch (start(deadline)) {
        case Started::kFound:
          break;
        case Started::kEnded:
          ended_ = true;
          return Reply::ended();
        case Started::kNoWindow:
        case Started::kWindowGone:
          gone_ = true;
          stop();
          return Reply::window_gone();
        case Started::kNotStarted:
          return cancelled_ ? Reply::no_answer() : Reply::not_started();
        case Started::kNoAnswer:
          return Reply::no_answer();
      }
    }
    const FramedChannel::Exchange exchange =
        channel_->ask(query, std::max(1, remaining_ms(deadline)), deadline);
    if (!exchange.broken) return exchange.reply;
    stop();
    if (!exchange.closed) return exchange.reply;
    if (!session_running()) {
      ended_ = true;
      return Reply::ended();
    }
    if (remaining_ms(deadline) == 0) break;
  }
  return Reply::no_answer();
}

}  // namespace tessaloom::assist

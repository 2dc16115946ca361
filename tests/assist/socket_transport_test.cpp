// The socket transport against a peer played by the test itself, so that the
// peer's every move (late, split or missing replies, who owns what) is exact.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "assist/posix/local_transport.h"
#include "refusal_print.h"
#include "runtime_dir.h"

namespace tessaloom::assist {
namespace {

constexpr uid_t kNobody = 65534;
constexpr Query kStrength{kAttributeMessage, 0, true};
constexpr Query kTactics{kSkillMessage, 27, false};

// Binds the assistant's socket at path; listen_now false leaves the listen()
// to the caller (to change who the peer is first).
int Bind(const std::string& path, bool listen_now = true) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
  if (listen_now && listen(fd, 4) != 0) return -1;
  return fd;
}

void WriteReply(int fd, std::uint32_t sequence, std::int32_t value) {
  const auto bytes = local::encode_reply({sequence, value});
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

local::Request ReadRequest(int fd) {
  unsigned char bytes[local::kRequestSize];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = read(fd, bytes + got, sizeof bytes - got);
    if (n <= 0) return {0, -1, -1, -1};
    got += static_cast<std::size_t>(n);
  }
  return local::decode_request(bytes);
}

Deadline In(std::chrono::milliseconds bound) {
  return std::chrono::steady_clock::now() + bound;
}

// The assistant's side, played on a thread of the test: the script gets the
// listener and the connection the transport's find() made.
class SocketTransport : public RuntimeDirTest {
 protected:
  void Connect(LocalTransport& transport) {
    listener_ = Bind(socket_path());
    ASSERT_GE(listener_, 0);
    ASSERT_TRUE(transport.find()) << transport.refusal();
    peer_ = accept(listener_, nullptr, nullptr);
    ASSERT_GE(peer_, 0);
  }
  void Play(std::function<void(int listener, int peer)> script) {
    peer_thread_ = std::thread([this, script] { script(listener_, peer_); });
  }
  void TearDown() override {
    if (peer_thread_.joinable()) peer_thread_.join();
    if (peer_ >= 0) close(peer_);
    if (listener_ >= 0) close(listener_);
    RuntimeDirTest::TearDown();
  }

  int listener_ = -1;
  int peer_ = -1;
  std::thread peer_thread_;
};

TEST_F(SocketTransport, SendsFramedRequestsAndReadsASplitReply) {
  LocalTransport transport;
  Connect(transport);
  std::vector<local::Request> seen;
  Play([&](int, int peer) {
    seen.push_back(ReadRequest(peer));
    // Half the reply now, half later: the transport must wait for the rest.
    const auto reply = local::encode_reply({seen.back().sequence, -15});
    ASSERT_EQ(write(peer, reply.data(), 3), 3);
    ASSERT_EQ(write(peer, reply.data() + 3, reply.size() - 3),
              static_cast<ssize_t>(reply.size() - 3));
    seen.push_back(ReadRequest(peer));
    WriteReply(peer, seen.back().sequence, 1200);
  });

  EXPECT_EQ(transport.query(kTactics, In(kPressBound)), Reply::answer(-15));
  EXPECT_EQ(transport.query(kStrength, In(kPressBound)), Reply::answer(1200));
  peer_thread_.join();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (local::Request{1, 1227, 27, 0}));
  EXPECT_EQ(seen[1], (local::Request{2, 1228, 0, 0}));
}

// The first wait for a reply blocks in the receive for a while and then
// polls: a reply that comes at once, or after that wait has run out, or
// together with bytes nobody asked for, is told the same way on either side
// of it.
TEST_F(SocketTransport, AReplyIsTakenTheSameWayBeforeAndAfterTheFirstWaitRunsOut) {
  struct Case {
    const char* name;
    std::chrono::milliseconds delay;  // before the peer answers
    bool surplus;                     // a byte more behind the reply
    Reply expected;
  };
  const std::vector<Case> cases = {
      {"at_once", std::chrono::milliseconds(0), false, Reply::answer(301)},
      {"after_the_first_wait", kQuickWait * 3, false, Reply::answer(302)},
      {"at_once_with_a_surplus", std::chrono::milliseconds(0), true, Reply::unreadable()},
      {"after_the_first_wait_with_a_surplus", kQuickWait * 3, true, Reply::unreadable()},
  };
  LocalTransport transport;
  Connect(transport);
  Play([&](int listener, int peer) {
    int fd = peer;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const local::Request request = ReadRequest(fd);
      std::this_thread::sleep_for(cases[i].delay);
      std::vector<unsigned char> bytes;
      const auto reply = local::encode_reply({request.sequence, 301 + static_cast<int>(i)});
      bytes.assign(reply.begin(), reply.end());
      if (cases[i].surplus) bytes.push_back(0);
      ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      // An unreadable reply drops the connection: the next query comes on a new one.
      if (cases[i].expected.kind == Reply::Kind::kUnreadable && i + 1 < cases.size()) {
        if (fd != peer) close(fd);
        fd = accept(listener, nullptr, nullptr);
        ASSERT_GE(fd, 0);
      }
    }
    if (fd != peer) close(fd);
  });

  for (const Case& c : cases) {
    EXPECT_EQ(transport.query(kStrength, In(kPressBound)), c.expected) << c.name;
  }
  // The script reads cases after its last reply is taken: it must end before they do.
  peer_thread_.join();
}

TEST_F(SocketTransport, AQueryPastItsDeadlineDropsTheConnectionAndTheNextOneConnectsAgain) {
  LocalTransport transport;
  Connect(transport);
  local::Request second;
  Play([&](int listener, int peer) {
    const local::Request first = ReadRequest(peer);
    // The transport gives up and hangs up; the late answer goes nowhere.
    char byte = 0;
    EXPECT_EQ(read(peer, &byte, 1), 0);
    const auto late = local::encode_reply({first.sequence, 111});
    EXPECT_LT(local::send_no_signal(peer, late.data(), late.size()), 0);
    const int again = accept(listener, nullptr, nullptr);
    ASSERT_GE(again, 0);
    second = ReadRequest(again);
    WriteReply(again, second.sequence, 222);
    close(again);
  });

  EXPECT_EQ(transport.query(kStrength, In(std::chrono::milliseconds(50))), Reply::no_answer());
  EXPECT_EQ(transport.query(kTactics, In(kPressBound)), Reply::answer(222));
  peer_thread_.join();
  // A new connection is a stream of its own: its sequence starts again.
  EXPECT_EQ(second, (local::Request{1, 1227, 27, 0}));
}

TEST_F(SocketTransport, AClosedPeerAnswersAsAWindowGoneFromThenOn) {
  LocalTransport transport;
  Connect(transport);
  close(peer_);
  peer_ = -1;
  close(listener_);
  listener_ = -1;

  EXPECT_EQ(transport.query(kStrength, In(kPressBound)), Reply::window_gone());
  EXPECT_EQ(transport.query(kTactics, In(kPressBound)), Reply::window_gone());
}

// A reply's status word is an answer (0) or the answering side's word that
// the assistant's window has gone (1); anything else is no frame of ours.
TEST_F(SocketTransport, AReplysStatusTellsAWindowGoneFromAnAnswer) {
  LocalTransport transport;
  Connect(transport);
  Play([&](int listener, int peer) {
    const local::Request first = ReadRequest(peer);
    auto frame = local::encode_reply({first.sequence, 75});
    frame[8] = 7;
    ASSERT_EQ(write(peer, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    const int again = accept(listener, nullptr, nullptr);
    ASSERT_GE(again, 0);
    const local::Request second = ReadRequest(again);
    frame = local::encode_reply({second.sequence, 0, true});
    ASSERT_EQ(write(again, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    char byte = 0;
    EXPECT_EQ(read(again, &byte, 1), 0) << "a window gone is not asked again";
    close(again);
  });

  EXPECT_EQ(transport.query(kStrength, In(kPressBound)), Reply::unreadable());
  EXPECT_EQ(transport.query(kStrength, In(kPressBound)), Reply::window_gone());
  EXPECT_EQ(transport.query(kTactics, In(kPressBound)), Reply::window_gone());
}

TEST_F(SocketTransport, NothingListeningIsNotFound) {
  LocalTransport transport;
  EXPECT_FALSE(transport.find());
  // Nothing there is no local assistant, not a place found wrong.
  EXPECT_EQ(transport.refusal(), Refusal{}) << transport.refusal();
  // A socket file with no listener behind it, as a crashed assistant leaves.
  const int fd = Bind(socket_path(), false);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_FALSE(transport.find());
  EXPECT_EQ(transport.refusal(), Refusal{}) << transport.refusal();
}

TEST_F(SocketTransport, APeerThatNeverAcceptsDoesNotHoldTheLookup) {
  listener_ = Bind(socket_path());
  ASSERT_GE(listener_, 0);
  // Nobody accepts: once the backlog is full a further lookup must give up
  // rather than wait for room.
  std::vector<std::unique_ptr<LocalTransport>> queued;
  bool refused = false;
  for (int i = 0; i < 64 && !refused; ++i) {
    queued.push_back(std::make_unique<LocalTransport>());
    refused = !queued.back()->find();
  }
  EXPECT_TRUE(refused);
}

using PollResult = std::pair<int, int>;  // what poll returns, and errno

// A poll that answers from a script, through the transport's seam: each
// entry is one call's result; past the end every call gives the fallback.
struct PollScript {
  std::vector<PollResult> results;
  PollResult fallback;
  std::size_t calls = 0;
};
PollScript* g_poll_script = nullptr;

int ScriptedPoll(pollfd* fds, nfds_t count, int) {
  PollScript& script = *g_poll_script;
  const std::size_t call = script.calls++;
  const auto [result, error] =
      call < script.results.size() ? script.results[call] : script.fallback;
  if (result > 0) {
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = fds[i].events;
  }
  errno = error;
  return result;
}

struct PollCase {
  const char* name;
  std::vector<PollResult> results;
  PollResult fallback;
  // The assistant never answers, and the deadline is far away unless the
  // case needs to see it pass: only the poll results decide how this ends.
  std::chrono::milliseconds bound;
  std::size_t calls;  // 0: any number (a poll that keeps saying "ready")
};

void PrintTo(const PollCase& c, std::ostream* out) {
  *out << c.name;
}

class PollFailure : public SocketTransport, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollFailure, EndsTheQueryAsNoAnswerByItsDeadline) {
  const PollCase& c = GetParam();
  PollScript script{c.results, c.fallback, 0};
  g_poll_script = &script;
  LocalTransport transport(&ScriptedPoll);
  Connect(transport);

  EXPECT_EQ(transport.query(kStrength, In(c.bound)), Reply::no_answer());
  if (c.calls > 0) {
    EXPECT_EQ(script.calls, c.calls);
  }
  // The request went out before the wait.
  EXPECT_EQ(ReadRequest(peer_).message, 1228);
  g_poll_script = nullptr;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PollFailure, ::testing::Values(
    PollCase{"out_of_memory", {}, {-1, ENOMEM}, std::chrono::hours(1), 1},
    PollCase{"bad_descriptor", {}, {-1, EBADF}, std::chrono::hours(1), 1},
    PollCase{"a_signal_then_out_of_memory", {{-1, EINTR}}, {-1, ENOMEM}, std::chrono::hours(1), 2},
    PollCase{"ready_for_ever_but_nothing_to_read", {}, {1, 0}, std::chrono::milliseconds(50), 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct RefusalCase {
  const char* name;
  bool needs_root;
  Flaw flaw;  // what the refusal must find wrong with the socket's place
  // Turns a private directory with a listening socket into the untrusted
  // arrangement; returns the pid of a peer process to reap, or 0.
  std::function<pid_t(const std::string& dir, const std::string& socket)> arrange;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class SocketRefusal : public RuntimeDirTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SocketRefusal, IsNotFound) {
  const RefusalCase& c = GetParam();
  if (c.needs_root && geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const pid_t peer = c.arrange(dir_, socket_path());
  ASSERT_GE(peer, 0);

  LocalTransport transport;
  EXPECT_FALSE(transport.find());
  ASSERT_TRUE(transport.refusal().socket) << transport.refusal();
  EXPECT_EQ(transport.refusal().socket->flaw, c.flaw) << transport.refusal();

  if (peer > 0) {
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
  }
}

pid_t Listening(const std::string& socket) {
  return Bind(socket) >= 0 ? 0 : -1;
}

// Without XDG_RUNTIME_DIR the place is under the home directory: here the
// test's own directory. Returns the fallback directory, made as the stand-in
// makes it, or empty.
std::string AtHome(const std::string& dir) {
  unsetenv("XDG_RUNTIME_DIR");
  setenv("HOME", dir.c_str(), 1);
  std::string error;
  const auto place = local::private_directory(true, &error);
  return place && place->rfind(dir + "/", 0) == 0 ? *place : std::string();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SocketRefusal, ::testing::Values(
    RefusalCase{"directory_readable_by_others", false, Flaw::kOpenToOthers,
        [](const std::string& dir, const std::string& socket) {
          return chmod(dir.c_str(), 0755) == 0 ? Listening(socket) : -1;
        }},
    RefusalCase{"directory_open_to_the_group", false, Flaw::kOpenToOthers,
        [](const std::string& dir, const std::string& socket) {
          return chmod(dir.c_str(), 0710) == 0 ? Listening(socket) : -1;
        }},
    RefusalCase{"directory_is_a_symlink", false, Flaw::kSymlink,
        [](const std::string& dir, const std::string&) {
          const std::string real = dir + "/real";
          if (mkdir(real.c_str(), 0700) != 0 || Listening(local::socket_path(real)) != 0) return -1;
          const std::string link = dir + "/link";
          if (symlink(real.c_str(), link.c_str()) != 0) return -1;
          setenv("XDG_RUNTIME_DIR", link.c_str(), 1);
          return 0;
        }},
    RefusalCase{"socket_is_a_symlink", false, Flaw::kNotSocket,
        [](const std::string& dir, const std::string& socket) {
          const std::string real = dir + "/real";
          if (Listening(real) != 0) return -1;
          return symlink(real.c_str(), socket.c_str()) == 0 ? 0 : -1;
        }},
    RefusalCase{"socket_is_a_plain_file", false, Flaw::kNotSocket,
        [](const std::string&, const std::string& socket) {
          const int fd = open(socket.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
          return fd >= 0 && close(fd) == 0 ? 0 : -1;
        }},
    RefusalCase{"directory_owned_by_another_user", true, Flaw::kOtherOwner,
        [](const std::string& dir, const std::string& socket) {
          return Listening(socket) == 0 && chown(dir.c_str(), kNobody, kNobody) == 0 ? 0 : -1;
        }},
    RefusalCase{"socket_owned_by_another_user", true, Flaw::kOtherOwner,
        [](const std::string&, const std::string& socket) {
          return Listening(socket) == 0 && chown(socket.c_str(), kNobody, kNobody) == 0 ? 0 : -1;
        }},
    RefusalCase{"fallback_at_home_is_a_symlink", false, Flaw::kSymlink,
        [](const std::string& dir, const std::string&) {
          const std::string fallback = AtHome(dir);
          const std::string real = dir + "/real";
          if (fallback.empty() || rmdir(fallback.c_str()) != 0 || mkdir(real.c_str(), 0700) != 0 ||
              Listening(local::socket_path(real)) != 0) {
            return -1;
          }
          return symlink(real.c_str(), fallback.c_str()) == 0 ? 0 : -1;
        }},
    RefusalCase{"fallback_at_home_open_to_others", false, Flaw::kOpenToOthers,
        [](const std::string& dir, const std::string&) {
          const std::string fallback = AtHome(dir);
          if (fallback.empty() || Listening(local::socket_path(fallback)) != 0) return -1;
          return chmod(fallback.c_str(), 0755) == 0 ? 0 : -1;
        }},
    RefusalCase{"fallback_at_home_made_by_another_user", true, Flaw::kOtherOwner,
        [](const std::string& dir, const std::string&) {
          const std::string fallback = AtHome(dir);
          if (fallback.empty() || Listening(local::socket_path(fallback)) != 0) return -1;
          return chown(fallback.c_str(), kNobody, kNobody) == 0 ? 0 : -1;
        }},
    RefusalCase{"served_by_another_user", true, Flaw::kServedByOther,
        // The socket file is ours, but the process listening on it is not:
        // only the peer check can tell.
        [](const std::string&, const std::string& socket) -> pid_t {
          const int fd = Bind(socket, false);
          if (fd < 0) return -1;
          int ready[2];
          if (pipe(ready) != 0) return -1;
          const pid_t child = fork();
          if (child == 0) {
            char byte = 0;
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0 || listen(fd, 4) != 0) _exit(1);
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            pause();
            _exit(0);
          }
          close(fd);
          close(ready[1]);
          char byte = 0;
          const bool listening = read(ready[0], &byte, 1) == 1;
          close(ready[0]);
          if (!listening) {
            waitpid(child, nullptr, 0);
            return -1;
          }
          return child;
        }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace tessaloom::assist

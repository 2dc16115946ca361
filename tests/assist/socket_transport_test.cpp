// The socket transport against a peer played by the test itself, so that the
// peer's every move (late, split or missing replies, who owns what) is exact.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "assist/local_transport.h"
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

void WriteReply(int fd, std::int32_t value) {
  const auto bytes = local::EncodeReply(value);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), 4);
}

local::Request ReadRequest(int fd) {
  unsigned char bytes[local::kRequestSize];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = read(fd, bytes + got, sizeof bytes - got);
    if (n <= 0) return {-1, -1, -1};
    got += static_cast<std::size_t>(n);
  }
  return local::DecodeRequest(bytes);
}

class SocketTransport : public RuntimeDirTest {
 protected:
  // Listens, lets the transport connect, and takes the connection.
  void Connect(LocalTransport& transport) {
    listener_ = Bind(socket_path());
    ASSERT_GE(listener_, 0);
    ASSERT_TRUE(transport.find()) << transport.refusal();
    peer_ = accept(listener_, nullptr, nullptr);
    ASSERT_GE(peer_, 0);
  }
  void TearDown() override {
    if (peer_ >= 0) close(peer_);
    if (listener_ >= 0) close(listener_);
    RuntimeDirTest::TearDown();
  }

  int listener_ = -1;
  int peer_ = -1;
};

TEST_F(SocketTransport, SendsOneFixedRequestAndReadsASplitReply) {
  LocalTransport transport;
  Connect(transport);
  const auto reply = local::EncodeReply(-15);
  // Half the reply now, half later: the transport must wait for the rest.
  ASSERT_EQ(write(peer_, reply.data(), 2), 2);
  ASSERT_EQ(write(peer_, reply.data() + 2, 2), 2);

  EXPECT_EQ(transport.query(kTactics), -15);
  EXPECT_EQ(ReadRequest(peer_), (local::Request{1227, 27, 0}));
}

TEST_F(SocketTransport, ALateReplyIsDroppedNotGivenToTheNextQuery) {
  LocalTransport transport(std::chrono::milliseconds(50));
  Connect(transport);

  EXPECT_EQ(transport.query(kStrength), std::nullopt);
  WriteReply(peer_, 111);  // the answer to the query that gave up
  WriteReply(peer_, 222);
  EXPECT_EQ(transport.query(kTactics), 222);
  EXPECT_EQ(ReadRequest(peer_), (local::Request{1228, 0, 0}));
  EXPECT_EQ(ReadRequest(peer_), (local::Request{1227, 27, 0}));
}

TEST_F(SocketTransport, AClosedPeerAnswersZeroFromThenOn) {
  LocalTransport transport;
  Connect(transport);
  close(peer_);
  peer_ = -1;
  close(listener_);
  listener_ = -1;

  EXPECT_EQ(transport.query(kStrength), 0);
  EXPECT_EQ(transport.query(kTactics), 0);
}

TEST_F(SocketTransport, NothingListeningIsNotFound) {
  LocalTransport transport;
  EXPECT_FALSE(transport.find());
  // A socket file with no listener behind it, as a crashed assistant leaves.
  const int fd = Bind(socket_path(), false);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_FALSE(transport.find());
}

TEST_F(SocketTransport, APeerThatNeverAcceptsDoesNotHoldTheLookup) {
  listener_ = Bind(socket_path());
  ASSERT_GE(listener_, 0);
  // Nobody accepts: once the backlog is full a further lookup must give up
  // rather than wait for room.
  std::vector<std::unique_ptr<LocalTransport>> queued;
  bool refused = false;
  for (int i = 0; i < 64 && !refused; ++i) {
    queued.push_back(std::make_unique<LocalTransport>(std::chrono::milliseconds(50)));
    refused = !queued.back()->find();
  }
  EXPECT_TRUE(refused);
}

struct RefusalCase {
  const char* name;
  bool needs_root;
  const char* reason;  // what the refusal must name
  // Turns a private directory with a listening socket into the untrusted
  // arrangement; returns the pid of a peer process to reap, or 0.
  std::function<pid_t(const std::string& dir, const std::string& socket)> arrange;
};

class SocketRefusal : public RuntimeDirTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SocketRefusal, IsNotFound) {
  const RefusalCase& c = GetParam();
  if (c.needs_root && geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const pid_t peer = c.arrange(dir_, socket_path());
  ASSERT_GE(peer, 0);

  LocalTransport transport;
  EXPECT_FALSE(transport.find());
  EXPECT_NE(transport.refusal().find(c.reason), std::string::npos) << transport.refusal();

  if (peer > 0) {
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
  }
}

pid_t Listening(const std::string& socket) {
  return Bind(socket) >= 0 ? 0 : -1;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SocketRefusal, ::testing::Values(
    RefusalCase{"directory_readable_by_others", false, "open to other users",
        [](const std::string& dir, const std::string& socket) {
          return chmod(dir.c_str(), 0755) == 0 ? Listening(socket) : -1;
        }},
    RefusalCase{"directory_open_to_the_group", false, "open to other users",
        [](const std::string& dir, const std::string& socket) {
          return chmod(dir.c_str(), 0710) == 0 ? Listening(socket) : -1;
        }},
    RefusalCase{"directory_is_a_symlink", false, "symbolic link",
        [](const std::string& dir, const std::string&) {
          const std::string real = dir + "/real";
          if (mkdir(real.c_str(), 0700) != 0 || Listening(local::SocketPath(real)) != 0) return -1;
          const std::string link = dir + "/link";
          if (symlink(real.c_str(), link.c_str()) != 0) return -1;
          setenv("XDG_RUNTIME_DIR", link.c_str(), 1);
          return 0;
        }},
    RefusalCase{"socket_is_a_symlink", false, "not a socket",
        [](const std::string& dir, const std::string& socket) {
          const std::string real = dir + "/real";
          if (Listening(real) != 0) return -1;
          return symlink(real.c_str(), socket.c_str()) == 0 ? 0 : -1;
        }},
    RefusalCase{"socket_is_a_plain_file", false, "not a socket",
        [](const std::string&, const std::string& socket) {
          const int fd = open(socket.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
          return fd >= 0 && close(fd) == 0 ? 0 : -1;
        }},
    RefusalCase{"directory_owned_by_another_user", true, "belongs to another user",
        [](const std::string& dir, const std::string& socket) {
          return Listening(socket) == 0 && chown(dir.c_str(), kNobody, kNobody) == 0 ? 0 : -1;
        }},
    RefusalCase{"socket_owned_by_another_user", true, "belongs to another user",
        [](const std::string&, const std::string& socket) {
          return Listening(socket) == 0 && chown(socket.c_str(), kNobody, kNobody) == 0 ? 0 : -1;
        }},
    RefusalCase{"served_by_another_user", true, "served by another user",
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

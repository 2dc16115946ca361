// Telling a running wine session from the traces an ended one leaves, without
// running wine: the server directories are laid out here by the test, with a
// child process holding the lock as a live wineserver does.
#include "assist/posix/wine_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_session.h"

namespace tessaloom::assist {
namespace {

using test::LockHolder;

struct Layout {
  std::string tmp, prefix;
  std::string server_name() const { return test::ServerName(prefix); }
};

// A server directory under parent (made 0700), with its socket and lock
// file; returns the directory.
std::string ServerDir(const std::string& parent, const Layout& layout, bool socket = true) {
  return test::ServerDir(parent, layout.prefix, socket);
}

struct SessionCase {
  const char* name;
  bool running;
  // Lays the traces out; returns what must stay alive during the check.
  std::function<std::shared_ptr<void>(const Layout&)> arrange;
};

void PrintTo(const SessionCase& c, std::ostream* out) {
  *out << c.name;
}

class WineSession : public ::testing::TestWithParam<SessionCase> {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path() / "tessaloom-wine-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    layout_ = {root_ + "/tmp", root_ + "/prefix"};
    ASSERT_EQ(mkdir(layout_.tmp.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(layout_.prefix.c_str(), 0755), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string root_;
  Layout layout_;
};

TEST_P(WineSession, IsToldFromItsTraces) {
  const std::shared_ptr<void> keep = GetParam().arrange(layout_);
  ASSERT_TRUE(keep);
  setenv("TMPDIR", layout_.tmp.c_str(), 1);
  std::string why;
  EXPECT_EQ(wine::session_running(layout_.prefix, &why), GetParam().running) << why;
  if (!GetParam().running) {
    EXPECT_NE(why.find(layout_.prefix), std::string::npos) << why;
  }
  unsetenv("TMPDIR");
}

std::shared_ptr<void> Held(const std::string& dir) {
  auto holder = std::make_shared<LockHolder>(dir + "/lock");
  return holder->held() ? holder : nullptr;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WineSession, ::testing::Values(
    SessionCase{"running_under_a_wine_xxxxxx_directory", true, [](const Layout& l) {
      return Held(ServerDir(l.tmp + "/wine-Ab3dE9", l));
    }},
    SessionCase{"running_under_the_older_dot_wine_uid_directory", true, [](const Layout& l) {
      return Held(ServerDir(l.tmp + "/.wine-" + std::to_string(geteuid()), l));
    }},
    SessionCase{"left_behind_by_an_ended_session", false, [](const Layout& l) {
      ServerDir(l.tmp + "/wine-Ab3dE9", l, false);
      return std::make_shared<int>(0);
    }},
    SessionCase{"socket_left_but_no_lock_held", false, [](const Layout& l) {
      ServerDir(l.tmp + "/wine-Ab3dE9", l);
      return std::make_shared<int>(0);
    }},
    SessionCase{"lock_held_but_no_socket", false, [](const Layout& l) {
      return Held(ServerDir(l.tmp + "/wine-Ab3dE9", l, false));
    }},
    SessionCase{"running_for_another_prefix", false, [](const Layout& l) {
      const Layout other{l.tmp, l.prefix + "-other"};
      if (mkdir(other.prefix.c_str(), 0755) != 0) return std::shared_ptr<void>();
      return Held(ServerDir(l.tmp + "/wine-Ab3dE9", other));
    }},
    SessionCase{"server_directory_open_to_others", false, [](const Layout& l) {
      const std::string dir = ServerDir(l.tmp + "/wine-Ab3dE9", l);
      return chmod(dir.c_str(), 0755) == 0 ? Held(dir) : nullptr;
    }},
    SessionCase{"no_prefix_at_all", false, [](const Layout& l) {
      std::filesystem::remove(l.prefix);
      return std::make_shared<int>(0);
    }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Every session of the user, wherever its prefix is, told from the directory
// its wineserver keeps open and checked against the server's name.
class WineSessions : public WineSession {
 protected:
  void SetUp() override {
    WineSession::SetUp();
    setenv("TMPDIR", layout_.tmp.c_str(), 1);
    if (const char* prefix = getenv("WINEPREFIX")) kept_prefix_ = prefix;
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    if (kept_prefix_) {
      setenv("WINEPREFIX", kept_prefix_->c_str(), 1);
    } else {
      unsetenv("WINEPREFIX");
    }
    WineSession::TearDown();
  }
  // A running session for a new prefix under the root, its server directory
  // in parent, served by the wineserver `server` (by default one of the
  // player's own, in a directory only the player may write).
  std::unique_ptr<LockHolder> Serve(const std::string& name, const std::string& parent,
                                    std::string server = "") {
    const Layout layout{layout_.tmp, root_ + "/" + name};
    if (mkdir(layout.prefix.c_str(), 0755) != 0) return nullptr;
    if (server.empty()) server = Wineserver(root_ + "/bin");
    auto holder =
        std::make_unique<LockHolder>(ServerDir(parent, layout) + "/lock", layout.prefix, server);
    return holder->held() ? std::move(holder) : nullptr;
  }
  // A wineserver program (fake_relay under that name) in dir.
  static std::string Wineserver(const std::string& dir) {
    return test::FakeProgram(dir, "wineserver");
  }
  std::optional<std::string> kept_prefix_;
};

TEST_F(WineSessions, AreEveryRunningServerWithItsPrefixWineprefixFirst) {
  auto games = Serve("games-prefix", layout_.tmp + "/wine-Ab3dE9");
  auto other = Serve("other-prefix", layout_.tmp + "/wine-Zz9yX8");
  auto older = Serve("an-older-prefix", layout_.tmp + "/.wine-" + std::to_string(geteuid()));
  ASSERT_TRUE(games && other && older);
  // An ended session beside them leaves its traces but no lock.
  const Layout ended{layout_.tmp, root_ + "/ended-prefix"};
  ASSERT_EQ(mkdir(ended.prefix.c_str(), 0755), 0);
  ServerDir(layout_.tmp + "/wine-Ab3dE9", ended);

  setenv("WINEPREFIX", (root_ + "/other-prefix").c_str(), 1);
  std::vector<SessionTried> skipped;
  const std::vector<wine::Session> sessions = wine::running_sessions(&skipped);
  std::vector<std::string> prefixes;
  for (const wine::Session& session : sessions) prefixes.push_back(session.prefix);
  EXPECT_EQ(prefixes, (std::vector<std::string>{root_ + "/other-prefix", root_ + "/an-older-prefix",
                                                root_ + "/games-prefix"}));
  EXPECT_TRUE(skipped.empty());
  ASSERT_EQ(sessions.size(), 3u);
  EXPECT_EQ(sessions[0].server_pid, other->pid());
  EXPECT_TRUE(wine::still_running(sessions[0]));
  EXPECT_FALSE(wine::is_stopped(sessions[0]));

  other.reset();  // that wineserver ends
  EXPECT_FALSE(wine::still_running(sessions[0]));
  EXPECT_TRUE(wine::still_running(sessions[1]));
}

TEST_F(WineSessions, AServerWhosePrefixIsNotItsNameIsLeftOutWithTheReason) {
  // The server's name says one prefix; it keeps another open, and nothing in
  // its environment names the first.
  const Layout named{layout_.tmp, root_ + "/named-prefix"};
  ASSERT_EQ(mkdir(named.prefix.c_str(), 0755), 0);
  const std::string dir = ServerDir(layout_.tmp + "/wine-Ab3dE9", named);
  LockHolder holder(dir + "/lock", layout_.prefix, Wineserver(root_ + "/bin"));
  ASSERT_TRUE(holder.held());
  std::vector<SessionTried> skipped;
  EXPECT_TRUE(wine::running_sessions(&skipped).empty());
  EXPECT_EQ(skipped, (std::vector<SessionTried>{{"", SessionFault::kPrefixUnknown, {}}}));
}

// Any program of the player's may hold a lock it was handed in a server
// directory; only a wineserver nobody else could have changed makes a
// session, and the wine beside it is then never run.
TEST_F(WineSessions, OnlyATrustedWineserverHoldingTheLockIsASession) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& root)>
        server;  // the holder's program, "" for the test's
    std::function<std::string(const std::string& root)> at;  // what is at fault
    Flaw flaw;
  };
  const Case cases[] = {
      {"a program that is no wineserver", [](const std::string&) { return std::string(); },
       [](const std::string&) { return std::filesystem::canonical("/proc/self/exe").string(); },
       Flaw::kNotWineserver},
      {"a wineserver writable by others",
       [](const std::string& root) {
         const std::string program = Wineserver(root + "/open-server");
         chmod(program.c_str(), 0777);
         return program;
       },
       [](const std::string& root) { return root + "/open-server/wineserver"; },
       Flaw::kWritableByOthers},
      {"a wineserver in a directory writable by others",
       [](const std::string& root) {
         const std::string program = Wineserver(root + "/open-dir");
         chmod((root + "/open-dir").c_str(), 0777);
         return program;
       },
       [](const std::string& root) { return root + "/open-dir"; }, Flaw::kWritableByOthers},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string prefix = "prefix-" + std::to_string(made++);
    const Layout layout{layout_.tmp, root_ + "/" + prefix};
    ASSERT_EQ(mkdir(layout.prefix.c_str(), 0755), 0);
    LockHolder holder(ServerDir(layout_.tmp + "/wine-Ab3dE9", layout) + "/lock", layout.prefix,
                      c.server(root_));
    ASSERT_TRUE(holder.held());
    std::vector<SessionTried> skipped;
    EXPECT_TRUE(wine::running_sessions(&skipped).empty());
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].prefix, layout.prefix);
    EXPECT_EQ(skipped[0].fault, SessionFault::kServerUntrusted);
    ASSERT_TRUE(skipped[0].place);
    EXPECT_EQ(skipped[0].place->at, c.at(root_));
    EXPECT_EQ(skipped[0].place->flaw, c.flaw);
  }
}

TEST_F(WineSessions, AStoppedServerIsToldApart) {
  auto games = Serve("games-prefix", layout_.tmp + "/wine-Ab3dE9");
  ASSERT_TRUE(games);
  const std::vector<wine::Session> sessions = wine::running_sessions();
  ASSERT_EQ(sessions.size(), 1u);
  ASSERT_EQ(kill(games->pid(), SIGSTOP), 0);
  // The stop takes effect asynchronously (a liveness guard, not a measurement).
  bool stopped = false;
  for (int tries = 0; tries < 500 && !stopped; ++tries) {
    stopped = wine::is_stopped(sessions[0]);
    if (!stopped) usleep(10000);
  }
  EXPECT_TRUE(stopped);
  kill(games->pid(), SIGCONT);
  EXPECT_TRUE(wine::still_running(sessions[0]));
}

TEST(WinePrefix, IsWineprefixElseDotWineAtHome) {
  const char* saved_prefix = getenv("WINEPREFIX");
  const std::string kept = saved_prefix ? saved_prefix : "";
  setenv("WINEPREFIX", "/somewhere/prefix", 1);
  EXPECT_EQ(wine::prefix_in_use(), "/somewhere/prefix");
  unsetenv("WINEPREFIX");
  const char* home = getenv("HOME");
  if (home && home[0] == '/') {
    EXPECT_EQ(wine::prefix_in_use(), std::string(home) + "/.wine");
  }
  if (saved_prefix) setenv("WINEPREFIX", kept.c_str(), 1);
}

}  // namespace
}  // namespace tessaloom::assist

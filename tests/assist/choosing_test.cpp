// The lookup among the player's wine sessions against someone who can change
// what it runs, and against sessions that hang, without wine: each session is
// a fake wineserver (fake_relay under that name) holding its lock, with a
// fake wine64 beside it that records every relay it is asked to start (the
// relay file's first word: "trusted" for the one the link checked, "planted"
// for one put in its place) and then acts as its prefix's "mode" file says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assist/link.h"
#include "assist/posix/choosing_transport.h"
#include "assist/posix/relay_location.h"
#include "calc/calculator.h"
#include "fake_session.h"
#include "refusal_print.h"
#include "runtime_dir.h"
#include "tests/support/press_into.h"

namespace tessaloom::assist {
namespace {

namespace fs = std::filesystem;

// One start of a relay, as the fake wine64 wrote it down.
struct Start {
  std::string prefix, relay_word, relay_path, handle;
};

class Choosing : public RuntimeDirTest {
 protected:
  void SetUp() override {
    RuntimeDirTest::SetUp();
    bin_ = dir_ + "/bin";
    test::FakeProgram(bin_, "wineserver");
    test::FakeProgram(bin_, "wine64");
    libexec_ = dir_ + "/libexec";
    Relay(libexec_, "trusted", 0755);
    relay_ = libexec_ + "/" + relay::kRelayName;
    // Where anyone could have put a relay of their own.
    evil_ = dir_ + "/evil";
    Relay(evil_, "planted", 0777);
    record_ = dir_ + "/starts";
    setenv("FAKE_RELAY_RECORD", record_.c_str(), 1);
  }
  void TearDown() override {
    servers_.clear();
    unsetenv("FAKE_RELAY_RECORD");
    unsetenv("FAKE_RELAY_SWAP");
    RuntimeDirTest::TearDown();
  }

  static void Relay(const std::string& dir, const std::string& word, mode_t mode) {
    fs::create_directories(dir);
    chmod(dir.c_str(), mode);
    std::ofstream(dir + "/" + relay::kRelayName) << word << "\n";
    chmod((dir + "/" + relay::kRelayName).c_str(), 0644);
  }
  // A running session for the prefix dir_/name whose relay acts as mode says,
  // served by the wineserver in bin (with its wine64 beside it).
  std::string Session(const std::string& name, const std::string& mode, std::string bin = "") {
    const std::string prefix = dir_ + "/" + name;
    fs::create_directories(prefix);
    std::ofstream(prefix + "/mode") << mode << "\n";
    const std::string server = (bin.empty() ? bin_ : bin) + "/wineserver";
    auto holder = std::make_unique<test::LockHolder>(
        test::ServerDir(dir_ + "/wine-Ab3dE9", prefix) + "/lock", prefix, server);
    EXPECT_TRUE(holder->held()) << name;
    servers_.push_back(std::move(holder));
    return prefix;
  }
  std::vector<Start> Starts() const {
    std::ifstream in(record_);
    std::vector<Start> starts;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      Start start;
      words >> start.prefix >> start.relay_word >> start.relay_path >> start.handle;
      starts.push_back(start);
    }
    return starts;
  }
  // Every start ran the relay checked, from the private copy.
  void ExpectOnlyTheCheckedRelayRan(const std::string& copy) const {
    const std::vector<Start> starts = Starts();
    EXPECT_FALSE(starts.empty());
    for (const Start& start : starts) {
      EXPECT_EQ(start.relay_word, "trusted") << start.prefix;
      EXPECT_EQ(start.relay_path, copy) << start.prefix;
    }
  }
  // Turns path into a symlink to target, as someone able to write its
  // directory could.
  static void Swap(const std::string& path, const std::string& target) {
    fs::rename(path, path + ".kept");
    fs::create_directory_symlink(target, path);
  }
  static void KillRelay(const ChoosingTransport& chooser) {
    ASSERT_TRUE(chooser.relay());
    const pid_t pid = chooser.relay()->relay_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // Ended before the next query (a liveness guard, not a measurement).
    for (int tries = 0; tries < 500; ++tries) {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == pid) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the relay did not end";
  }
  static Deadline In(std::chrono::milliseconds wait) {
    return std::chrono::steady_clock::now() + wait;
  }

  std::string bin_, libexec_, relay_, evil_, record_;
  std::vector<std::unique_ptr<test::LockHolder>> servers_;
};

TEST_F(Choosing, LibexecSwappedDuringATenSessionLookupRunsOnlyTheRelayChecked) {
  // The first session tried turns libexec into a symlink to a directory
  // anyone can write, holding a relay of someone else's, while the others are
  // still to be started.
  setenv("FAKE_RELAY_SWAP", (libexec_ + ":" + evil_).c_str(), 1);
  Session("s0", "swap");
  for (int i = 1; i < 9; ++i) Session("s" + std::to_string(i), "nowindow");
  const std::string with_assistant = Session("s9", "answer");

  ChoosingTransport chooser(relay_);
  ASSERT_TRUE(chooser.find()) << chooser.refusal();
  ASSERT_TRUE(chooser.session());
  EXPECT_EQ(chooser.session()->prefix, with_assistant);
  EXPECT_TRUE(fs::is_symlink(libexec_)) << "the swap was made";
  EXPECT_EQ(Starts().size(), 10u);
  // The copy is in a directory of the player's alone.
  const std::string copy = chooser.relay_copy();
  struct stat place {};
  ASSERT_EQ(lstat(fs::path(copy).parent_path().c_str(), &place), 0);
  EXPECT_TRUE(S_ISDIR(place.st_mode));
  EXPECT_EQ(place.st_mode & 0777, 0700u);
  EXPECT_EQ(place.st_uid, geteuid());

  // And every start again, after the relay ended, runs it too.
  KillRelay(chooser);
  EXPECT_EQ(chooser.query(kPressQueries[0].query, In(std::chrono::seconds(5))), Reply::answer(100));
  ExpectOnlyTheCheckedRelayRan(copy);
  EXPECT_EQ(Starts().back().handle, "1234");
}

TEST_F(Choosing, ASwapBeforeARestartRunsTheRelayAndTheWineChecked) {
  Session("games", "answer");
  ChoosingTransport chooser(relay_);
  ASSERT_TRUE(chooser.find()) << chooser.refusal();
  const std::string copy = chooser.relay_copy();

  // Both the relay's directory and the wine program's are turned to places
  // anyone can write, holding a relay and a "wine64" of someone else's.
  Swap(libexec_, evil_);
  const std::string evil_bin = dir_ + "/evil-bin";
  fs::create_directories(evil_bin);
  chmod(evil_bin.c_str(), 0777);
  const std::string planted_wine = evil_bin + "/wine64";
  std::ofstream(planted_wine) << "#!/bin/sh\necho planted-wine >>\"$FAKE_RELAY_RECORD\"\n";
  chmod(planted_wine.c_str(), 0777);
  Swap(bin_, evil_bin);

  KillRelay(chooser);
  EXPECT_EQ(chooser.query(kPressQueries[0].query, In(std::chrono::seconds(5))), Reply::answer(100));
  ExpectOnlyTheCheckedRelayRan(copy);
  EXPECT_EQ(Starts().size(), 2u);
}

TEST_F(Choosing, ALockHolderThatIsNoTrustedWineserverOrHasAnOpenWineIsNoSession) {
  // A wineserver of the player's whose wine64 anyone may replace.
  const std::string open_wine = dir_ + "/open-wine";
  test::FakeProgram(open_wine, "wineserver");
  const std::string loader = test::FakeProgram(open_wine, "wine64");
  chmod(loader.c_str(), 0777);
  const std::string open_prefix = Session("a-open-wine", "answer", open_wine);
  // A program that is no wineserver holding a session's lock.
  const std::string fake_prefix = dir_ + "/b-no-server";
  fs::create_directories(fake_prefix);
  servers_.push_back(std::make_unique<test::LockHolder>(
      test::ServerDir(dir_ + "/wine-Ab3dE9", fake_prefix) + "/lock", fake_prefix));
  ASSERT_TRUE(servers_.back()->held());

  ChoosingTransport chooser(relay_);
  EXPECT_FALSE(chooser.find());
  EXPECT_TRUE(Starts().empty()) << "no wine of theirs ran";
  const Refusal& refusal = chooser.refusal();
  EXPECT_EQ(refusal.wine, Refusal::Wine::kNotInSessions);
  ASSERT_EQ(refusal.sessions.size(), 2u) << refusal;
  EXPECT_EQ(refusal.sessions[0],
            (SessionTried{open_prefix, SessionFault::kLoaderUntrusted,
                          PlaceFault{loader, loader, Flaw::kWritableByOthers, 0}}));
  EXPECT_EQ(refusal.sessions[1].prefix, fake_prefix);
  EXPECT_EQ(refusal.sessions[1].fault, SessionFault::kServerUntrusted);
  ASSERT_TRUE(refusal.sessions[1].place);
  EXPECT_EQ(refusal.sessions[1].place->flaw, Flaw::kNotWineserver);
  EXPECT_EQ(chooser.relay_copy(), "") << "the copy goes with a lookup that found nothing";

  // Beside them a good session is found as ever.
  Session("c-games", "answer");
  EXPECT_TRUE(chooser.find()) << chooser.refusal();
  EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(Choosing, ThreeHangingSessionsBesideTheAssistantLeaveTheFirstPressItsSixAnswers) {
  for (const char* name : {"a-hung", "b-hung", "c-hung"}) Session(name, "silent");
  Session("d-games", "answer");
  AssistLink link(std::make_unique<ChoosingTransport>(relay_));
  link.lookup();
  // Pressed at once: the lookup must end within the press's own bound.
  Calculator calc;
  const PressResult result = tessaloom::test::press_into(link, calc);
  EXPECT_EQ(result.outcome, PressOutcome::kDone);
  EXPECT_EQ(result.answers, 6u);
  EXPECT_EQ(result.found_in, dir_ + "/d-games");
  EXPECT_EQ(calc.text(Field::txt_myStr), "100");
}

TEST_F(Choosing, ARelayThatCannotStartInASessionIsToldApart) {
  const std::string broken = Session("broken", "fail");
  const std::string empty = Session("empty", "nowindow");
  ChoosingTransport chooser(relay_);
  EXPECT_FALSE(chooser.find());
  EXPECT_EQ(chooser.refusal().sessions,
            (std::vector<SessionTried>{{broken, SessionFault::kRelayNotStarted, std::nullopt},
                                       {empty, SessionFault::kNoWindow, std::nullopt}}))
      << chooser.refusal();
}

// What the player can change about a session that cannot run the relay
// follows from the kinds of program: the relay's PE header and the prefix's
// registry say which.
TEST_F(Choosing, ARelayThatCannotStartIsToldWithTheKindsOfProgram) {
  struct Case {
    const char* name;
    std::uint16_t machine;  // the relay's PE machine
    const char* arch;       // the prefix's "#arch=" line
    int relay_bits, prefix_bits;
  };
  const Case cases[] = {{"a 64-bit relay in a 32-bit prefix", 0x8664, "#arch=win32", 64, 32},
                        {"a 32-bit relay in a 64-bit prefix", 0x014c, "#arch=win64", 32, 64},
                        {"a prefix that does not say", 0x014c, "", 32, 0}};
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    servers_.clear();
    std::string pe(0x46, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[0x3c] = 0x40;
    pe.replace(0x40, 4, std::string("PE\0\0", 4));
    pe[0x44] = static_cast<char>(c.machine & 0xff);
    pe[0x45] = static_cast<char>(c.machine >> 8);
    std::ofstream(relay_, std::ios::binary | std::ios::trunc) << pe;
    const std::string prefix = Session("broken-" + std::to_string(made++), "fail");
    std::ofstream(prefix + "/system.reg") << "WINE REGISTRY Version 2\n;; All keys relative to "
                                             "\\Machine\n\n"
                                          << c.arch << "\n";
    ChoosingTransport chooser(relay_);
    EXPECT_FALSE(chooser.find());
    const Refusal refusal = chooser.refusal();
    ASSERT_EQ(refusal.sessions.size(), 1u) << refusal;
    const SessionTried& tried = refusal.sessions[0];
    EXPECT_EQ(tried.fault, SessionFault::kRelayNotStarted);
    EXPECT_EQ(tried.relay_bits, c.relay_bits);
    EXPECT_EQ(tried.prefix_bits, c.prefix_bits);
  }
}

}  // namespace
}  // namespace tessaloom::assist

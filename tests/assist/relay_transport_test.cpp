// The relay transport's promises, with a relay that needs no wine
// (fake_relay): the window found at load is the one a relay started again is
// given; a session that has ended is told at once and nothing is started for
// it; a relay that hangs costs a query no more than its deadline; a lookup
// still waiting for its relay ends as soon as it is cancelled.
#include "assist/posix/relay_transport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "refusal_print.h"

namespace tessaloom::assist {
namespace {

using Clock = std::chrono::steady_clock;

const Query kStrength = kPressQueries[0].query;  // answered 100 + 0
const Query kTactics = kPressQueries[4].query;   // answered 100 + 27

class RelayStarts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path() / "tessaloom-relay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::unique_ptr<RelayTransport> Relay(const std::string& mode) {
    return std::make_unique<RelayTransport>(
        RelayTransport::Setup{{TESSALOOM_FAKE_RELAY, mode, record()},
                              {},
                              [this] { return session_running_.load(); },
                              nullptr,
                              nullptr,
                              {}});
  }
  std::string record() const { return dir_ + "/starts"; }
  // The handle each start was given, "-" for the first.
  std::vector<std::string> Starts() const {
    std::ifstream in(record());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static Deadline In(std::chrono::milliseconds wait) { return Clock::now() + wait; }
  // Kills the relay and waits (a liveness guard) until it has ended.
  static void KillRelay(const RelayTransport& transport) {
    const pid_t pid = transport.relay_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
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

  std::string dir_;
  std::atomic<bool> session_running_{true};
};

TEST_F(RelayStarts, ARelayStartedAgainIsGivenTheWindowFoundAtLoad) {
  auto transport = Relay("answer");
  ASSERT_TRUE(transport->find()) << transport->refusal();
  EXPECT_EQ(transport->query(kStrength, In(std::chrono::seconds(5))), Reply::answer(100));

  KillRelay(*transport);
  EXPECT_EQ(transport->query(kTactics, In(std::chrono::seconds(5))), Reply::answer(127));
  EXPECT_EQ(Starts(), (std::vector<std::string>{"-", "1234"}));
}

TEST_F(RelayStarts, ASessionEndedBetweenPressesIsToldAndNothingIsStartedForIt) {
  auto transport = Relay("answer");
  ASSERT_TRUE(transport->find()) << transport->refusal();
  // The session ends, and its relay with it.
  session_running_ = false;
  KillRelay(*transport);

  for (int press = 0; press < 2; ++press) {
    EXPECT_EQ(transport->query(kStrength, In(std::chrono::seconds(5))), Reply::ended());
  }
  EXPECT_EQ(Starts(), std::vector<std::string>{"-"});
  // Even should a session for the prefix run again, the old window is not in it.
  session_running_ = true;
  EXPECT_EQ(transport->query(kStrength, In(std::chrono::seconds(5))), Reply::ended());
  EXPECT_EQ(Starts(), std::vector<std::string>{"-"});
}

TEST_F(RelayStarts, NoRelayIsStartedForASessionThatEndedBeforeTheLookup) {
  session_running_ = false;
  auto transport = Relay("answer");
  EXPECT_FALSE(transport->find());
  EXPECT_EQ(transport->fault(), SessionFault::kEnded);
  EXPECT_TRUE(Starts().empty());
}

// A relay that cannot start says so, at the lookup and when started again:
// it is not an assistant that did not answer in time.
TEST_F(RelayStarts, ARelayThatFailsAtOnceIsToldFromOneThatDidNotAnswer) {
  auto failing = Relay("fail");
  EXPECT_FALSE(failing->find());
  EXPECT_EQ(failing->fault(), SessionFault::kRelayNotStarted);
  EXPECT_EQ(failing->refusal().sessions,
            (std::vector<SessionTried>{{"", SessionFault::kRelayNotStarted, std::nullopt}}));

  // Answers at the lookup; once killed, every start again fails at once.
  const std::string mode = dir_ + "/mode";
  std::ofstream(mode) << "answer";
  RelayTransport transport(RelayTransport::Setup{
      {"/bin/sh", "-c", "exec \"$0\" \"$(cat '" + mode + "')\" '" + record() + "' \"$@\"",
       TESSALOOM_FAKE_RELAY},
      {},
      nullptr,
      nullptr,
      nullptr,
      {}});
  ASSERT_TRUE(transport.find());
  std::ofstream(mode) << "fail";
  KillRelay(transport);
  EXPECT_EQ(transport.query(kStrength, In(std::chrono::seconds(5))), Reply::not_started());
  // The failing relay's one start, then this one's two.
  EXPECT_EQ(Starts(), (std::vector<std::string>{"-", "-", "1234"}));
}

TEST_F(RelayStarts, AHungRelayEndsTheQueryByItsDeadlineAndIsNotWaitedFor) {
  auto transport = Relay("hang");
  ASSERT_TRUE(transport->find()) << transport->refusal();
  const pid_t hung = transport->relay_pid();
  const auto before = Clock::now();
  EXPECT_EQ(transport->query(kStrength, In(std::chrono::milliseconds(300))), Reply::no_answer());
  // A liveness bound with a wide margin: the deadline, not a wait for the relay.
  EXPECT_LT(Clock::now() - before, std::chrono::seconds(3));
  EXPECT_EQ(transport->relay_pid(), -1);
  // Killed, and reaped by someone else: it is soon gone, not a zombie.
  bool gone = false;
  for (int tries = 0; tries < 500 && !gone; ++tries) {
    gone = kill(hung, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

TEST_F(RelayStarts, ACancelledLookupEndsWithoutWaitingForTheRelay) {
  auto transport = Relay("silent");
  std::atomic<bool> found{true};
  const auto before = Clock::now();
  std::thread lookup([&] { found = transport->find(); });
  // Started before it is cancelled; a liveness guard, not a measurement.
  for (int tries = 0; tries < 500 && Starts().empty(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  transport->cancel();
  lookup.join();
  EXPECT_FALSE(found);
  // Well before the relay's start bound.
  EXPECT_LT(Clock::now() - before, kRelayStartBound / 2);
  EXPECT_EQ(transport->relay_pid(), -1);
}

// The program checked is the program run, at every start: a loader replaced
// at its path after the check is never run, also when the one checked is a
// script, which its interpreter reads through the kept descriptor.
TEST_F(RelayStarts, TheProgramCheckedIsRunFromItsDescriptorWhateverItsPathHoldsSince) {
  const std::string loader = dir_ + "/loader";
  const auto script = [&](const std::string& body) {
    std::ofstream(loader, std::ios::trunc) << "#!/bin/sh\n" << body << "\n";
    chmod(loader.c_str(), 0755);
  };
  script("exec '" + std::string(TESSALOOM_FAKE_RELAY) + "' answer '" + record() + "' \"$@\"");
  trusted::Checked checked = trusted::check(loader, geteuid());
  ASSERT_TRUE(checked.file) << (checked.fault ? checked.fault->at : "");
  // Someone able to write there puts another program in its place.
  ASSERT_EQ(rename(loader.c_str(), (loader + ".checked").c_str()), 0);
  script("echo planted >>'" + record() + "'");

  RelayTransport transport(
      RelayTransport::Setup{{loader}, {}, nullptr, std::move(checked.file), nullptr, {}});
  ASSERT_TRUE(transport.find()) << transport.refusal();
  KillRelay(transport);
  EXPECT_EQ(transport.query(kStrength, In(std::chrono::seconds(5))), Reply::answer(100));
  EXPECT_EQ(Starts(), (std::vector<std::string>{"-", "1234"}));
}

}  // namespace
}  // namespace tessaloom::assist

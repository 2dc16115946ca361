// One full press of "data get" against the stand-in over the socket: six
// round trips, each with its write, change handling and recalculation, as the
// player's press makes them (through the session and the platform's own
// transport) and through the bare link; against the same six writes with no
// assistant at all, and against six bare round trips of the frames' sizes to
// an echo process.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "assist/framing.h"
#include "assist/link.h"
#include "assist/platform_transport.h"
#include "assist/posix/choosing_transport.h"
#include "bench/blank_view.h"
#include "bench/fixed_iterations.h"
#include "calc/calculator.h"
#include "tests/support/standin_process.h"
#include "ui/layout/layout.h"
#include "ui/session/session.h"

namespace {

using tessaloom::Calculator;
using tessaloom::Field;
using tessaloom::assist::AssistLink;
using tessaloom::assist::PressOutcome;

// The stand-in in a private runtime directory of its own, for one benchmark.
class Standin {
 public:
  Standin() {
    std::string pattern = std::filesystem::temp_directory_path() / "tessaloom-bench-XXXXXX";
    dir_ = mkdtemp(pattern.data()) ? pattern : "";
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    process_.emplace(std::vector<std::string>{});
    ready_ = process_->wait_ready();
  }
  ~Standin() {
    process_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  bool ready() const { return ready_; }

 private:
  std::string dir_;
  std::optional<tessaloom::test::StandinProcess> process_;
  bool ready_ = false;
};

void BM_PressOverSocket(benchmark::State& state) {
  Standin standin;
  if (!standin.ready()) {
    state.SkipWithError("the stand-in did not start");
    return;
  }
  Calculator calc;
  AssistLink link;
  link.lookup();
  // Each answer written as the window's session writes it.
  const tessaloom::assist::AnswerSink write = [&calc](const tessaloom::assist::Answer& answer) {
    calc.write_text(answer.field, answer.text);
    return !calc.failure();
  };
  for (auto _ : state) {
    if (link.press(write).outcome != PressOutcome::kDone) {
      state.SkipWithError("the press did not finish");
      break;
    }
  }
  benchmark::DoNotOptimize(calc.text(Field::lbl_SPDat0));
}
TESSALOOM_BENCHMARK(BM_PressOverSocket)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The press a Linux player makes with the assistant on the socket: the
// button through Session::press, the platform's own transport choosing the
// socket, each answer written and shown as the window's session does.
void BM_SessionPressOverSocket(benchmark::State& state) {
  Standin standin;
  if (!standin.ready()) {
    state.SkipWithError("the stand-in did not start");
    return;
  }
  tessaloom::bench::BlankView view;
  tessaloom::session::Session session(view, tessaloom::assist::make_platform_transport());
  session.load();
  const tessaloom::layout::Control& button = *tessaloom::layout::find_control("Command1");
  for (auto _ : state) session.press(button);
  // A press that did not finish tells the player so, in a message box or a note.
  if (view.messages != 0 || !session.note().empty()) {
    state.SkipWithError("a press did not finish");
  }
}
TESSALOOM_BENCHMARK(BM_SessionPressOverSocket)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the press costs without its round trips: the six writes alone.
void BM_SixWrites(benchmark::State& state) {
  Calculator calc;
  constexpr std::pair<Field, const char*> kWrites[] = {
      {Field::txt_myStr, "100"}, {Field::txt_myInt, "90"},  {Field::txt_myDex, "80"},
      {Field::txt_myANA, "100"}, {Field::txt_myTAC, "120"}, {Field::txt_myLBJ, "95"}};
  for (auto _ : state) {
    for (const auto& [field, text] : kWrites) calc.write_text(field, text);
  }
  benchmark::DoNotOptimize(calc.text(Field::lbl_SPDat0));
}
TESSALOOM_BENCHMARK(BM_SixWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of a press: six round trips of a query's and a reply's size
// (the frames' own) to a process that only answers, over the same kind of
// socket, each a blocking write and read. What a press costs
// above it is the link's and the calculator's own work.
constexpr std::size_t kQuery = tessaloom::assist::local::kRequestSize;
constexpr std::size_t kReply = tessaloom::assist::local::kReplySize;

void BM_SixEchoRoundTrips(benchmark::State& state) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    state.SkipWithError("no socket pair");
    return;
  }
  const pid_t echo = fork();
  if (echo == 0) {
    close(ends[0]);
    std::array<char, kQuery> query{};
    while (read(ends[1], query.data(), query.size()) == static_cast<ssize_t>(query.size())) {
      if (write(ends[1], query.data(), kReply) != static_cast<ssize_t>(kReply)) break;
    }
    _exit(0);
  }
  close(ends[1]);
  std::array<char, kQuery> query{};
  std::array<char, kReply> reply{};
  bool failed = echo < 0;
  for (auto _ : state) {
    for (int trip = 0; trip < 6 && !failed; ++trip) {
      failed = write(ends[0], query.data(), query.size()) != static_cast<ssize_t>(query.size()) ||
               read(ends[0], reply.data(), reply.size()) != static_cast<ssize_t>(reply.size());
    }
    if (failed) {
      state.SkipWithError("the echo process did not answer");
      break;
    }
  }
  close(ends[0]);
  if (echo > 0) waitpid(echo, nullptr, 0);
}
TESSALOOM_BENCHMARK(BM_SixEchoRoundTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The press of a Linux player whose assistant runs under wine: the same
// press through the relay (the Windows build's, started under wine in the
// running session) to the Win32 stand-in's window. Needs the wine session
// that bench/all.sh starts; without one it says so.
void BM_SessionPressOverRelay(benchmark::State& state) {
  if (!getenv("WINEPREFIX")) {
    state.SkipWithError("needs a running wine session (bench/all.sh starts one)");
    return;
  }
  // An empty runtime directory: nothing on the socket to take first.
  std::string pattern = std::filesystem::temp_directory_path() / "tessaloom-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern.data()) ? pattern : "";
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  {
    tessaloom::test::StandinProcess standin({}, {.program = {"wine", TESSALOOM_WIN32_STANDIN}});
    if (!standin.wait_ready()) {
      state.SkipWithError("the Win32 stand-in did not start under wine");
    } else {
      tessaloom::bench::BlankView view;
      tessaloom::session::Session session(
          view, std::make_unique<tessaloom::assist::ChoosingTransport>(TESSALOOM_RELAY_EXE));
      session.load();
      const tessaloom::layout::Control& button = *tessaloom::layout::find_control("Command1");
      if (!session.link().found()) {
        state.SkipWithError("the relay found no assistant");
      } else {
        session.press(button);  // the first press says where it was found
        for (auto _ : state) session.press(button);
        if (view.messages != 0 || !session.note().empty())
          state.SkipWithError("a press did not finish");
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
TESSALOOM_BENCHMARK(BM_SessionPressOverRelay)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Its floor: six round trips of the frames' sizes over the same channel (a
// socket pair to a program under wine, which asks the stand-in's window one
// message for each), to a program that does only that
// (bench/win32/relay_floor.cpp).
void BM_SixRelayRoundTrips(benchmark::State& state) {
  if (!getenv("WINEPREFIX")) {
    state.SkipWithError("needs a running wine session (bench/all.sh starts one)");
    return;
  }
  tessaloom::test::StandinProcess standin({}, {.program = {"wine", TESSALOOM_WIN32_STANDIN}});
  if (!standin.wait_ready()) {
    state.SkipWithError("the Win32 stand-in did not start under wine");
    return;
  }
  // One end of a socket pair as its standard input and output, as the relay has.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    state.SkipWithError("no socket pair");
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  posix_spawn_file_actions_addclose(&actions, ends[1]);
  std::string wine = "wine", program = TESSALOOM_RELAY_FLOOR;
  char* argv[] = {wine.data(), program.data(), nullptr};
  pid_t floor = -1;
  const bool spawned = posix_spawnp(&floor, "wine", &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  std::array<char, kQuery> query{};
  std::array<char, kReply> reply{};
  // It says it found the window with one frame, as the relay does.
  bool failed =
      !spawned || read(ends[0], reply.data(), reply.size()) != static_cast<ssize_t>(kReply);
  for (auto _ : state) {
    for (int trip = 0; trip < 6 && !failed; ++trip) {
      failed = write(ends[0], query.data(), query.size()) != static_cast<ssize_t>(query.size()) ||
               read(ends[0], reply.data(), reply.size()) != static_cast<ssize_t>(reply.size());
    }
    if (failed) break;
  }
  if (failed) state.SkipWithError("the floor program did not answer");
  close(ends[0]);
  if (floor > 0) waitpid(floor, nullptr, 0);
}
TESSALOOM_BENCHMARK(BM_SixRelayRoundTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

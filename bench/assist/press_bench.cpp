// One full press of "data get" against the stand-in over the socket: six
// round trips, each with its write, change handling and recalculation,
// against the same six writes with no assistant at all, and against six bare
// round trips to an echo process.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "assist/link.h"
#include "calc/calculator.h"
#include "tests/support/standin_process.h"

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
BENCHMARK(BM_PressOverSocket)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_SixWrites)->Unit(benchmark::kMicrosecond);

// The floor of a press: six round trips of a query's and a reply's size to a
// process that only echoes, over the same kind of socket. What a press costs
// above it is the link's and the calculator's own work.
void BM_SixEchoRoundTrips(benchmark::State& state) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    state.SkipWithError("no socket pair");
    return;
  }
  const pid_t echo = fork();
  if (echo == 0) {
    close(ends[0]);
    std::array<char, 16> query{};
    while (read(ends[1], query.data(), query.size()) == static_cast<ssize_t>(query.size())) {
      if (write(ends[1], query.data(), 8) != 8) break;
    }
    _exit(0);
  }
  close(ends[1]);
  std::array<char, 16> query{};
  std::array<char, 8> reply{};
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
BENCHMARK(BM_SixEchoRoundTrips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

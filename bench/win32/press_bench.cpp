// A Windows player's press, under wine: "data get" through Session::press and
// the window-message transport to the Win32 stand-in's window, against its
// floor, six SendMessage round trips with the same queries to the same
// window. No benchmark library builds for this target, so the timing is its
// own: the fastest of REPETITIONS runs of a fixed number of presses, printed
// as bench/fastest.sh prints ("NAME TIME us").
//   bench_win32_press.exe [REPETITIONS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "assist/platform_transport.h"
#include "assist/queries.h"
#include "bench/blank_view.h"
#include "tests/support/standin_process.h"
#include "ui/layout/layout.h"
#include "ui/session/session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPresses = 200;

template <typename Body>
double fastest_us(int repetitions, Body&& body) {
  double best = 1e300;
  for (int run = 0; run < repetitions; ++run) {
    const Clock::time_point start = Clock::now();
    for (int press = 0; press < kPresses; ++press) body();
    const std::chrono::duration<double, std::micro> took = Clock::now() - start;
    best = std::min(best, took.count() / kPresses);
  }
  return best;
}

// The six queries' messages, with what each passes, and nothing else.
void six_round_trips(HWND window) {
  for (const tessaloom::assist::PressQuery& step : tessaloom::assist::kPressQueries) {
    std::int32_t scratch = 0;
    const LPARAM lparam = step.query.lparam_is_zeroed_int ? reinterpret_cast<LPARAM>(&scratch) : 0;
    SendMessageA(window, static_cast<UINT>(step.query.message),
                 static_cast<WPARAM>(step.query.wparam), lparam);
  }
}

// The same with the time bound each of the press's messages has.
void six_timed_round_trips(HWND window) {
  for (const tessaloom::assist::PressQuery& step : tessaloom::assist::kPressQueries) {
    std::int32_t scratch = 0;
    const LPARAM lparam = step.query.lparam_is_zeroed_int ? reinterpret_cast<LPARAM>(&scratch) : 0;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, static_cast<UINT>(step.query.message),
                        static_cast<WPARAM>(step.query.wparam), lparam,
                        SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &result);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  tessaloom::test::StandinProcess standin(std::wstring{});
  if (!standin.ready()) {
    std::fprintf(stderr, "the stand-in did not start\n");
    return 1;
  }
  tessaloom::bench::BlankView view;
  tessaloom::session::Session session(view, tessaloom::assist::make_platform_transport());
  session.load();
  const tessaloom::layout::Control& button = *tessaloom::layout::find_control("Command1");
  const HWND window = tessaloom::test::find_assistant();
  // In turn, so that a neighbour's load falls on both alike.
  double press = 1e300, floor = 1e300, timed = 1e300;
  for (int round = 0; round < repetitions; ++round) {
    press = std::min(press, fastest_us(1, [&] { session.press(button); }));
    floor = std::min(floor, fastest_us(1, [&] { six_round_trips(window); }));
    timed = std::min(timed, fastest_us(1, [&] { six_timed_round_trips(window); }));
  }
  if (view.messages != 0 || !session.note().empty()) {
    std::fprintf(stderr, "a press did not finish\n");
    return 1;
  }
  std::printf(
      "BM_SessionPressOverMessages %.2f us\nBM_SixMessageRoundTrips %.2f us\n"
      "BM_SixTimedMessageRoundTrips %.2f us\n",
      press, floor, timed);
  return 0;
}

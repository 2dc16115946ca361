// Starts each program in turn, times process creation to its first visible
// top-level window, closes it, and prints the median and fastest of each and
// the ratios of the medians and of the fastest. Usage: launch_timer RUNS PROGRAM...
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/visible_window.h"

namespace {

// Milliseconds to the first shown window, or a negative number on failure.
double time_one(const std::wstring& program) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  double elapsed = -1;
  HWND window = nullptr;
  for (int polls = 0; polls < 20000; ++polls) {
    window = tessaloom::test::visible_window_of(process.dwProcessId);
    if (window) {
      QueryPerformanceCounter(&now);
      elapsed = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
                static_cast<double>(frequency.QuadPart);
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return elapsed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch_timer RUNS PROGRAM...\n");
    return 2;
  }
  const int runs = std::max(1, _wtoi(argv[1]));
  const int programs = argc - 2;
  std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
  // Interleaved, so that a busy spell of the machine hits every program alike.
  for (int run = 0; run < runs; ++run) {
    for (int p = 0; p < programs; ++p) {
      const double ms = time_one(argv[p + 2]);
      if (ms < 0) {
        std::fwprintf(stderr, L"launch_timer: %ls showed no window\n", argv[p + 2]);
        return 1;
      }
      times[static_cast<std::size_t>(p)].push_back(ms);
    }
  }
  std::vector<double> medians, fastest;
  for (int p = 0; p < programs; ++p) {
    std::vector<double>& t = times[static_cast<std::size_t>(p)];
    std::sort(t.begin(), t.end());
    medians.push_back(t[t.size() / 2]);
    fastest.push_back(t.front());
    std::wprintf(L"%-40ls median %7.1f ms  fastest %7.1f ms  (%d runs)\n", argv[p + 2],
                 medians.back(), t.front(), runs);
  }
  for (int p = 1; p < programs; ++p) {
    std::wprintf(L"ratio of medians, program 1 / program %d: %.2f\n", p + 1,
                 medians[0] / medians[static_cast<std::size_t>(p)]);
    std::wprintf(L"ratio of fastest, program 1 / program %d: %.2f\n", p + 1,
                 fastest[0] / fastest[static_cast<std::size_t>(p)]);
  }
  return 0;
}

// The stand-in assistant as a child process, for the tests and benchmarks
// alike: on POSIX it serves the local socket and says "ready" on its standard
// output; on Windows (and under wine) it opens the assistant's window, which
// the launcher waits for. The program is TESSALOOM_STANDIN_PATH, which the
// build defines for every target that starts it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#ifndef TESSALOOM_STANDIN_PATH
#error "define TESSALOOM_STANDIN_PATH as the stand-in program's path"
#endif

#ifdef _WIN32
#include <windows.h>

#include "assist/transport.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessaloom::test {

// A host path as a Windows program under wine sees it: wine maps the Unix
// root to drive Z:. Paths that are already Windows paths pass unchanged.
inline std::string WinePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::string(path);
  std::string out = "Z:";
  for (char c : path) out.push_back(c == '/' ? '\\' : c);
  return out;
}

#ifdef _WIN32

inline std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// The assistant's window as the link looks it up, or nullptr.
inline HWND find_assistant() {
  return FindWindowA(assist::kAssistWindowName, assist::kAssistWindowName);
}

class StandinProcess {
 public:
  // Starts the stand-in with arguments and waits until its window exists.
  explicit StandinProcess(const std::wstring& arguments) {
    std::wstring command = L"\"" + Widen(WinePath(TESSALOOM_STANDIN_PATH)) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process_)) {
      process_ = {};
      return;
    }
    // A liveness guard for a slow machine, not a measurement.
    for (int tries = 0; tries < 600 && !window_; ++tries) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) break;
      window_ = find_assistant();
      if (!window_) Sleep(50);
    }
  }
  explicit StandinProcess(std::string_view arguments) : StandinProcess(Widen(arguments)) {}
  ~StandinProcess() { stop(); }
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  bool ready() const { return window_ != nullptr; }

  // Closes its window and waits until the process and its window are gone.
  void stop() {
    if (!process_.hProcess) return;
    // A stand-in told to hang never reads its WM_CLOSE.
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, INFINITE);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_ = {};
    window_ = nullptr;
    for (int tries = 0; tries < 600 && find_assistant(); ++tries) Sleep(50);
  }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

#else

class StandinProcess {
 public:
  struct Options {
    // The stand-in's soft descriptor limit (RLIMIT_NOFILE); 0 keeps the
    // parent's.
    rlim_t max_descriptors = 0;
    // What runs it: the native stand-in, or e.g. {"wine", "…/tessaloom_standin.exe"}
    // for the Win32 one in a wine session (its window then answers).
    std::vector<std::string> program = {TESSALOOM_STANDIN_PATH};
  };

  explicit StandinProcess(std::vector<std::string> args) : StandinProcess(std::move(args), {}) {}
  StandinProcess(std::vector<std::string> args, Options options) {
    args.insert(args.begin(), options.program.begin(), options.program.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Close-on-exec, so that no other child keeps the pipe open after the
    // stand-in has gone.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec.
      if (dup2(out[1], STDOUT_FILENO) < 0) _exit(127);
      close(out[0]);
      close(out[1]);
      // The soft limit only: that is what accept() runs into, and valgrind,
      // should the test run under it, refuses a change of the hard one.
      rlimit limit{};
      if (options.max_descriptors > 0 && getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = options.max_descriptors;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(127);
      }
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    stdout_ = out[0];
  }
  ~StandinProcess() {
    stop();
    if (stdout_ >= 0) close(stdout_);
  }
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  // True once the stand-in printed its "ready" line; false when it exited or
  // stayed silent for a long while (a liveness guard, not a measurement).
  bool wait_ready() {
    std::string seen;
    while (seen.find('\n') == std::string::npos) {
      pollfd entry{stdout_, POLLIN, 0};
      if (poll(&entry, 1, 30000) <= 0) return false;
      char buffer[256];
      const ssize_t got = read(stdout_, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen.rfind("ready ", 0) == 0;
  }

  // Ends the stand-in with SIGTERM; its exit status (-1 when it did not start).
  int stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    return reap();
  }

  // Waits for the stand-in to end on its own.
  int reap() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
};

#endif

}  // namespace tessaloom::test

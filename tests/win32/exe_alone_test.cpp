// The shipped tessaloom_win32.exe, copied alone into an empty folder, started
// as its own process and driven from outside as a player's desktop would:
// it must need nothing beside it, and "data get" must reach the stand-in.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/standin_process.h"
#include "tests/support/visible_window.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

using test::find_assistant;
using test::StandinProcess;

std::filesystem::path windows_path(const char* unix_path) {
  return test::Widen(test::WinePath(unix_path));
}

// The window's edit boxes from the top of the window down: txt_myStr,
// txt_myDex, txt_myInt, txt_myTAC, txt_myANA, txt_myLBJ, txt_myDMGup,
// txt_myTotalDMG.
std::vector<std::wstring> edit_texts(HWND window) {
  std::vector<std::pair<LONG, std::wstring>> boxes;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t window_class[16] = {};
    GetClassNameW(child, window_class, 16);
    if (lstrcmpiW(window_class, L"Edit") != 0) continue;
    // GetWindowText does not ask a window of another process; WM_GETTEXT does.
    wchar_t text[64] = {};
    SendMessageW(child, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
    RECT place;
    GetWindowRect(child, &place);
    boxes.emplace_back(place.top, text);
  }
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::wstring> texts;
  for (auto& box : boxes) texts.push_back(std::move(box.second));
  return texts;
}

class ExeAloneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ =
        std::filesystem::path(temp) / ("tessaloom-alone-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    exe_ = folder_ / L"tessaloom_win32.exe";
    std::filesystem::copy_file(windows_path(TESSALOOM_WIN32_EXE), exe_);
  }
  void TearDown() override {
    if (process_.hProcess) {
      if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process_.hProcess, 1);
      }
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Starts the copy from its own folder and waits for its first shown window.
  void start() {
    std::wstring command = L"\"" + exe_.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder_.c_str(), &startup, &process_));
    // A liveness guard for a slow machine, not a measurement.
    for (int tries = 0; tries < 600 && !window_; ++tries) {
      ASSERT_NE(WaitForSingleObject(process_.hProcess, 0), WAIT_OBJECT_0) << "the .exe ended";
      window_ = test::visible_window_of(process_.dwProcessId);
      if (!window_) Sleep(50);
    }
    ASSERT_NE(window_, nullptr);
  }

  std::filesystem::path folder_;
  std::filesystem::path exe_;
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

TEST_F(ExeAloneTest, StartsAloneAndReadsTheCharacterFromTheAssistant) {
  StandinProcess standin(
      L"--str 130 --int 60 --dex 45 --anatomy 90.0 --tactics 110.0 --lumberjacking 0.0");
  ASSERT_TRUE(standin.ready());
  start();
  EXPECT_EQ(window_text(window_), L"Tessaloom ver0.2");
  HWND button = FindWindowExW(window_, nullptr, L"Button", L"data get");
  ASSERT_NE(button, nullptr);
  // Across processes, as the player's click arrives; returns when handled.
  SendMessageW(button, BM_CLICK, 0, 0);
  const std::vector<std::wstring> expected = {L"130", L"45", L"60", L"110", L"90", L"0"};
  std::vector<std::wstring> shown = edit_texts(window_);
  ASSERT_GE(shown.size(), expected.size());
  shown.resize(expected.size());
  EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace tessaloom::win32::testing

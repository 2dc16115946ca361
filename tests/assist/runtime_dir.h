// A fresh private XDG_RUNTIME_DIR for each test, so that tests running side
// by side never meet each other's sockets, a WINEPREFIX where there is none,
// and a TMPDIR where no wineserver keeps its directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "assist/posix/local_socket.h"

namespace tessaloom::assist {

class RuntimeDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaloom-test-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    if (const char* home = getenv("HOME")) home_ = home;
    // Nor do they meet a wine session of whoever runs them: a link that finds
    // no socket would otherwise try the relay in it.
    if (const char* prefix = getenv("WINEPREFIX")) wineprefix_ = prefix;
    setenv("WINEPREFIX", (dir_ + "/no-wine-here").c_str(), 1);
    // The link tries every wine session of the user, and they are found
    // under TMPDIR.
    if (const char* tmp = getenv("TMPDIR")) tmpdir_ = tmp;
    setenv("TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    // A test may move the home directory to see the fallback place.
    if (home_) {
      setenv("HOME", home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    restore("WINEPREFIX", wineprefix_);
    restore("TMPDIR", tmpdir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::string socket_path() const { return local::socket_path(dir_); }

  std::string dir_;
  std::optional<std::string> home_;
  std::optional<std::string> wineprefix_;  // the one in use before the test
  std::optional<std::string> tmpdir_;      // likewise
};

}  // namespace tessaloom::assist

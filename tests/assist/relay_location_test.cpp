// Which tessaloom_relay.exe the Linux window runs: the one its install put in
// libexec, and only when nobody but the player and root can have planted it.
#include "assist/posix/relay_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "assist/posix/choosing_transport.h"
#include "assist/posix/wine_session.h"

namespace tessaloom::assist {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kStranger = 65534;  // nobody

// A scratch tree under the system's sticky temporary directory:
// <root>/above/libexec/tessaloom_relay.exe, every part the test user's own
// and closed to others until a case opens it.
class PlantedRelay : public ::testing::Test {
 public:
  void SetUp() override {
    char name[] = "/tmp/relay-location-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    above_ = root_ + "/above";
    dir_ = above_ + "/libexec";
    relay_ = dir_ + "/" + relay::kRelayName;
    fs::create_directories(dir_);
    for (const std::string& d : {above_, dir_}) chmod(d.c_str(), 0755);
    std::ofstream(relay_) << "MZ";
    chmod(relay_.c_str(), 0644);
  }
  void TearDown() override { fs::remove_all(root_); }

  // chown to a stranger needs root; elsewhere such a case cannot be planted.
  bool give_away(const std::string& path) {
    return geteuid() == 0 && lchown(path.c_str(), kStranger, kStranger) == 0;
  }

  std::string root_, above_, dir_, relay_;
};

TEST_F(PlantedRelay, OneThePlayerOrRootOwnsAndNobodyElseCanWriteIsRun) {
  const relay::Checked checked = relay::check(relay_, geteuid());
  EXPECT_EQ(checked.refusal, "");
  EXPECT_EQ(checked.path, relay_);
}

TEST_F(PlantedRelay, APlantedRelayIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    std::function<bool(PlantedRelay&)> plant;  // false: cannot be planted here
    std::string reason;                        // the end of the refusal
  };
  const Case cases[] = {
      {"group-writable file", [](PlantedRelay& t) { return chmod(t.relay_.c_str(), 0664) == 0; },
       "it is writable by others"},
      {"world-writable file", [](PlantedRelay& t) { return chmod(t.relay_.c_str(), 0646) == 0; },
       "it is writable by others"},
      {"group-writable directory", [](PlantedRelay& t) { return chmod(t.dir_.c_str(), 0775) == 0; },
       "libexec is writable by others"},
      // Sticky does not excuse the relay's own directory: anyone could have
      // put the relay there first.
      {"sticky world-writable directory",
       [](PlantedRelay& t) { return chmod(t.dir_.c_str(), 01777) == 0; },
       "libexec is writable by others"},
      {"directory above writable by others",
       [](PlantedRelay& t) { return chmod(t.above_.c_str(), 0777) == 0; },
       "above is writable by others"},
      {"file of another user", [](PlantedRelay& t) { return t.give_away(t.relay_); },
       "it belongs to user 65534"},
      {"directory of another user", [](PlantedRelay& t) { return t.give_away(t.dir_); },
       "libexec belongs to user 65534"},
      {"directory above of another user", [](PlantedRelay& t) { return t.give_away(t.above_); },
       "above belongs to user 65534"},
      {"symlink to a good relay",
       [](PlantedRelay& t) {
         fs::rename(t.relay_, t.dir_ + "/real.exe");
         fs::create_symlink("real.exe", t.relay_);
         return true;
       },
       "it is a symbolic link"},
      {"a directory in its place",
       [](PlantedRelay& t) {
         fs::remove(t.relay_);
         fs::create_directory(t.relay_);
         return true;
       },
       "it is not a regular file"},
      // The directory through a symlink is judged where it leads.
      {"directory symlinked to one writable by others",
       [](PlantedRelay& t) {
         const std::string open = t.root_ + "/open";
         fs::create_directory(open);
         chmod(open.c_str(), 0777);
         fs::rename(t.relay_, open + "/" + relay::kRelayName);
         fs::remove(t.dir_);
         fs::create_directory_symlink(open, t.dir_);
         return true;
       },
       "open is writable by others"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (!c.plant(*this)) {
      std::cout << "not planted here (needs root): " << c.name << "\n";
      continue;
    }
    const relay::Checked checked = relay::check(relay_, geteuid());
    EXPECT_EQ(checked.path, "");
    EXPECT_EQ(checked.refusal.substr(0, checked.refusal.find(" is not run: ")),
              std::string(relay::kRelayName) + " at " + relay_);
    EXPECT_TRUE(checked.refusal.ends_with(c.reason)) << checked.refusal;
  }
}

TEST_F(PlantedRelay, ATrustedDirectoryReachedThroughASymlinkIsRunWhereItReallyIs) {
  const std::string real = root_ + "/real";
  fs::rename(dir_, real);
  fs::create_directory_symlink(real, dir_);
  const relay::Checked checked = relay::check(relay_, geteuid());
  EXPECT_EQ(checked.refusal, "");
  // Run by its real path, so the link cannot be turned elsewhere afterwards.
  EXPECT_EQ(checked.path, real + "/" + relay::kRelayName);
}

TEST_F(PlantedRelay, AStickyDirectoryAboveIsNoDanger) {
  chmod(above_.c_str(), 01777);
  EXPECT_EQ(relay::check(relay_, geteuid()).refusal, "");
}

TEST_F(PlantedRelay, AMissingOrRelativeRelayIsNotRun) {
  const relay::Checked missing = relay::check(dir_ + "/none.exe", geteuid());
  EXPECT_EQ(missing.path, "");
  EXPECT_EQ(missing.refusal, "tessaloom_relay.exe was not found at " + dir_ + "/none.exe");
  EXPECT_TRUE(relay::check("libexec/tessaloom_relay.exe", geteuid())
                  .refusal.ends_with("it is not an absolute path"));
}

TEST_F(PlantedRelay, TheLinkRefusesAPlantedRelayAndSaysWhy) {
  if (!wine::find_wine()) GTEST_SKIP() << "wine is not installed: the relay is never considered";
  chmod(relay_.c_str(), 0666);
  ChoosingTransport link(relay_);
  EXPECT_FALSE(link.find());
  EXPECT_NE(link.refusal().find(std::string(relay::kRelayName) + " at " + relay_ +
                                " is not run: it is writable by others"),
            std::string::npos)
      << link.refusal();
}

TEST(RelayLocation, TheRelayIsInTheLibexecDirectoryBesideTheProgramsBinDirectory) {
  EXPECT_EQ(relay::relay_beside_program("/usr/bin/tessaloom"),
            "/usr/bin/../libexec/tessaloom/tessaloom_relay.exe");
  EXPECT_EQ(relay::relay_beside_program("/home/pat/.local/bin/tessaloom"),
            "/home/pat/.local/bin/../libexec/tessaloom/tessaloom_relay.exe");
  EXPECT_EQ(relay::relay_beside_program("tessaloom"), "");
  // The running program's own, from where it really is.
  const std::string self = fs::canonical("/proc/self/exe").string();
  EXPECT_EQ(relay::own_relay(), relay::relay_beside_program(self));
}

}  // namespace
}  // namespace tessaloom::assist

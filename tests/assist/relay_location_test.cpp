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
#include "refusal_print.h"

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
  const trusted::Checked checked = relay::check(relay_, geteuid());
  EXPECT_EQ(checked.fault, std::nullopt);
  EXPECT_TRUE(checked.file);
  EXPECT_EQ(checked.path, relay_);
}

TEST_F(PlantedRelay, APlantedRelayIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    std::function<bool(PlantedRelay&)> plant;  // false: cannot be planted here
    std::pair<std::string, Flaw> fault;        // how the path at fault ends, and what it is
  };
  const Case cases[] = {
      {"group-writable file",
       [](PlantedRelay& t) { return chmod(t.relay_.c_str(), 0664) == 0; },
       {"/" + std::string(relay::kRelayName), Flaw::kWritableByOthers}},
      {"world-writable file",
       [](PlantedRelay& t) { return chmod(t.relay_.c_str(), 0646) == 0; },
       {"/" + std::string(relay::kRelayName), Flaw::kWritableByOthers}},
      {"group-writable directory",
       [](PlantedRelay& t) { return chmod(t.dir_.c_str(), 0775) == 0; },
       {"/libexec", Flaw::kWritableByOthers}},
      // Sticky does not excuse the relay's own directory: anyone could have
      // put the relay there first.
      {"sticky world-writable directory",
       [](PlantedRelay& t) { return chmod(t.dir_.c_str(), 01777) == 0; },
       {"/libexec", Flaw::kWritableByOthers}},
      {"directory above writable by others",
       [](PlantedRelay& t) { return chmod(t.above_.c_str(), 0777) == 0; },
       {"/above", Flaw::kWritableByOthers}},
      {"file of another user",
       [](PlantedRelay& t) { return t.give_away(t.relay_); },
       {"/" + std::string(relay::kRelayName), Flaw::kOtherOwner}},
      {"directory of another user",
       [](PlantedRelay& t) { return t.give_away(t.dir_); },
       {"/libexec", Flaw::kOtherOwner}},
      {"directory above of another user",
       [](PlantedRelay& t) { return t.give_away(t.above_); },
       {"/above", Flaw::kOtherOwner}},
      {"symlink to a good relay",
       [](PlantedRelay& t) {
         fs::rename(t.relay_, t.dir_ + "/real.exe");
         fs::create_symlink("real.exe", t.relay_);
         return true;
       },
       {"/" + std::string(relay::kRelayName), Flaw::kSymlink}},
      {"a directory in its place",
       [](PlantedRelay& t) {
         fs::remove(t.relay_);
         fs::create_directory(t.relay_);
         return true;
       },
       {"/" + std::string(relay::kRelayName), Flaw::kNotRegularFile}},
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
       {"/open", Flaw::kWritableByOthers}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (!c.plant(*this)) {
      std::cout << "not planted here (needs root): " << c.name << "\n";
      continue;
    }
    const trusted::Checked checked = relay::check(relay_, geteuid());
    EXPECT_EQ(checked.path, "");
    EXPECT_FALSE(checked.file);
    ASSERT_TRUE(checked.fault);
    EXPECT_EQ(checked.fault->path, relay_);
    EXPECT_TRUE(checked.fault->at.ends_with(c.fault.first)) << checked.fault->at;
    EXPECT_EQ(checked.fault->flaw, c.fault.second);
  }
}

TEST_F(PlantedRelay, ATrustedDirectoryReachedThroughASymlinkIsRunWhereItReallyIs) {
  const std::string real = root_ + "/real";
  fs::rename(dir_, real);
  fs::create_directory_symlink(real, dir_);
  const trusted::Checked checked = relay::check(relay_, geteuid());
  EXPECT_EQ(checked.fault, std::nullopt);
  // Run by its real path, so the link cannot be turned elsewhere afterwards.
  EXPECT_EQ(checked.path, real + "/" + relay::kRelayName);
}

TEST_F(PlantedRelay, AStickyDirectoryAboveIsNoDanger) {
  chmod(above_.c_str(), 01777);
  EXPECT_EQ(relay::check(relay_, geteuid()).fault, std::nullopt);
}

TEST_F(PlantedRelay, AMissingOrRelativeRelayIsNotRun) {
  const trusted::Checked missing = relay::check(dir_ + "/none.exe", geteuid());
  EXPECT_EQ(missing.path, "");
  EXPECT_EQ(missing.fault,
            (PlaceFault{dir_ + "/none.exe", dir_ + "/none.exe", Flaw::kMissing, ENOENT}));
  EXPECT_EQ(relay::check("libexec/tessaloom_relay.exe", geteuid()).fault->flaw, Flaw::kNotAbsolute);
}

TEST_F(PlantedRelay, TheLinkRefusesAPlantedRelayAndSaysWhy) {
  if (!wine::find_wine()) GTEST_SKIP() << "wine is not installed: the relay is never considered";
  chmod(relay_.c_str(), 0666);
  ChoosingTransport link(relay_);
  EXPECT_FALSE(link.find());
  EXPECT_EQ(link.refusal().wine, Refusal::Wine::kRelayUntrusted) << link.refusal();
  EXPECT_EQ(link.refusal().relay, (PlaceFault{relay_, relay_, Flaw::kWritableByOthers, 0}));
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

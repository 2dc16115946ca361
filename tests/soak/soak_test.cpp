// A long seeded run of random player actions through the core, with every
// invariant checked after every single event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "tests/support/events.h"
#include "tests/support/press.h"

namespace tessaloom::test {
namespace {

class RandomChoices : public Choices {
 public:
  explicit RandomChoices(std::uint32_t seed) : engine_(seed) {}
  std::uint32_t below(std::uint32_t bound) override {
    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(engine_);
  }
  std::uint32_t bits32() override { return static_cast<std::uint32_t>(engine_()); }

 private:
  std::mt19937 engine_;
};

// Another seed can be tried from the shell without rebuilding.
std::uint32_t Seed() {
  const char* chosen = std::getenv("TESSALOOM_SOAK_SEED");
  return chosen ? static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10)) : 20261218u;
}

void Soak(std::uint64_t events, std::uint32_t seed, Press press) {
  RandomChoices choices(seed);
  Calculator calc;
  EventPlayer player(calc, choices, std::move(press));
  while (player.events() < events) {
    const std::vector<std::string> broken = player.play_one();
    ASSERT_TRUE(broken.empty()) << "seed " << seed << ", event " << player.events() << "\n"
                                << broken.front();
  }
  ::testing::Test::RecordProperty("events", static_cast<int>(player.events()));
}

TEST(Soak, EveryInvariantHoldsAfterEachOfManyRandomEvents) {
  Soak(200000, Seed(), nullptr);
}

// Presses of "data get" with any replies and timeouts among the other events.
TEST(Soak, EveryInvariantHoldsWithDataGetPresses) {
  Soak(100000, Seed() + 1, MakeScriptedPress());
}

}  // namespace
}  // namespace tessaloom::test

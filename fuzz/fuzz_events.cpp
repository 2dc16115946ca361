// Bytes decoded into player actions and "data get" presses with any replies;
// every invariant is checked after every single event.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/support/events.h"
#include "tests/support/press.h"

namespace {

// Choices read from the input, little-endian, as few bytes as the bound
// needs; an exhausted input reads as zeros, which ends the run below.
class ByteChoices : public tessaloom::test::Choices {
 public:
  ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t below(std::uint32_t bound) override {
    const int bytes = bound <= 0x100 ? 1 : bound <= 0x10000 ? 2 : 4;
    return take(bytes) % bound;
  }
  std::uint32_t bits32() override { return take(4); }
  bool exhausted() const { return used_ >= size_; }

 private:
  std::uint32_t take(int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const std::uint32_t byte = used_ < size_ ? data_[used_] : 0;
      ++used_;
      value |= byte << (8 * i);
    }
    return value;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteChoices choices(data, size);
  tessaloom::Calculator calc;
  tessaloom::test::EventPlayer player(calc, choices, tessaloom::test::MakeScriptedPress());
  while (!choices.exhausted() && player.events() < 5000) {
    const std::vector<std::string> broken = player.play_one();
    if (!broken.empty()) {
      std::fprintf(stderr, "event %llu: %s\n", static_cast<unsigned long long>(player.events()),
                   broken.front().c_str());
      std::abort();
    }
  }
  return 0;
}

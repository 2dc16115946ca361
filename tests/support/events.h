// Random player actions for the soak test and the event fuzzer: typed texts
// of any length and content (whole or keystroke by keystroke), slider moves
// of any value, weapon and speed picks, speed typing with validation, and
// presses of "data get" where a link is attached.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculator.h"
#include "tests/support/invariants.h"

namespace tessaloom::test {

// Where the actions' choices come from: a seeded generator or fuzzer bytes.
class Choices {
 public:
  virtual ~Choices() = default;
  virtual std::uint32_t below(std::uint32_t bound) = 0;  // 0 … bound - 1; bound > 0
  virtual std::uint32_t bits32() = 0;
};

// A press of "data get": runs it against calc and adds what broke, checking
// between the link's own writes too if it can.
using Press = std::function<void(Calculator& calc, Invariants& invariants, Choices& choices,
                                 std::vector<std::string>& broken)>;

class EventPlayer {
 public:
  EventPlayer(Calculator& calculator, Choices& choices, Press press = nullptr);

  // Plays one action, which may be several events (one per keystroke), and
  // checks the invariants after each. Returns what broke, each line prefixed
  // with the recent events.
  std::vector<std::string> play_one();

  std::uint64_t events() const { return events_; }
  Invariants& invariants() { return invariants_; }

 private:
  std::string make_text();
  void type(Field field, const std::string& text, std::vector<std::string>& broken);
  void keystrokes(Field field, const std::string& text, std::vector<std::string>& broken);
  void scroll(std::vector<std::string>& broken);
  void pick_weapon(std::vector<std::string>& broken);
  // What the recent events were, kept as their parts and put into words only
  // when something broke: the player runs many events for every report.
  struct Note {
    enum class Kind { kType, kScroll, kPickWeapon, kPickSpeed, kValidateSpeed, kPress };
    Kind kind = Kind::kType;
    std::string_view name;  // the control's
    std::int64_t first = 0, second = 0;
    std::string text;  // reused from note to note
  };
  Note& note(Note::Kind kind);
  static std::string Describe(const Note& note);
  template <typename Event>
  void event(Event&& body, std::vector<std::string>& broken);

  Calculator& calc_;
  Choices& choices_;
  Press press_;
  Invariants invariants_;
  std::uint64_t events_ = 0;
  static constexpr std::size_t kHistory = 12;
  std::array<Note, kHistory> recent_;
  std::size_t noted_ = 0;
};

// Printable form of any bytes, for messages.
std::string Escaped(std::string_view bytes);

}  // namespace tessaloom::test

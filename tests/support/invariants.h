// What a player relies on after every event, whatever was typed or replied:
// checked by the soak test and the event fuzzer after each single event.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calculator.h"

namespace tessaloom::test {

class Invariants {
 public:
  explicit Invariants(const Calculator& calculator) : calc_(calculator) {}

  // Runs one event and returns every broken rule after it (empty when all
  // hold). An exception leaving the event is itself a broken rule.
  template <typename Event>
  std::vector<std::string> run(Event&& event) {
    begin();
    std::vector<std::string> broken;
    try {
      std::forward<Event>(event)();
    } catch (const std::exception& error) {
      broken.push_back(std::string("exception left the event: ") + error.what());
    } catch (...) {
      broken.push_back("unknown exception left the event");
    }
    check(broken);
    return broken;
  }

  // For events that run other events inside (a press of "data get" writes
  // six boxes): begin() before each inner event, check() after it.
  void begin();
  void check(std::vector<std::string>& broken);

  // The harness tells the checker what the player did that the texts alone
  // cannot show.
  void typed(Field field, std::string_view text);
  void picked(int group, int position);

 private:
  void check_numbers(std::vector<std::string>& broken) const;
  void check_table(std::vector<std::string>& broken) const;
  void check_weapon(std::vector<std::string>& broken) const;
  void check_entries(std::vector<std::string>& broken);
  void check_failure(std::vector<std::string>& broken) const;
  void check_against_model(std::vector<std::string>& broken);

  // The texts the table's and the weapon's rules read, as they were at the
  // last check where those rules held: the same texts hold again, and the
  // checker runs after every single event.
  template <std::size_t N>
  bool held_before(std::array<std::string, N>& seen, const std::array<Field, N>& fields) const;
  template <std::size_t N>
  void remember(std::array<std::string, N>& seen, const std::array<Field, N>& fields) const;

  // PlainToInt16 of a field's text, read again only when the text changed.
  std::optional<std::int16_t> read16(Field field);

  const Calculator& calc_;
  struct Read {
    std::string text;
    std::optional<std::int16_t> value;
    bool valid = false;
  };
  std::array<Read, kFieldCount> reads_;
  std::array<std::string, 8> numbers_seen_;
  std::optional<std::string> numbers_seen_typed_total_;
  std::array<std::string, 21> table_seen_;
  std::array<std::string, 7> weapon_seen_;
  std::optional<int> weapon_seen_pick_;
  std::int32_t weapon_seen_axe_ = -1;
  std::uint64_t recalc_before_ = 0;
  std::optional<std::string> typed_total_;  // the player's own text in txt_myTotalDMG
  std::optional<int> picked_row_;
  std::uint8_t boxes_touched_ = 0;  // strength, Tactics, Anatomy ever left their first text
};

// True for the plain decimal form of an integer: digits, "-" when negative,
// no leading zeros, no "-0".
bool IsIntegerText(std::string_view text);

}  // namespace tessaloom::test

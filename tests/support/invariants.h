// What a player relies on after every event, whatever was typed or replied:
// checked by the soak test and the event fuzzer after each single event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calculator.h"

namespace tessaloom::checks {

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
  void check_against_model(std::vector<std::string>& broken) const;

  const Calculator& calc_;
  std::uint64_t recalc_before_ = 0;
  std::optional<std::string> typed_total_;  // the player's own text in txt_myTotalDMG
  std::optional<int> picked_row_;
  std::uint8_t boxes_touched_ = 0;  // strength, Tactics, Anatomy ever left their first text
};

// True for the plain decimal form of an integer: digits, "-" when negative,
// no leading zeros, no "-0".
bool IsIntegerText(std::string_view text);

}  // namespace tessaloom::checks

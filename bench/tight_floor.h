// The least work that gives the texts of one recalculation: from the inputs
// as integers, the four bonuses, the total, the damage range and the adjusted
// speed written with std::to_chars into fixed buffers, and the ten columns
// copied from a table worked out once for every adjusted speed the lists can
// give. Built apart from the calculator (the rules' loop, in integers and
// doubles), so that a test can hold one against the other.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace tessaloom::bench {

// What the player has entered and picked, as numbers.
struct FloorInputs {
  int str, tac, ana, lbj, flat;
  int low, high, base;  // the weapon's damage range and base speed
  int increase;         // the speed increase, in percent
  bool axe;             // the weapon counts Lumberjacking
};

struct Text {
  std::array<char, 7> chars{};
  std::uint8_t size = 0;
  std::string_view view() const { return {chars.data(), size}; }
};

// Slots of FloorTexts::text.
enum Slot : int {
  kStrBonus,
  kTacBonus,
  kAnaBonus,
  kLbjBonus,
  kTotal,
  kLow,
  kHigh,
  kSpeed,
  kFirstStaminaCell,                           // ten stamina cells
  kFirstSecondsCell = kFirstStaminaCell + 10,  // ten swing-time cells
  kSlotCount = kFirstSecondsCell + 10,
};

struct FloorTexts {
  std::array<Text, kSlotCount> text;
};

// Every adjusted speed of a catalogue base (at most 56) with the largest
// increase of the list (75).
inline constexpr int kFloorSpeeds = 100;

namespace floor_detail {

inline Text number(int value) {
  Text text;
  text.size = static_cast<std::uint8_t>(
      std::to_chars(text.chars.data(), text.chars.data() + text.chars.size(), value).ptr -
      text.chars.data());
  return text;
}

inline int bonus(int value, double factor, int extra) {
  const int rounded = static_cast<int>(std::nearbyint(value * factor));
  return value >= 100 ? rounded % 100 + extra : rounded % 100;
}

// The twenty cells at one speed, by the stamina loop of the rules.
inline std::array<Text, 20> columns_at(int speed) {
  std::array<Text, 20> cells;
  Text dash;
  dash.chars[0] = '-';
  dash.size = 1;
  cells.fill(dash);
  int best = 999;
  int column = 0;
  for (int stamina = 10; stamina < 300; ++stamina) {
    const int load = speed * (stamina + 100);
    const double quotient = static_cast<double>(40000 - load) / (load * 2);
    const int thousandths = static_cast<int>(std::nearbyint(quotient * 1000.0));
    const int tenths = (thousandths / 100 / 5 + 1) * 5;
    if (tenths >= best) continue;
    if (column == 10) break;
    best = tenths;
    cells[static_cast<std::size_t>(column)] = number(stamina);
    Text& seconds = cells[static_cast<std::size_t>(10 + column)];
    seconds = number(tenths / 10);
    if (tenths % 10 != 0) {
      seconds.chars[seconds.size++] = '.';
      seconds.chars[seconds.size++] = static_cast<char>('0' + tenths % 10);
    }
    ++column;
  }
  return cells;
}

// Worked out before main(), so that a call pays for no guard.
inline const std::array<std::array<Text, 20>, kFloorSpeeds> kColumnTable = [] {
  std::array<std::array<Text, 20>, kFloorSpeeds> all{};
  for (int speed = 1; speed < kFloorSpeeds; ++speed)
    all[static_cast<std::size_t>(speed)] = columns_at(speed);
  return all;
}();

}  // namespace floor_detail

// One recalculation's texts; the speed must come out between 1 and 99.
inline void tight_floor(const FloorInputs& in, FloorTexts& out) {
  using floor_detail::bonus;
  using floor_detail::number;
  const int str = bonus(in.str, 0.3, 5);
  const int tac = bonus(in.tac, 0.62, 6);
  const int ana = bonus(in.ana, 0.49, 5);
  const int lbj = in.axe ? bonus(in.lbj, 0.2, 10) : 0;
  const int total = 100 + str + tac + ana + lbj + in.flat;
  const double factor = 1.0 + in.increase / 100.0;
  const int speed = static_cast<int>(std::nearbyint(in.base * factor * 10.0)) / 10;
  out.text[kStrBonus] = number(str);
  out.text[kTacBonus] = number(tac);
  out.text[kAnaBonus] = number(ana);
  out.text[kLbjBonus] = number(lbj);
  out.text[kTotal] = number(total);
  out.text[kLow] = number(in.low * total / 100);
  out.text[kHigh] = number(in.high * total / 100);
  out.text[kSpeed] = number(speed);
  const auto& cells = floor_detail::kColumnTable[static_cast<std::size_t>(speed)];
  for (int cell = 0; cell < 20; ++cell)
    out.text[static_cast<std::size_t>(kFirstStaminaCell + cell)] =
        cells[static_cast<std::size_t>(cell)];
}

}  // namespace tessaloom::bench

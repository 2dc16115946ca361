// Recalculation through the field texts against two floors: the bare arithmetic
// of the rules' loop, and the least work that gives the same texts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/calculator.h"
#include "calc/compare.h"

namespace {

using tessaloom::Calculator;

Calculator SetUpCharacter() {
  Calculator calc;
  calc.write_text("txt_myStr", "100");
  calc.write_text("txt_myTAC", "100");
  calc.write_text("txt_myANA", "100");
  calc.write_text("txt_myLBJ", "100");
  calc.choose_weapon(1, 0);  // speed 36: nine columns, the whole stamina range walked
  return calc;
}

// A full recalculation from the field texts: what every event ends with.
void BM_Recalc(benchmark::State& state) {
  Calculator calc = SetUpCharacter();
  for (auto _ : state) {
    calc.validate_speed();
    benchmark::DoNotOptimize(calc.text(tessaloom::Field::lbl_SPDat8));
  }
}
BENCHMARK(BM_Recalc);

// All 52 rows of the weapon comparison after a key that left the speed
// increase and the stamina as they were (here the flat damage increase,
// between two characters taken in turn, so the totals really change): the
// damage columns again, the speed columns kept.
void BM_CompareWeapons(benchmark::State& state) {
  Calculator one = SetUpCharacter();
  Calculator other = SetUpCharacter();
  one.write_text("txt_myDMGup", "5");
  other.write_text("txt_myDMGup", "6");
  tessaloom::WeaponComparison comparison;
  comparison.compute(one, 100);
  bool first = false;
  for (auto _ : state) {
    comparison.compute(first ? one : other, 100);
    first = !first;
    benchmark::DoNotOptimize(comparison.rows()[51].low);
  }
}
BENCHMARK(BM_CompareWeapons);

// A new stamina in the comparison window: the swing times and next steps of
// every row again, the adjusted speeds kept.
void BM_CompareWeaponsNewStamina(benchmark::State& state) {
  const Calculator calc = SetUpCharacter();
  tessaloom::WeaponComparison comparison;
  std::int32_t stamina = 100;
  for (auto _ : state) {
    stamina = stamina == 100 ? 101 : 100;
    comparison.compute(calc, stamina);
    benchmark::DoNotOptimize(comparison.rows()[51].next);
  }
}
BENCHMARK(BM_CompareWeaponsNewStamina);

// Every column of every row, as after a new speed increase: two characters
// that differ in it, taken in turn.
void BM_CompareWeaponsNewSpeeds(benchmark::State& state) {
  Calculator one = SetUpCharacter();
  Calculator other = SetUpCharacter();
  other.choose_speed(2);  // "10"
  tessaloom::WeaponComparison comparison;
  bool first = true;
  for (auto _ : state) {
    comparison.compute(first ? one : other, 100);
    first = !first;
    benchmark::DoNotOptimize(comparison.rows()[51].next);
  }
}
BENCHMARK(BM_CompareWeaponsNewSpeeds);

// The same bonuses, total, damage range and breakpoint table from integers,
// with no texts at all: the least any recalculation can cost.
struct FloorResult {
  int total, low, high, columns;
  std::array<int, 10> stamina, tenths;
};

int bonus(int value, double factor, int extra) {
  const int rounded = static_cast<int>(std::nearbyint(value * factor));
  return value >= 100 ? rounded % 100 + extra : rounded % 100;
}

FloorResult Floor(int str, int tac, int ana, int lbj, int flat, int low, int high, int base,
                  int increase) {
  FloorResult r{};
  r.total = 100 + bonus(str, 0.3, 5) + bonus(tac, 0.62, 6) + bonus(ana, 0.49, 5) +
            bonus(lbj, 0.2, 10) + flat;
  r.low = low * r.total / 100;
  r.high = high * r.total / 100;
  const int speed = static_cast<int>(std::nearbyint(base * (1.0 + increase / 100.0) * 10.0)) / 10;
  int best = 999;
  for (int stamina = 10; stamina < 300; ++stamina) {
    const int n = 40000 - speed * (stamina + 100);
    const int d = (stamina + 100) * speed * 2;
    const int thousandths = static_cast<int>(std::nearbyint(static_cast<double>(n) / d * 1000.0));
    const int tenths = (thousandths / 500 + 1) * 5;
    if (tenths < best) {
      if (r.columns > 9) break;
      best = tenths;
      r.stamina[r.columns] = stamina;
      r.tenths[r.columns] = tenths;
      ++r.columns;
    }
  }
  return r;
}

void BM_Floor(benchmark::State& state) {
  int inputs[] = {100, 100, 100, 100, 0, 13, 15, 36, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(inputs);
    benchmark::DoNotOptimize(Floor(inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], inputs[5],
                                   inputs[6], inputs[7], inputs[8]));
  }
}
BENCHMARK(BM_Floor);

// The same results with the table solved per column and every text Recalc
// writes put into fixed buffers: the least work that still yields the texts.
struct TightTexts {
  // Total, low, high, speed, the twenty cells, the Lumberjacking bonus.
  std::array<std::array<char, 8>, 25> text;
  std::array<std::uint8_t, 25> size;
};

int put_digits(char* out, int value) {
  char reversed[8];
  int count = 0;
  const bool negative = value < 0;
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int size = 0;
  if (negative) out[size++] = '-';
  while (count > 0) out[size++] = reversed[--count];
  return size;
}

void put(TightTexts& t, int slot, int value) {
  t.size[slot] = static_cast<std::uint8_t>(put_digits(t.text[slot].data(), value));
}

void put_dash(TightTexts& t, int slot) {
  t.text[slot][0] = '-';
  t.size[slot] = 1;
}

// Half seconds h as seconds: "3", "2.5".
void put_halves(TightTexts& t, int slot, int halves) {
  int size = put_digits(t.text[slot].data(), halves / 2);
  if (halves % 2 != 0) {
    t.text[slot][size++] = '.';
    t.text[slot][size++] = '5';
  }
  t.size[slot] = static_cast<std::uint8_t>(size);
}

// Only for positive speeds, which is all this floor is run with.
int halves_at(int load) {
  return std::max((40'000'000 / load + 1) / 1000, 1);
}

// The time at a load known to be at most h half seconds, by products alone.
int halves_at_most(int load, int halves) {
  while (halves > 1 && std::int64_t{1000 * halves - 1} * load > 40'000'000) --halves;
  return halves;
}

// Index h: the largest speed × (stamina + 100) whose time is above h half seconds.
constexpr auto kLoadAbove = [] {
  std::array<int, 200> loads{};
  for (int half = 0; half < 200; ++half) loads[half] = 40'000'000 / (1000 * half + 999);
  return loads;
}();

void tight_floor(TightTexts& t, int str, int tac, int ana, int lbj, int flat, int low, int high,
                 int base, int increase, bool axe) {
  const int lbj_bonus = axe ? bonus(lbj, 0.2, 10) : 0;
  put(t, 24, lbj_bonus);
  const int total =
      100 + bonus(str, 0.3, 5) + bonus(tac, 0.62, 6) + bonus(ana, 0.49, 5) + lbj_bonus + flat;
  const int speed = static_cast<int>(std::nearbyint(base * (1.0 + increase / 100.0) * 10.0)) / 10;
  put(t, 0, total);
  put(t, 1, low * total / 100);
  put(t, 2, high * total / 100);
  put(t, 3, speed);
  // Division by the speed as a product with its rounded-up inverse (exact for
  // the table's dividends).
  const std::uint64_t inverse = (std::uint64_t{1} << 32) / static_cast<unsigned>(speed) + 1;
  const auto first_at_most = [&](int halves) {
    return static_cast<int>((static_cast<std::uint64_t>(kLoadAbove[halves]) * inverse) >> 32) - 99;
  };
  int stamina = 10;
  int halves = halves_at(speed * (stamina + 100));
  if (halves > 199) {
    stamina = first_at_most(199);
    halves = halves_at_most(speed * (stamina + 100), 199);
  }
  std::array<int, 10> staminas{}, times{};
  int columns = 0;
  while (stamina < 300 && columns < 10) {
    staminas[columns] = stamina;
    times[columns] = halves;
    ++columns;
    if (halves == 1) break;
    stamina = first_at_most(halves - 1);
    halves = halves_at_most(speed * (stamina + 100), halves - 1);
  }
  for (int column = 0; column < 10; ++column) {
    if (column < columns) {
      put(t, 4 + column, staminas[column]);
      put_halves(t, 14 + column, times[column]);
    } else {
      put_dash(t, 4 + column);
      put_dash(t, 14 + column);
    }
  }
}

std::string_view text_of(const TightTexts& t, int slot) {
  return {t.text[slot].data(), t.size[slot]};
}

void BM_TightFloor(benchmark::State& state) {
  int inputs[] = {100, 100, 100, 100, 0, 13, 15, 36, 0, 0};
  TightTexts texts{};
  // The floor must give the calculator's texts, or it measures something else.
  tight_floor(texts, inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], inputs[5], inputs[6],
              inputs[7], inputs[8], inputs[9] != 0);
  const Calculator calc = SetUpCharacter();
  using tessaloom::Field;
  const Field slots[4] = {Field::txt_myTotalDMG, Field::lbl_myWepMinDMG2, Field::lbl_myWepMaxDMG2,
                          Field::lbl_myWepSPD2};
  for (int slot = 0; slot < 25; ++slot) {
    const Field field = slot < 4    ? slots[slot]
                        : slot < 14 ? tessaloom::spd_field(slot - 4)
                        : slot < 24 ? tessaloom::spd_at_field(slot - 14)
                                    : Field::lbl_myLBJDMG;
    if (text_of(texts, slot) != calc.text(field)) {
      state.SkipWithError("the tight floor's texts differ from the calculator's");
      return;
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(inputs);
    tight_floor(texts, inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], inputs[5], inputs[6],
                inputs[7], inputs[8], inputs[9] != 0);
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(BM_TightFloor);

// A player's slider step: the scroll, the box's change handling and Recalc.
void BM_SliderStep(benchmark::State& state) {
  Calculator calc = SetUpCharacter();
  int value = 10;
  for (auto _ : state) {
    calc.scroll(tessaloom::Slider::sld_myStr, value);
    value = value == 160 ? 10 : value + 1;
  }
}
BENCHMARK(BM_SliderStep);

// Typing a three-character value, one keystroke at a time.
void BM_TypeValue(benchmark::State& state) {
  Calculator calc = SetUpCharacter();
  for (auto _ : state) {
    for (const char* text : {"", "1", "12", "120"})
      calc.write_text(tessaloom::Field::txt_myTAC, text);
  }
}
BENCHMARK(BM_TypeValue);

}  // namespace

BENCHMARK_MAIN();

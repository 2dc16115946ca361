// Recalculation through the field texts against the bare arithmetic floor.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "calc/calculator.h"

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

// The same bonuses, total, damage range and breakpoint table from integers,
// with no texts at all: the least any recalculation can cost.
struct FloorResult {
  int total, low, high, columns;
  std::array<int, 10> stamina, tenths;
};

int Bonus(int value, double factor, int extra) {
  const int rounded = static_cast<int>(std::nearbyint(value * factor));
  return value >= 100 ? rounded % 100 + extra : rounded % 100;
}

FloorResult Floor(int str, int tac, int ana, int lbj, int flat, int low, int high, int base,
                  int increase) {
  FloorResult r{};
  r.total = 100 + Bonus(str, 0.3, 5) + Bonus(tac, 0.62, 6) + Bonus(ana, 0.49, 5) +
            Bonus(lbj, 0.2, 10) + flat;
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

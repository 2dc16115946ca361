// The comparison's full recompute against one recalculation of the
// calculator whose texts really change: every column of all 52 rows worked
// out again (new damage texts, a new speed increase and a new stamina at
// each step) against what the calculator itself does for one new increase.
#include <benchmark/benchmark.h>

#include "bench/fixed_iterations.h"
#include "calc/calculator.h"
#include "calc/compare.h"

namespace {

using tessaloom::Calculator;

Calculator character(const char* flat, const char* increase) {
  Calculator calc;
  calc.write_text("txt_myStr", "100");
  calc.write_text("txt_myTAC", "100");
  calc.write_text("txt_myANA", "100");
  calc.write_text("txt_myLBJ", "100");
  calc.write_text("txt_myDMGup", flat);
  calc.write_text("Combo1", increase);
  calc.validate_speed();
  calc.choose_weapon(1, 0);
  return calc;
}

// Two characters in turn, each with its own damage and speed increase, and
// the stamina moved each time: nothing the comparison keeps is of use.
void BM_CompareFullRecompute(benchmark::State& state) {
  const Calculator one = character("5", "10");
  const Calculator other = character("6", "15");
  tessaloom::WeaponComparison comparison;
  bool first = false;
  for (auto _ : state) {
    comparison.compute(first ? one : other, first ? 100 : 101);
    first = !first;
    benchmark::DoNotOptimize(comparison.speeds(51).next_increase);
  }
}
TESSALOOM_BENCHMARK(BM_CompareFullRecompute);

// The floor: a new speed increase taken by the calculator, whose Recalc
// writes a new breakpoint table and speed each time.
void BM_RecalcOfChangedTexts(benchmark::State& state) {
  Calculator calc = character("5", "10");
  bool first = false;
  for (auto _ : state) {
    calc.write_text("Combo1", first ? "10" : "15");
    calc.validate_speed();
    first = !first;
    benchmark::DoNotOptimize(calc.text(tessaloom::Field::lbl_SPDat8));
  }
}
TESSALOOM_BENCHMARK(BM_RecalcOfChangedTexts);

}  // namespace

BENCHMARK_MAIN();

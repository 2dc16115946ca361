// Recalculation through the field texts against two floors: the bare arithmetic
// of the rules' loop, and the least work that gives the same texts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/tight_floor.h"
#include "calc/calculator.h"
#include "calc/catalogue.h"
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

// A fixed mix of the events a player makes whose texts change: a key in each
// box, a pick in each group, a new speed increase, drawn from a seeded
// generator (its own arithmetic on mt19937's numbers, the same everywhere),
// each with what the character is after it, for the floor.
struct MixEvent {
  enum class Kind { kKey, kPick, kSpeed } kind;
  tessaloom::Field box;
  std::string text;
  int group, position, speed_index;
  tessaloom::bench::FloorInputs after;
};

int number_of(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::vector<MixEvent> make_mix() {
  using tessaloom::Field;
  std::mt19937 random(32);
  const auto below = [&random](int end) {
    return static_cast<int>(random() % static_cast<unsigned>(end));
  };
  struct Box {
    Field field;
    int tessaloom::bench::FloorInputs::*value;
    int low, high;
  };
  const Box boxes[] = {{Field::txt_myStr, &tessaloom::bench::FloorInputs::str, 10, 160},
                       {Field::txt_myTAC, &tessaloom::bench::FloorInputs::tac, 0, 120},
                       {Field::txt_myANA, &tessaloom::bench::FloorInputs::ana, 0, 120},
                       {Field::txt_myLBJ, &tessaloom::bench::FloorInputs::lbj, 0, 100},
                       {Field::txt_myDMGup, &tessaloom::bench::FloorInputs::flat, 0, 100}};
  // SetUpCharacter's state.
  tessaloom::bench::FloorInputs now{100, 100, 100, 100, 0, 13, 15, 36, 0, false};
  int group = 1, position = 0, speed_index = 0;
  std::vector<MixEvent> mix;
  while (mix.size() < 96) {
    MixEvent event{};
    switch (below(3)) {
      case 0: {
        const Box& box = boxes[below(5)];
        int value = now.*box.value;
        while (value == now.*box.value) value = box.low + below(box.high - box.low + 1);
        now.*box.value = value;
        event.kind = MixEvent::Kind::kKey;
        event.box = box.field;
        event.text = std::to_string(value);
        break;
      }
      case 1: {
        const int new_group = 1 + below(tessaloom::kGroupCount);
        const int size = tessaloom::category_of(new_group).size;
        int new_position = position;
        while (new_group == group && new_position == position) new_position = below(size);
        if (new_group != group) new_position = below(size);
        group = new_group;
        position = new_position;
        const tessaloom::WeaponRow row = tessaloom::lookup_row(group, position);
        now.low = number_of(row.min_dmg);
        now.high = number_of(row.max_dmg);
        now.base = number_of(row.speed);
        now.axe = tessaloom::category_of(group).axe_flag == 1;
        event.kind = MixEvent::Kind::kPick;
        event.group = group;
        event.position = position;
        break;
      }
      default: {
        int index = speed_index;
        while (index == speed_index)
          index = below(static_cast<int>(tessaloom::kSpeedIncreaseList.size()));
        speed_index = index;
        now.increase = number_of(tessaloom::kSpeedIncreaseList[static_cast<std::size_t>(index)]);
        event.kind = MixEvent::Kind::kSpeed;
        event.speed_index = index;
        break;
      }
    }
    event.after = now;
    mix.push_back(std::move(event));
  }
  return mix;
}

const std::vector<MixEvent>& recalc_mix() {
  static const std::vector<MixEvent> mix = make_mix();
  return mix;
}

void play(Calculator& calc, const MixEvent& event) {
  switch (event.kind) {
    case MixEvent::Kind::kKey:
      calc.write_text(event.box, event.text);
      break;
    case MixEvent::Kind::kPick:
      calc.choose_weapon(event.group, event.position);
      break;
    case MixEvent::Kind::kSpeed:
      calc.choose_speed(event.speed_index);
      break;
  }
}

// A recalculation in which nothing changes: every write is skipped as
// unchanged. Reported beside the real one so that neither hides the other.
void BM_RecalcNoChange(benchmark::State& state) {
  Calculator calc = SetUpCharacter();
  for (auto _ : state) {
    calc.validate_speed();
    benchmark::DoNotOptimize(calc.text(tessaloom::Field::lbl_SPDat8));
  }
}
TESSALOOM_BENCHMARK(BM_RecalcNoChange);

// The events a player makes, each one changing texts: one event per iteration,
// from the mix in turn.
void BM_Recalc(benchmark::State& state) {
  const std::vector<MixEvent>& mix = recalc_mix();
  Calculator calc = SetUpCharacter();
  // Every event of the mix must change what the window shows, in every round
  // (the observer hears only of calls that changed something).
  int changed = 0;
  calc.set_observer([&changed](const tessaloom::Changes&) { ++changed; });
  for (int round = 0; round < 2; ++round)
    for (const MixEvent& event : mix) play(calc, event);
  calc.set_observer(nullptr);
  if (changed != 2 * static_cast<int>(mix.size())) {
    state.SkipWithError("an event of the mix changed nothing");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    play(calc, mix[next]);
    next = next + 1 == mix.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(calc.text(tessaloom::Field::lbl_SPDat8));
  }
}
TESSALOOM_BENCHMARK(BM_Recalc);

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
TESSALOOM_BENCHMARK(BM_CompareWeapons);

// A new stamina in the comparison window: the swing times and next steps of
// every row again, the adjusted speeds kept.
void BM_CompareWeaponsNewStamina(benchmark::State& state) {
  const Calculator calc = SetUpCharacter();
  tessaloom::WeaponComparison comparison;
  std::int32_t stamina = 100;
  for (auto _ : state) {
    stamina = stamina == 100 ? 101 : 100;
    comparison.compute(calc, stamina);
    benchmark::DoNotOptimize(comparison.speeds(51).next);
  }
}
TESSALOOM_BENCHMARK(BM_CompareWeaponsNewStamina);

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
    benchmark::DoNotOptimize(comparison.speeds(51).next);
  }
}
TESSALOOM_BENCHMARK(BM_CompareWeaponsNewSpeeds);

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
TESSALOOM_BENCHMARK(BM_Floor);

// The same texts as each event of the mix by the least work that yields
// them (bench/tight_floor.h; tests/tight_floor_test.cpp holds it to the
// calculator's texts).
void BM_TightFloor(benchmark::State& state) {
  const std::vector<MixEvent>& mix = recalc_mix();
  tessaloom::bench::FloorTexts texts{};
  std::size_t next = 0;
  for (auto _ : state) {
    tessaloom::bench::tight_floor(mix[next].after, texts);
    next = next + 1 == mix.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(texts);
  }
}
TESSALOOM_BENCHMARK(BM_TightFloor);

// A player's slider step: the scroll, the box's change handling and Recalc.
void BM_SliderStep(benchmark::State& state) {
  Calculator calc = SetUpCharacter();
  int value = 10;
  for (auto _ : state) {
    calc.scroll(tessaloom::Slider::sld_myStr, value);
    value = value == 160 ? 10 : value + 1;
  }
}
TESSALOOM_BENCHMARK(BM_SliderStep);

// Typing a three-character value, one keystroke at a time.
void BM_TypeValue(benchmark::State& state) {
  Calculator calc = SetUpCharacter();
  for (auto _ : state) {
    for (const char* text : {"", "1", "12", "120"})
      calc.write_text(tessaloom::Field::txt_myTAC, text);
  }
}
TESSALOOM_BENCHMARK(BM_TypeValue);

}  // namespace

BENCHMARK_MAIN();

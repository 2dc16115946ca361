// The comparison's own arithmetic: where the next faster swing starts, the
// steps of a whole stamina range, and each row's failures, each held to
// SwingTimeUnits and to the calculator itself.
#include "calc/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "calc/damage.h"
#include "calc/reasons.h"

namespace tessaloom {
namespace {

// Every 16-bit speed at every stamina against a plain walk over
// SwingTimeUnits: the next stamina whose time is shorter, found from the top.
TEST(NextBreakpoint, MatchesAWalkOverSwingTimeUnitsForEverySpeedAndStamina) {
  for (int s = -32768; s <= 32767; ++s) {
    if (s == 0) continue;
    const auto speed = static_cast<std::int16_t>(s);
    std::array<std::int32_t, kStaminaEnd> time{};
    for (std::int32_t c = kFirstStamina; c <= kLastStamina; ++c)
      time[c] = *SwingTimeUnits(c, speed);
    std::vector<std::optional<Breakpoint>> expected(kStaminaEnd);
    for (std::int32_t c = kLastStamina; c >= kFirstStamina; --c) {
      // The next drop after c is c + 1 when its time is shorter, else c + 1's own next drop
      // (times never rise for a positive speed, never fall for a negative one).
      if (c == kLastStamina) {
        expected[c] = std::nullopt;
      } else if (time[c + 1] < time[c]) {
        expected[c] = Breakpoint{c + 1, time[c + 1]};
      } else if (expected[c + 1] && expected[c + 1]->tenths < time[c]) {
        expected[c] = expected[c + 1];
      } else {
        expected[c] = std::nullopt;
      }
    }
    for (std::int32_t c = kFirstStamina; c <= kLastStamina; ++c) {
      ASSERT_EQ(next_breakpoint(c, speed), expected[c]) << "speed " << s << " stamina " << c;
    }
  }
}

// The least further increase against a plain walk up from the calculator's
// increase, one percent at a time, over AdjustedSpeed read back in 16 bits
// and SwingTimeUnits, for every catalogue base speed.
TEST(NextIncrease, MatchesAPlainWalkUpTheIncreases) {
  std::vector<std::int16_t> increases;
  for (int i = -100; i <= 160; ++i) increases.push_back(static_cast<std::int16_t>(i));
  for (const int i : {999, 5000, 32000, 32766, 32767})
    increases.push_back(static_cast<std::int16_t>(i));
  std::vector<int> bases;
  for (const WeaponRow& w : kWeaponCatalogue) {
    const int base = std::stoi(std::string(w.speed));
    if (std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
  }
  const auto speed_at = [](int base, int increase) -> std::optional<std::int16_t> {
    const std::optional<std::int32_t> adjusted =
        AdjustedSpeed(static_cast<double>(base), static_cast<std::int16_t>(increase));
    if (!adjusted || *adjusted < -32768 || *adjusted > 32767) return std::nullopt;
    return static_cast<std::int16_t>(*adjusted);
  };
  for (const int base : bases) {
    for (const std::int16_t increase : increases) {
      const std::optional<std::int16_t> speed = speed_at(base, increase);
      if (!speed || *speed <= 0) continue;
      // 0 and 300 lie outside the comparison's staminas, where the search walks.
      for (const std::int32_t stamina : {0, 10, 57, 100, 299, 300}) {
        const std::int32_t now = *SwingTimeUnits(stamina, *speed);
        std::optional<IncreaseStep> walked;
        for (int further = 1; increase + further <= 32767; ++further) {
          const std::optional<std::int16_t> faster = speed_at(base, increase + further);
          if (!faster) break;  // a larger increase never comes back within 16 bits
          const std::optional<std::int32_t> time = SwingTimeUnits(stamina, *faster);
          if (time && *time < now) {
            walked = IncreaseStep{static_cast<std::int16_t>(further), *time};
            break;
          }
        }
        ASSERT_EQ(next_increase(static_cast<std::int16_t>(base), increase, stamina, now), walked)
            << "base " << base << " increase " << increase << " stamina " << stamina;
      }
    }
  }
}

// The comparison's adjusted speed in whole numbers against AdjustedSpeed in
// doubles, for every base speed up to the catalogue's fastest and every
// 16-bit increase.
TEST(LabelSpeed, IsAdjustedSpeedReadBackForEveryBaseAndIncrease) {
  for (std::size_t base = 1; base <= WeaponComparison::kMostBaseSpeed; ++base) {
    for (int i = -32768; i <= 32767; ++i) {
      const auto increase = static_cast<std::int16_t>(i);
      const std::optional<std::int32_t> adjusted =
          AdjustedSpeed(static_cast<double>(base), increase);
      std::optional<std::int16_t> expected;
      if (adjusted && *adjusted >= -32768 && *adjusted <= 32767)
        expected = static_cast<std::int16_t>(*adjusted);
      if (label_speed(base, increase) != expected) {
        ADD_FAILURE() << "base " << base << " increase " << i;
        return;
      }
    }
  }
  // Where the tenths end in a half exactly, the doubles decide either way.
  EXPECT_EQ(label_speed(31, 45), std::int16_t{44}) << "449.5 tenths, 449.4999… in doubles";
  EXPECT_EQ(label_speed(5, 39), std::int16_t{7}) << "69.5 tenths, 69.5000… in doubles";
}

// The search for the next increase step rests on this: for every catalogue
// base speed the adjusted speed never falls as the increase rises, over the
// whole 16-bit range.
TEST(AdjustedSpeed, NeverFallsAsTheIncreaseRisesForACatalogueBase) {
  for (const WeaponRow& w : kWeaponCatalogue) {
    const double base = std::stoi(std::string(w.speed));
    std::int32_t before = *AdjustedSpeed(base, -32768);
    for (int i = -32767; i <= 32767; ++i) {
      const std::int32_t speed = *AdjustedSpeed(base, static_cast<std::int16_t>(i));
      if (speed < before) {
        ADD_FAILURE() << "base " << base << " falls at increase " << i;
        return;
      }
      before = speed;
    }
  }
}

// The comparison's times come from the integer form of the breakpoint
// table's solve: the same as SwingTimeUnits at every positive speed and
// every stamina the comparison evaluates.
TEST(PositiveSwingTenths, IsSwingTimeUnitsForEveryPositiveSpeedAndStamina) {
  for (int s = 1; s <= 32767; ++s) {
    const auto speed = static_cast<std::int16_t>(s);
    for (std::int32_t c = kFirstStamina; c <= kLastStamina; ++c) {
      if (positive_swing_tenths(speed, c) != *SwingTimeUnits(c, speed)) {
        ADD_FAILURE() << "speed " << s << " stamina " << c;
        return;
      }
    }
  }
}

// The calculator's table lets in no time of 99.9 s or more: at a speed of 1
// it starts at stamina 101, and it starts at 10 where every time is shorter.
TEST(FormTableStart, IsTheTablesFirstColumn) {
  EXPECT_EQ(form_table_start(1), (Breakpoint{101, 995}));
  EXPECT_EQ(form_table_start(46), (Breakpoint{10, 35}));
  EXPECT_EQ(form_table_start(0), std::nullopt);
  EXPECT_EQ(form_table_start(-5), std::nullopt);
}

TEST(NextBreakpoint, HasNoneAtSpeedZero) {
  EXPECT_EQ(next_breakpoint(10, 0), std::nullopt);
  EXPECT_TRUE(swing_steps(0).empty());
}

// The first ten steps are the calculator's breakpoint table wherever it
// starts at stamina 10; past them the steps go on where the table stops.
TEST(SwingSteps, BeginWithTheBreakpointTable) {
  struct Case {
    const char* name;
    std::int16_t speed;
    std::vector<Breakpoint> steps;
  };
  const Case cases[] = {
      {"speed 60", 60, {{10, 30}, {12, 25}, {34, 20}, {67, 15}, {123, 10}, {234, 5}}},
      {"speed 59 opens its second step at 14",
       59,
       {{10, 30}, {14, 25}, {36, 20}, {70, 15}, {127, 10}, {240, 5}}},
      {"speed 105 stops at half a second", 105, {{10, 15}, {28, 10}, {91, 5}}},
      {"speed 25 goes past the table's tenth column",
       25,
       {{10, 70},
        {15, 65},
        {24, 60},
        {34, 55},
        {46, 50},
        {61, 45},
        {78, 40},
        {101, 35},
        {129, 30},
        {167, 25},
        {221, 20}}},
      {"a negative speed has one time", -1, {{10, -1815}}},
  };
  for (const Case& c : cases) EXPECT_EQ(swing_steps(c.speed), c.steps) << c.name;
}

TEST(Groups, LabelsAndRows) {
  const char* const labels[] = {"Sword 1H",   "Sword 2H", "Sword Axe", "Fencing 1H",
                                "Fencing 2H", "Mace 1H",  "Mace 2H",   "Bow 2H"};
  for (int group = 1; group <= kGroupCount; ++group) {
    EXPECT_EQ(group_label(group), labels[group - 1]);
    const WeaponCategory& category = category_of(group);
    EXPECT_EQ(group_of_row(category.first_row), group);
    EXPECT_EQ(group_of_row(category.first_row + category.size - 1), group);
  }
  EXPECT_THROW(group_of_row(52), std::out_of_range);
  EXPECT_THROW(group_of_row(-1), std::out_of_range);
}

// A form with the given texts written as the player would.
Calculator form_with(std::initializer_list<std::pair<const char*, const char*>> texts) {
  Calculator form;
  for (const auto& [box, text] : texts) form.write_text(box, text);
  return form;
}

TEST(WeaponComparison, FailsEachRowWhereChoosingItWouldFail) {
  struct Case {
    const char* name;
    Calculator form;
    int row;
    std::optional<Field> damage_blame, speed_blame;
    const char* reason;
  };
  const Case cases[] = {
      {"flat increase not a number", form_with({{"txt_myDMGup", "x"}}), 0, Field::txt_myDMGup,
       std::nullopt, reasons::kNotNumeric},
      {"flat increase overflows the largest base", form_with({{"txt_myDMGup", "2e3"}}), 49,
       Field::txt_myDMGup, std::nullopt, reasons::kDamageOverflow},
      {"the total itself overflows", form_with({{"txt_myDMGup", "3.27e4"}}), 35, Field::txt_myDMGup,
       std::nullopt, reasons::kTotalOverflow},
      {"Lumberjacking counts for an axe", form_with({{"txt_myLBJ", "x"}}), 16, Field::txt_myLBJ,
       std::nullopt, reasons::kNotNumeric},
      {"speed increase out of range", form_with({{"Combo1", "1e5"}}), 3, std::nullopt,
       Field::Combo1, reasons::kOutOfRange},
      {"speed increase not a number", form_with({{"Combo1", ""}}), 3, std::nullopt, Field::Combo1,
       reasons::kNotNumeric},
      {"speed 0", form_with({{"Combo1", "-100"}}), 3, std::nullopt, Field::Combo1,
       reasons::kSpeedZero},
  };
  for (const Case& c : cases) {
    WeaponComparison comparison;
    comparison.compute(c.form, 100);
    const ComparedWeapon& w = comparison.rows()[static_cast<std::size_t>(c.row)];
    const ComparedSpeed& s = comparison.speeds(static_cast<std::size_t>(c.row));
    const std::optional<Failure> failure = c.damage_blame ? w.damage_failure : s.speed_failure();
    ASSERT_TRUE(failure) << c.name;
    EXPECT_EQ(failure->field, c.damage_blame ? *c.damage_blame : *c.speed_blame) << c.name;
    EXPECT_STREQ(failure->reason.data(), c.reason) << c.name;
    EXPECT_FALSE(w.per_second) << c.name;
    if (c.damage_blame) {
      EXPECT_FALSE(w.low || w.high) << c.name;
      EXPECT_TRUE(s.tenths) << c.name << ": the speed does not depend on it";
    } else {
      EXPECT_FALSE(s.tenths || s.next) << c.name;
      EXPECT_TRUE(w.low) << c.name << ": the damage does not depend on it";
    }
  }
}

TEST(WeaponComparison, LumberjackingLeavesTheOtherGroupsAlone) {
  WeaponComparison comparison;
  comparison.compute(form_with({{"txt_myLBJ", "x"}}), 100);
  for (int row = 0; row < kWeaponCount; ++row) {
    const bool axe = group_of_row(row) == 3;
    EXPECT_EQ(comparison.rows()[static_cast<std::size_t>(row)].damage_failure.has_value(), axe)
        << row;
  }
}

TEST(WeaponComparison, AnOverflowingIncreaseFailsOnlyTheLargerBases) {
  WeaponComparison comparison;
  // 100 + 2000: base 15 gives 31,500 and fits, base 16 gives 33,600 and does not.
  comparison.compute(form_with({{"txt_myDMGup", "2e3"}}), 100);
  for (int row = 0; row < kWeaponCount; ++row) {
    const ComparedWeapon& w = comparison.rows()[static_cast<std::size_t>(row)];
    const bool fits = *ToInt16(kWeaponCatalogue[static_cast<std::size_t>(row)].max_dmg) <= 15;
    EXPECT_EQ(w.low.has_value(), fits) << row;
  }
}

TEST(WeaponComparison, DamagePerSecondIsTheMeanOverTheSwingTime) {
  Calculator form;
  for (const char* box : {"txt_myStr", "txt_myTAC", "txt_myANA"}) form.write_text(box, "100");
  WeaponComparison comparison;
  comparison.compute(form, 100);
  // Katana: base 11 to 13 at 100 + 35 + 68 + 54 = 257 gives 28 to 33; speed
  // 46 at stamina 100 swings in 2 seconds.
  const ComparedWeapon& katana = comparison.rows()[5];
  EXPECT_EQ(katana.low, 28);
  EXPECT_EQ(katana.high, 33);
  EXPECT_EQ(comparison.speeds(5).tenths, 20);
  EXPECT_EQ(katana.per_second, 15.25);
  EXPECT_EQ(comparison.speeds(5).next, (Breakpoint{118, 15}));

  // A speed below 0 has no swing time, and so no estimate.
  comparison.compute(form_with({{"Combo1", "-150"}}), 100);
  const ComparedSpeed& negative = comparison.speeds(5);
  ASSERT_TRUE(negative.speed);
  EXPECT_LT(*negative.speed, 0);
  EXPECT_FALSE(negative.tenths);
  ASSERT_TRUE(negative.speed_failure());
  EXPECT_EQ(negative.speed_failure()->reason, std::string_view(kNoSwing));
  EXPECT_FALSE(comparison.rows()[5].per_second) << "no estimate without a swing time";
}

// What one base speed's columns are by the public functions alone, one
// increase and stamina at a time, nothing kept.
ComparedSpeed speed_columns(std::size_t base, std::string_view increase_text,
                            std::int32_t stamina) {
  const std::optional<std::int16_t> increase = ToInt16(increase_text);
  const auto reason_of = [](std::optional<std::int16_t> speed,
                            std::optional<std::int32_t> tenths) -> std::string_view {
    if (!speed) return reasons::kOutOfRange;
    if (*speed == 0) return reasons::kSpeedZero;
    if (*speed < 0) return kNoSwing;
    return tenths ? "" : reasons::kSpeedZero;
  };
  const auto time_of = [stamina](std::optional<std::int16_t> speed) {
    return speed && *speed > 0 ? SwingTimeUnits(stamina, *speed) : std::nullopt;
  };
  ComparedSpeed out;
  std::array<std::string_view, 1 + kSideIncreases> why{};
  if (increase) {
    out.speed = label_speed(base, *increase);
    out.tenths = time_of(out.speed);
    why[0] = reason_of(out.speed, out.tenths);
    if (out.tenths) {
      out.next = next_breakpoint(stamina, *out.speed, *out.tenths);
      out.next_increase =
          next_increase(static_cast<std::int16_t>(base), *increase, stamina, *out.tenths);
    }
    if (out.speed && *out.speed > 0) out.table_start = form_table_start(*out.speed);
  } else {
    why[0] = reasons::not_converted(increase_text);
  }
  for (std::size_t k = 0; k < kSideIncreases; ++k) {
    TimeAtIncrease& side = out.side[k];
    const std::int32_t further = k < kFurtherIncreases.size() ? kFurtherIncreases[k] : 0;
    if (k == kFurtherIncreases.size()) {
      side.increase = kListedIncreaseCap;
    } else if (increase && *increase + further <= 32767) {
      side.increase = static_cast<std::int16_t>(*increase + further);
    }
    if (side.increase) {
      const std::optional<std::int16_t> speed = label_speed(base, *side.increase);
      side.tenths = time_of(speed);
      why[1 + k] = reason_of(speed, side.tenths);
    } else {
      why[1 + k] = increase ? reasons::kOutOfRange : reasons::not_converted(increase_text);
    }
  }
  // Each reason as the code that stands for it.
  const auto code_of = [](std::string_view reason) {
    for (const NoTime code :
         {NoTime::kNotNumeric, NoTime::kOutOfRange, NoTime::kSpeedZero, NoTime::kNoSwing}) {
      if (failure_of(code)->reason == reason) return code;
    }
    return NoTime::kNone;
  };
  out.why = code_of(why[0]);
  for (std::size_t k = 0; k < kSideIncreases; ++k) out.side[k].why = code_of(why[1 + k]);
  return out;
}

// The kept columns against the functions, through new increases and new
// staminas in turn, the edges of both ranges and beyond them among them.
TEST(WeaponComparison, EverySpeedColumnIsWhatTheFunctionsGive) {
  // Beside a player's: the ends of the increases whose speeds are kept at
  // hand, where an increase and the ones beside it fall either side.
  const char* const increases[] = {"0",     "10",    "-95", "-99", "-100", "-150",
                                   "32740", "32767", "1e5", "x",   "-128", "-129",
                                   "-158",  "-159",  "97",  "98",  "127",  "128"};
  const std::int32_t staminas[] = {100, 10, 298, 299, -100, 5, 300, 4000};
  std::vector<Calculator> forms;
  for (const char* increase : increases) forms.push_back(form_with({{"Combo1", increase}}));
  WeaponComparison comparison;
  const auto check = [&](std::size_t f, std::int32_t stamina) {
    comparison.compute(forms[f], stamina);
    for (std::size_t row = 0; row < kWeaponCount; ++row) {
      const std::size_t base = *ToInt16(kWeaponCatalogue[row].speed);
      const ComparedSpeed expected = speed_columns(base, increases[f], stamina);
      ASSERT_EQ(comparison.speeds(row), expected)
          << "increase " << increases[f] << ", stamina " << stamina << ", row " << row;
    }
  };
  for (std::size_t f = 0; f < forms.size(); ++f) {
    for (const std::int32_t stamina : staminas) check(f, stamina);
  }
  // Every stamina, up and down, for increases whose speeds run from 0 to
  // far above the ones a player meets.
  for (const std::size_t f : {0, 1, 2, 3, 6}) {
    for (std::int32_t stamina = kFirstStamina; stamina <= kLastStamina; ++stamina)
      check(f, stamina);
    for (std::int32_t stamina = kLastStamina; stamina >= kFirstStamina; --stamina)
      check(f, stamina);
  }
}

// Both ends of every row's range as ScaledDamage gives them, for totals from
// far below 0 to where the larger bases overflow.
TEST(WeaponComparison, DamageIsScaledDamageOfBothEndsForEveryTotal) {
  for (const char* flat : {"-32000", "-3000", "-250", "-101", "-100", "-99", "0", "57", "2000"}) {
    const Calculator form = form_with({{"txt_myDMGup", flat}});
    WeaponComparison comparison;
    comparison.compute(form, 100);
    const auto bonus = [&form](Field field) { return *ToInt16(form.text(field)); };
    const std::optional<std::int16_t> total =
        TotalDamageIncrease(bonus(Field::lbl_myStrDMG), bonus(Field::lbl_myTACDMG),
                            bonus(Field::lbl_myANADMG), 0, *ToInt16(flat));
    ASSERT_TRUE(total) << flat;
    for (int row = 0; row < kWeaponCount; ++row) {
      if (group_of_row(row) == 3) continue;  // an axe adds Lumberjacking
      const WeaponRow& w = kWeaponCatalogue[static_cast<std::size_t>(row)];
      std::optional<std::int16_t> low = ScaledDamage(*ToInt16(w.min_dmg), *total);
      std::optional<std::int16_t> high = ScaledDamage(*ToInt16(w.max_dmg), *total);
      if (!low || !high) low = high = std::nullopt;
      const ComparedWeapon& got = comparison.rows()[static_cast<std::size_t>(row)];
      EXPECT_EQ(got.low, low) << flat << ", row " << row;
      EXPECT_EQ(got.high, high) << flat << ", row " << row;
      EXPECT_EQ(got.damage_failure.has_value(), !high) << flat << ", row " << row;
    }
  }
}

}  // namespace
}  // namespace tessaloom

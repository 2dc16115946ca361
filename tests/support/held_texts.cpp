// Every text a control can be given, worked out from the calculator's rules
// and data, not from the window: the fit tests measure each of them inside
// the real control.
#include "tests/support/held_texts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "calc/damage.h"
#include "calc/numeric.h"
#include "calc/speed.h"

namespace tessaloom::test {
namespace {

using layout::Control;
using layout::ListSource;

constexpr int kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr int kInt16Max = std::numeric_limits<std::int16_t>::max();

struct Range {
  int low = std::numeric_limits<int>::max();
  int high = std::numeric_limits<int>::min();
  void take(int value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

void add_range(std::vector<std::string>& texts, Range range) {
  for (int value = range.low; value <= range.high; ++value) texts.push_back(number_text(value));
}

// Every numeric text of one to three characters: what an entry box, or the
// speed box, takes from the keyboard.
const std::vector<std::string>& typed_texts() {
  static const std::vector<std::string> texts = [] {
    constexpr std::string_view kKeys = "0123456789-+.e";
    std::vector<std::string> all;
    std::string text;
    auto grow = [&](auto&& self, std::size_t length) -> void {
      if (!text.empty() && IsNumericText(text)) all.push_back(text);
      if (length == 3) return;
      for (char key : kKeys) {
        text.push_back(key);
        self(self, length + 1);
        text.pop_back();
      }
    };
    grow(grow, 0);
    return all;
  }();
  return texts;
}

// A bonus over every 16-bit value of its box ("data get" writes any of them).
Range bonus_range(std::int32_t (*bonus)(std::int16_t)) {
  Range range;
  for (int value = kInt16Min; value <= kInt16Max; ++value) {
    range.take(bonus(static_cast<std::int16_t>(value)));
  }
  return range;
}

// The flat increase: only typed, so three characters, or the slider's 0 to 100.
Range flat_range() {
  Range range;
  range.take(0);
  range.take(100);
  for (const std::string& text : typed_texts()) {
    if (const auto value = ToInt16(text)) range.take(*value);
  }
  return range;
}

Range total_range() {
  Range total;
  total.low = total.high = 100;
  for (auto* bonus : {&StrBonus, &TacBonus, &AnaBonus, &LbjBonus}) {
    const Range r = bonus_range(bonus);
    total.low += r.low;
    total.high += r.high;
  }
  const Range flat = flat_range();
  total.low = std::max(total.low + flat.low, kInt16Min);
  total.high = std::min(total.high + flat.high, kInt16Max);
  return total;
}

// The damage after the increase for every base the label's side can hold and
// every total; a product that overflows writes nothing.
Range damage_range(std::string_view first, std::string_view WeaponRow::*column) {
  std::set<std::string_view> bases = {first};
  for (const WeaponRow& row : kWeaponCatalogue) bases.insert(row.*column);
  const Range totals = total_range();
  Range range;
  for (std::string_view base : bases) {
    const std::int16_t b = *ToInt16(base);
    for (int t = totals.low; t <= totals.high; ++t) {
      if (const auto damage = ScaledDamage(b, static_cast<std::int16_t>(t))) range.take(*damage);
    }
  }
  return range;
}

// The adjusted speed grows with the increase for every base, so the ends of
// the 16-bit increases bound it.
Range speed_range() {
  std::set<std::string_view> bases = {info_of(Field::lbl_myWepSPD).initial};
  for (const WeaponRow& row : kWeaponCatalogue) bases.insert(row.speed);
  Range range;
  for (std::string_view base : bases) {
    for (int increase : {kInt16Min, kInt16Max}) {
      if (const auto speed = AdjustedSpeed(base, number_text(increase))) range.take(*speed);
    }
  }
  return range;
}

// Times from 0.5 to 99.5 seconds for positive speeds; a negative speed
// gives column 0 alone, at stamina 10, at or below 0 seconds.
std::vector<std::string> time_texts(bool first_column) {
  std::set<std::string> times;
  for (std::int32_t tenths = 5; tenths < kNoTimeYet; tenths += 5) times.insert(tenths_text(tenths));
  if (!first_column) return {times.begin(), times.end()};
  const Range speeds = speed_range();
  for (int speed = std::max(speeds.low, kInt16Min); speed < 0; ++speed) {
    const auto tenths = SwingTimeUnits(kFirstStamina, static_cast<std::int16_t>(speed));
    if (tenths && *tenths < kNoTimeYet) times.insert(tenths_text(*tenths));
  }
  return {times.begin(), times.end()};
}

void add_column(std::vector<std::string>& texts, std::string_view initial,
                std::string_view WeaponRow::*column) {
  std::set<std::string_view> unique = {initial};
  for (const WeaponRow& row : kWeaponCatalogue) unique.insert(row.*column);
  texts.insert(texts.end(), unique.begin(), unique.end());
}

bool is_cell(Field field, Field (*column_field)(int)) {
  for (int column = 0; column < kBreakpointColumns; ++column) {
    if (column_field(column) == field) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> held_texts(const Control& control) {
  std::vector<std::string> texts;
  if (!control.field) return texts;
  const Field field = *control.field;
  const std::string_view initial = info_of(field).initial;
  const auto& typed = typed_texts();
  using enum Field;
  switch (field) {
    case txt_myStr:
    case txt_myDex:
    case txt_myInt:
      // An attribute reply decodes to any 16-bit value, or to 32768.
      texts = typed;
      add_range(texts, {kInt16Min, kInt16Max + 1});
      return texts;
    case txt_myTAC:
    case txt_myANA:
    case txt_myLBJ:
      // A skill reply is a 16-bit value in tenths.
      texts = typed;
      add_range(texts, {kInt16Min / 10, kInt16Max / 10});
      return texts;
    case txt_myDMGup:
    case Combo1:
      texts = typed;
      for (std::string_view entry : list_entries(control)) texts.emplace_back(entry);
      return texts;
    case txt_myTotalDMG:
      add_range(texts, total_range());
      return texts;
    case lbl_myStrDMG:
      add_range(texts, bonus_range(&StrBonus));
      return texts;
    case lbl_myTACDMG:
      add_range(texts, bonus_range(&TacBonus));
      return texts;
    case lbl_myANADMG:
      add_range(texts, bonus_range(&AnaBonus));
      return texts;
    case lbl_myLBJDMG:
      add_range(texts, bonus_range(&LbjBonus));
      return texts;
    case lbl_myWepMinDMG2:
      add_range(texts, damage_range(info_of(lbl_myWepMinDMG).initial, &WeaponRow::min_dmg));
      return texts;
    case lbl_myWepMaxDMG2:
      add_range(texts, damage_range(info_of(lbl_myWepMaxDMG).initial, &WeaponRow::max_dmg));
      return texts;
    case lbl_myWepSPD2:
      add_range(texts, speed_range());
      return texts;
    case lbl_myWepName:
      add_column(texts, initial, &WeaponRow::name);
      return texts;
    case lbl_myWepSpm1:
    case lbl_myWepSpm2:
      // Either move of any row can stand in either label.
      add_column(texts, initial, &WeaponRow::spm1);
      add_column(texts, initial, &WeaponRow::spm2);
      return texts;
    case lbl_myWepReq:
      add_column(texts, initial, &WeaponRow::req_str);
      return texts;
    case lbl_myWepMinDMG:
      add_column(texts, initial, &WeaponRow::min_dmg);
      return texts;
    case lbl_myWepMaxDMG:
      add_column(texts, initial, &WeaponRow::max_dmg);
      return texts;
    case lbl_myWepSPD:
      add_column(texts, initial, &WeaponRow::speed);
      return texts;
    default:
      break;
  }
  if (control.list == ListSource::kWeaponGroup) {
    const int group = control.list_arg;
    texts.emplace_back(initial);
    for (int chosen = 1; chosen <= kGroupCount; ++chosen) {
      if (chosen != group) texts.emplace_back(reset_caption(chosen, group));
    }
    for (std::string_view name : group_list(group)) texts.emplace_back(name);
  } else if (is_cell(field, &spd_field)) {
    texts.emplace_back(initial);
    add_range(texts, {kFirstStamina, kStaminaEnd - 1});
  } else if (is_cell(field, &spd_at_field)) {
    texts.emplace_back(initial);
    const auto times = time_texts(field == spd_at_field(0));
    texts.insert(texts.end(), times.begin(), times.end());
  }
  return texts;
}

}  // namespace tessaloom::test

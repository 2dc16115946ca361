#include "calc/compare.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "calc/damage.h"
#include "calc/numeric.h"
#include "calc/reasons.h"

namespace tessaloom {
namespace {

// The catalogue's number texts are plain digits that ToInt16 reads as they
// stand; converted here once, at compile time.
struct RowNumbers {
  std::int16_t min_dmg, max_dmg, speed;
  bool axe;
};

constexpr std::int16_t plain_digits(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return static_cast<std::int16_t>(value);
}

constexpr auto kRowNumbers = [] {
  std::array<RowNumbers, kWeaponCount> out{};
  for (const WeaponCategory& group : kWeaponCategories) {
    for (int k = 0; k < group.size; ++k) {
      const std::size_t row = static_cast<std::size_t>(group.first_row + k);
      const WeaponRow& w = kWeaponCatalogue[row];
      out[row] = {plain_digits(w.min_dmg), plain_digits(w.max_dmg), plain_digits(w.speed),
                  group.axe_flag == 1};
    }
  }
  return out;
}();

// The damage columns check only the maximum's product for 16 bits.
static_assert(std::all_of(kRowNumbers.begin(), kRowNumbers.end(),
                          [](const RowNumbers& n) {
                            return 0 <= n.min_dmg && n.min_dmg <= n.max_dmg;
                          }),
              "a base damage range runs from 0 up");

const std::array<RowNumbers, kWeaponCount>& row_numbers() {
  return kRowNumbers;
}

// The inputs of the total step in the order it reads them, with the input
// blamed when one does not convert; Lumberjacking is read first, and only
// for an axe.
struct DamageRead {
  Field field, blame;
};
constexpr std::array<DamageRead, 5> kDamageReads = {{{Field::txt_myLBJ, Field::txt_myLBJ},
                                                     {Field::lbl_myStrDMG, Field::txt_myStr},
                                                     {Field::lbl_myTACDMG, Field::txt_myTAC},
                                                     {Field::lbl_myANADMG, Field::txt_myANA},
                                                     {Field::txt_myDMGup, Field::txt_myDMGup}}};

[[maybe_unused]] constexpr bool base_speeds_fit(std::size_t most) {
  return std::all_of(kRowNumbers.begin(), kRowNumbers.end(), [most](const RowNumbers& n) {
    return static_cast<std::size_t>(n.speed) <= most;
  });
}
static_assert(base_speeds_fit(WeaponComparison::kMostBaseSpeed),
              "every base speed needs its place among the kept speed columns");

// The catalogue's base speeds, each once: the speed columns are worked out
// for these alone and copied into the rows that share one.
constexpr std::size_t kDistinctBaseSpeeds = [] {
  std::array<bool, WeaponComparison::kMostBaseSpeed + 1> seen{};
  std::size_t count = 0;
  for (const RowNumbers& n : kRowNumbers) {
    if (!seen[static_cast<std::size_t>(n.speed)]) ++count;
    seen[static_cast<std::size_t>(n.speed)] = true;
  }
  return count;
}();

constexpr auto kBaseSpeeds = [] {
  std::array<std::size_t, kDistinctBaseSpeeds> out{};
  std::array<bool, WeaponComparison::kMostBaseSpeed + 1> seen{};
  std::size_t count = 0;
  for (const RowNumbers& n : kRowNumbers) {
    const auto base = static_cast<std::size_t>(n.speed);
    if (!seen[base]) out[count++] = base;
    seen[base] = true;
  }
  return out;
}();

// Index h: the least speed × (stamina + 100) whose time is below h half
// seconds. Every positive speed's time is below 400 half seconds.
constexpr std::size_t kMostHalfSeconds = 400;
constexpr auto kFirstLoadBelow = [] {
  std::array<std::int32_t, kMostHalfSeconds> loads{};
  for (std::size_t h = 1; h < kMostHalfSeconds; ++h) {
    loads[h] = 40'000'000 / (1000 * static_cast<std::int32_t>(h) - 1) + 1;
  }
  return loads;
}();

// Where base × (100 + increase) is not above 0 or ends in 95 hundredths, the
// doubles of AdjustedSpeed decide; see speed_at.
[[gnu::noinline]] std::optional<std::int16_t> speed_by_doubles(std::int32_t base,
                                                               std::int32_t increase) {
  const std::int32_t hundredths = base * (100 + increase);
  if (hundredths <= 0) {
    const std::optional<std::int32_t> adjusted =
        AdjustedSpeed(static_cast<double>(base), static_cast<std::int16_t>(increase));
    return adjusted ? detail::narrowed<std::int16_t>(*adjusted) : std::nullopt;
  }
  const double tenths =
      AdjustedTenths(static_cast<double>(base), static_cast<std::int16_t>(increase));
  const std::int32_t below = hundredths / 10;
  const double half = below + 0.5;
  const std::int32_t rounded = tenths > half   ? below + 1
                               : tenths < half ? below
                                               : below + (below & 1);
  return detail::narrowed<std::int16_t>(rounded / 10);
}

// The greatest increase the comparison adjusts a speed by: the 16-bit
// increase's largest and the furthest step beside it.
constexpr std::int32_t kMostIncrease = 32767 + kFurtherIncreases.back();
constexpr auto kMostBase = static_cast<std::int32_t>(WeaponComparison::kMostBaseSpeed);
static_assert(kMostBase * (100 + kMostIncrease) / 100 <= 32767 &&
                  kMostBase * (100 - 32768) / 100 - 1 >= -32768,
              "a base speed of the catalogue fits 16 bits at every increase");

// The adjusted speed of a base speed from 1 to the catalogue's fastest at an
// increase from -32768 to kMostIncrease, as its label reads it back; it
// always fits 16 bits.
inline std::int16_t base_speed_at(std::int32_t base, std::int32_t increase) {
  // AdjustedSpeed rounds base × (1 + increase / 100) × 10 in doubles, within
  // far less than a tenth of base × (100 + increase) / 10; that is a whole
  // number of tenths, so it rounds as the doubles do unless it ends in a
  // half. There the doubles' own error decides, a hair above or below the
  // half or on it (then to even, as nearbyint rounds): 31 with 45 gives 44.
  // Either way of a half gives the same whole speed unless the tenths end in
  // 9.5, so only there do the doubles need asking.
  // A test holds this to AdjustedSpeed for every base speed and increase.
  const std::int32_t hundredths = base * (100 + increase);
  if (hundredths <= 0) return *speed_by_doubles(base, increase);
  const auto rounded_up = static_cast<std::uint32_t>(hundredths) + 5;
  const std::uint32_t whole = rounded_up / 100;
  if (whole * 100 == rounded_up) return *speed_by_doubles(base, increase);
  return static_cast<std::int16_t>(whole);
}

// The adjusted speeds of every base up to the catalogue's fastest at the
// increases a player meets, from base_speed_at itself: a load where it
// would divide, for the columns every base speed works out at each increase.
constexpr std::int32_t kLeastNearIncrease = -128;
constexpr std::size_t kNearIncreases = 256;
using NearSpeeds = std::array<std::array<std::int16_t, kNearIncreases>, kMostBase + 1>;
// Made at the first comparison, not before main(): the window's start pays
// nothing for a table only the comparison reads. Once made it is reached
// through a plain pointer: a function-local static's guard and call cost more
// than the look-up itself, and the comparison looks up hundreds a refresh.
std::atomic<const NearSpeeds*> made_near_speeds{nullptr};
[[gnu::noinline]] const NearSpeeds& make_near_speeds() {
  static const NearSpeeds table = [] {
    NearSpeeds speeds{};
    for (std::int32_t base = 1; base <= kMostBase; ++base) {
      for (std::size_t k = 0; k < kNearIncreases; ++k) {
        speeds[static_cast<std::size_t>(base)][k] =
            base_speed_at(base, kLeastNearIncrease + static_cast<std::int32_t>(k));
      }
    }
    return speeds;
  }();
  made_near_speeds.store(&table, std::memory_order_release);
  return table;
}
inline const NearSpeeds& near_speeds() {
  const NearSpeeds* made = made_near_speeds.load(std::memory_order_acquire);
  return made ? *made : make_near_speeds();
}

// The place of a near increase in near_speeds(); kNearIncreases or more for another.
inline std::uint32_t near_place(std::int32_t increase) {
  return static_cast<std::uint32_t>(increase - kLeastNearIncrease);
}

// base_speed_at, from near_speeds() where the increase is near.
inline std::int16_t near_speed_at(std::int32_t base, std::int32_t increase) {
  const std::uint32_t k = near_place(increase);
  return k < kNearIncreases ? near_speeds()[static_cast<std::size_t>(base)][k]
                            : base_speed_at(base, increase);
}

// The same for any base and increase; empty where it does not fit 16 bits.
std::optional<std::int16_t> speed_at(std::int32_t base, std::int32_t increase) {
  if (base >= 1 && base <= kMostBase && increase >= -32768 && increase <= kMostIncrease)
    return base_speed_at(base, increase);
  const std::int32_t hundredths = base * (100 + increase);
  if (hundredths <= 0 || hundredths % 100 == 95) return speed_by_doubles(base, increase);
  return detail::narrowed<std::int16_t>((hundredths + 5) / 100);
}

// A time at a stamina the comparison evaluates (10 to 299) for a positive
// speed comes from the integer form; any other from SwingTimeUnits itself.
bool solved_stamina(std::int32_t stamina) {
  return stamina >= kFirstStamina && stamina <= kLastStamina;
}
std::optional<std::int32_t> tenths_at(std::int32_t stamina, std::int16_t speed) {
  if (speed > 0 && solved_stamina(stamina)) return positive_swing_tenths(speed, stamina);
  return SwingTimeUnits(stamina, speed);
}

// The least load whose time is below h half seconds, for h from 2 on.
std::int32_t first_load_below(std::int32_t halves) {
  return halves < static_cast<std::int32_t>(kMostHalfSeconds)
             ? kFirstLoadBelow[static_cast<std::size_t>(halves)]
             : static_cast<std::int32_t>(40'000'000 / (1000 * std::int64_t{halves} - 1) + 1);
}

}  // namespace

int group_of_row(int row) {
  if (row < 0 || row >= kWeaponCount)
    throw std::out_of_range("no catalogue row " + std::to_string(row));
  int group = kGroupCount;
  while (kWeaponCategories[static_cast<std::size_t>(group - 1)].first_row > row) --group;
  return group;
}

std::string group_label(int group) {
  std::string label;
  for (const char c : category_of(group).start_caption) {
    if (c != ' ') {
      label += c;
    } else if (!label.empty() && label.back() != ' ') {
      label += ' ';
    }
  }
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

std::optional<Breakpoint> next_breakpoint(std::int32_t stamina, std::int16_t speed) {
  if (speed <= 0 || stamina >= kLastStamina) return std::nullopt;
  const std::optional<std::int32_t> now = SwingTimeUnits(stamina, speed);
  if (!now) return std::nullopt;
  return next_breakpoint(stamina, speed, *now);
}

namespace {

// next_breakpoint for a positive speed, a stamina below the last and a time
// above the least; in line where the comparison asks it for every base speed.
inline std::optional<Breakpoint> next_faster(std::int32_t stamina, std::int16_t speed,
                                             std::int32_t now) {
  // A time of h half seconds needs (1000h - 1) × speed × (stamina + 100) to
  // stay within 40,000,000, and no tie lies on that bound (as the breakpoint
  // table's solve shows): the first load past it is where the time drops.
  // The times themselves come from SwingTimeUnits (or its integer form); the
  // walk up only guards the bound, and the test over every 16-bit speed and
  // stamina holds the result to a plain walk over SwingTimeUnits.
  const std::int32_t load = first_load_below(now / 5);
  std::int32_t at = std::max((load + speed - 1) / speed - 100, stamina + 1);
  std::int32_t time = now;
  for (; at <= kLastStamina; ++at) {
    time = *tenths_at(at, speed);
    if (time < now) break;
  }
  if (at > kLastStamina) return std::nullopt;
  return Breakpoint{at, time};
}

}  // namespace

std::optional<Breakpoint> next_breakpoint(std::int32_t stamina, std::int16_t speed,
                                          std::int32_t now) {
  // A negative speed's time never falls with stamina; at speed 0 there is none.
  if (speed <= 0 || stamina >= kLastStamina || now <= 5) return std::nullopt;
  return next_faster(stamina, speed, now);
}

std::vector<Breakpoint> swing_steps(std::int16_t speed) {
  std::vector<Breakpoint> steps;
  const std::optional<std::int32_t> first = SwingTimeUnits(kFirstStamina, speed);
  if (!first) return steps;
  steps.push_back({kFirstStamina, *first});
  while (const std::optional<Breakpoint> next = next_breakpoint(steps.back().stamina, speed)) {
    steps.push_back(*next);
  }
  return steps;
}

// The totals are worked out again only when one of the texts they read
// changed, and the damage columns only when a total did.
bool WeaponComparison::update_totals(const Calculator& form) {
  static_assert(kDamageReads.size() == kDamageTexts);
  // Each text converted once, when it changes: a key changes one of them.
  bool same = damage_known_;
  for (std::size_t k = 0; k < kDamageTexts; ++k) {
    const std::string_view text = form.text(kDamageReads[k].field);
    if (damage_known_ && text == damage_texts_[k]) continue;
    damage_texts_[k] = text;
    damage_values_[k] = ToInt16(text);
    same = false;
  }
  if (same) return false;
  const std::array<std::optional<std::int16_t>, kDamageTexts>& values = damage_values_;
  const auto total_from = [&](bool axe) -> Total {
    for (std::size_t k = axe ? 0 : 1; k < kDamageTexts; ++k) {
      if (!values[k])
        return {std::nullopt,
                Failure{kDamageReads[k].blame, reasons::not_converted(damage_texts_[k])}};
    }
    const auto lbj = static_cast<std::int16_t>(axe ? LbjBonus(*values[0]) : 0);
    const std::optional<std::int16_t> total =
        TotalDamageIncrease(*values[1], *values[2], *values[3], lbj, *values[4]);
    if (!total) return {std::nullopt, Failure{Field::txt_myDMGup, reasons::kTotalOverflow}};
    return {total, std::nullopt};
  };
  const Total plain = total_from(false);
  const Total axe = total_from(true);
  const bool changed = !damage_known_ || plain != plain_total_ || axe != axe_total_;
  plain_total_ = plain;
  axe_total_ = axe;
  damage_known_ = true;
  return changed;
}

std::optional<std::int16_t> label_speed(std::size_t base, std::int16_t increase) {
  return speed_at(static_cast<std::int32_t>(base), increase);
}

std::optional<Failure> failure_of(NoTime why) {
  switch (why) {
    case NoTime::kNone:
      break;
    case NoTime::kNotNumeric:
      return Failure{Field::Combo1, reasons::kNotNumeric};
    case NoTime::kOutOfRange:
      return Failure{Field::Combo1, reasons::kOutOfRange};
    case NoTime::kSpeedZero:
      return Failure{Field::Combo1, reasons::kSpeedZero};
    case NoTime::kNoSwing:
      return Failure{Field::Combo1, kNoSwing};
  }
  return std::nullopt;
}

namespace {

// Why a speed has no swing time, or kNone where it has one.
NoTime no_time(std::int16_t speed) {
  return speed > 0 ? NoTime::kNone : speed == 0 ? NoTime::kSpeedZero : NoTime::kNoSwing;
}

// The side-by-side speeds at the top of the list need no increase of the form's.
const auto kCapSpeeds = [] {
  std::array<std::int16_t, WeaponComparison::kMostBaseSpeed + 1> speeds{};
  for (const std::size_t base : kBaseSpeeds)
    speeds[base] = base_speed_at(static_cast<std::int32_t>(base), kListedIncreaseCap);
  return speeds;
}();

// next_increase for a base speed of the catalogue at a stamina from 10 to 299
// and a time above the least, below the 16-bit limit of the increase.
// time_of(speed) gives the time at the stamina of a speed above 0.
template <typename TimeOf>
std::optional<IncreaseStep> next_faster_increase(std::int16_t base_speed, std::int16_t increase,
                                                 std::int32_t stamina, std::int32_t now,
                                                 TimeOf&& time_of) {
  // In the integer form a time below now is a load of at least the first
  // below now's half seconds: a speed of at least needed. A speed of at
  // least needed is base × (100 + increase) of at least 100 × needed - 5, and
  // the least whole increase that reaches it gives that speed unless it lands
  // on that half exactly and the doubles round it down (label_speed).
  const std::int32_t weight = stamina + 100;
  const std::int32_t needed = (first_load_below((now + 4) / 5) + weight - 1) / weight;
  const std::int32_t least = 100 * needed - 5;
  std::int32_t at = (least + base_speed - 1) / base_speed - 100;
  std::int16_t speed = 0;  // none worked out yet
  if (at > increase) {
    if (at > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
    speed = near_speed_at(base_speed, at);
    if (speed < needed) ++at;
  } else {
    at = increase + 1;  // faster from the next increase on
  }
  if (at > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  if (speed < needed) speed = near_speed_at(base_speed, at);
  return IncreaseStep{static_cast<std::int16_t>(at - increase), time_of(speed)};
}

}  // namespace

std::optional<Breakpoint> form_table_start(std::int16_t speed) {
  // Most speeds swing faster than the table's limit from the first stamina on.
  if (speed > 0) {
    const std::int32_t first = positive_swing_tenths(speed, kFirstStamina);
    if (first < kNoTimeYet) return Breakpoint{kFirstStamina, first};
  }
  const std::optional<SolvedBreakpoints> solved = solve_breakpoints(speed);
  if (!solved || solved->count == 0) return std::nullopt;
  return solved->columns[0];
}

std::optional<IncreaseStep> next_increase(std::int16_t base_speed, std::int16_t increase,
                                          std::int32_t stamina, std::int32_t now) {
  if (now <= 5 || increase == std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  if (!solved_stamina(stamina) || base_speed < 1 ||
      static_cast<std::size_t>(base_speed) > WeaponComparison::kMostBaseSpeed) {
    // Beyond the comparison's base speeds and staminas: the plain walk.
    for (std::int32_t at = increase + 1; at <= std::numeric_limits<std::int16_t>::max(); ++at) {
      const std::optional<std::int16_t> speed =
          label_speed(static_cast<std::size_t>(base_speed), static_cast<std::int16_t>(at));
      if (!speed) break;  // a larger increase never comes back within 16 bits
      const std::optional<std::int32_t> tenths = SwingTimeUnits(stamina, *speed);
      if (tenths && *tenths < now)
        return IncreaseStep{static_cast<std::int16_t>(at - increase), *tenths};
    }
    return std::nullopt;
  }
  return next_faster_increase(base_speed, increase, stamina, now, [stamina](std::int16_t speed) {
    return positive_swing_tenths(speed, stamina);
  });
}

namespace {

// The table of a speed from 1 to WeaponComparison::kMostTabledSpeed.
template <typename Table>
[[gnu::noinline]] std::unique_ptr<const Table> table_for(std::int16_t speed) {
  auto table = std::make_unique<Table>();
  // The time never rises with stamina at a speed above 0: the next shorter
  // time after a stamina is the one just above it, or the next after that.
  for (std::int32_t stamina = kLastStamina; stamina >= kFirstStamina; --stamina) {
    const auto at = static_cast<std::size_t>(stamina);
    table->tenths[at] = static_cast<std::uint16_t>(positive_swing_tenths(speed, stamina));
    if (stamina == kLastStamina) continue;
    table->next[at] = table->tenths[at + 1] < table->tenths[at]
                          ? static_cast<std::uint16_t>(stamina + 1)
                          : table->next[at + 1];
  }
  return table;
}

}  // namespace

inline const WeaponComparison::SpeedTable* WeaponComparison::table_of(std::int16_t speed) {
  if (speed > kMostTabledSpeed) return nullptr;
  std::unique_ptr<const SpeedTable>& kept = tables_[static_cast<std::size_t>(speed)];
  if (!kept) kept = table_for<SpeedTable>(speed);
  return kept.get();
}

const ComparedSpeed& WeaponComparison::speeds(std::size_t row) const {
  return times_by_base_[static_cast<std::size_t>(row_numbers().at(row).speed)];
}

// The speeds of every base at the increase and at the side-by-side ones, why
// each has no time where it has none, and where the calculator's table
// starts: kept while only the stamina changes.
void WeaponComparison::adjust_speeds() {
  // Every column is written a member at a time from plain numbers: a small
  // optional put together on the stack and copied whole is read back before
  // its parts are stored, which stalls the processor at every copy.
  std::array<std::int32_t, kFurtherIncreases.size()> increases{};
  std::array<bool, kFurtherIncreases.size()> fits{};
  for (std::size_t k = 0; k < kFurtherIncreases.size() && increase_value_; ++k) {
    increases[k] = *increase_value_ + kFurtherIncreases[k];
    fits[k] = increases[k] <= std::numeric_limits<std::int16_t>::max();
  }
  // A side increase beyond 16 bits has no speed; one above an increase that
  // does not convert, the increase's reason.
  const NoTime side_why = increase_value_ ? NoTime::kOutOfRange : increase_why_;
  constexpr std::size_t kCap = kFurtherIncreases.size();
  // Where the increase and the furthest beside it are near, as a player's
  // are, every speed of a base is in one row of near_speeds().
  const std::uint32_t from = increase_value_ ? near_place(*increase_value_) : kNearIncreases;
  const bool near = from < kNearIncreases - kFurtherIncreases.back();
  const NearSpeeds& table = near_speeds();
  for (const std::size_t base : kBaseSpeeds) {
    SpeedColumns& out = times_by_base_[base];
    const std::int16_t* const near_row = near ? table[base].data() + from : nullptr;
    const auto speed_at_increase = [near_row, base](std::int32_t increase, std::size_t further) {
      return near_row ? near_row[further]
                      : near_speed_at(static_cast<std::int32_t>(base), increase);
    };
    for (std::size_t k = 0; k < kCap; ++k) {
      TimeAtIncrease& side = out.side[k];
      out.timed[1 + k] = 0;
      if (!fits[k]) {
        side.increase.reset();
        side.why = side_why;
        continue;
      }
      side.increase = static_cast<std::int16_t>(increases[k]);
      const std::int16_t speed =
          speed_at_increase(increases[k], static_cast<std::size_t>(kFurtherIncreases[k]));
      side.why = no_time(speed);
      if (side.why == NoTime::kNone) {
        out.timed[1 + k] = speed;
        out.tables[1 + k] = table_of(speed);
      }
    }
    if (!speeds_known_) {  // the top of the list stays where it is
      const std::int16_t cap = kCapSpeeds[base];
      TimeAtIncrease& at_cap = out.side[kCap];
      at_cap.increase = kListedIncreaseCap;
      at_cap.why = no_time(cap);
      out.timed[1 + kCap] = at_cap.why == NoTime::kNone ? cap : std::int16_t{0};
      out.tables[1 + kCap] = at_cap.why == NoTime::kNone ? table_of(cap) : nullptr;
    }

    out.timed[0] = 0;
    if (!increase_value_) {
      out.speed.reset();
      out.why = increase_why_;
      out.table_start.reset();
      continue;
    }
    const std::int16_t speed = speed_at_increase(*increase_value_, 0);
    out.speed = speed;
    out.why = no_time(speed);
    if (out.why != NoTime::kNone) {
      out.table_start.reset();
      continue;
    }
    out.timed[0] = speed;
    out.tables[0] = table_of(speed);
    // Most speeds swing faster than the calculator's table lets in from the
    // first stamina on; form_table_start finds the rest.
    const SpeedTable* table = out.tables[0];
    if (table && table->tenths[kFirstStamina] < kNoTimeYet) {
      out.table_start = Breakpoint{kFirstStamina, table->tenths[kFirstStamina]};
    } else {
      out.table_start = form_table_start(speed);
    }
  }
}

// The times at the stamina of the speeds above 0, and the main speed's next
// steps. Only a stamina of -100 gives a positive speed no time (the
// formula's divisor is 0 there); the comparison's own never do.
inline void WeaponComparison::time_speeds(SpeedColumns& out, std::int16_t base,
                                          std::int32_t stamina) const {
  if (!solved_stamina(stamina)) return time_unsolved(out, base, stamina);
  const auto at = static_cast<std::size_t>(stamina);
  for (std::size_t k = 0; k < kSideIncreases; ++k) {
    if (out.timed[1 + k] == 0) {
      out.side[k].tenths.reset();
      continue;
    }
    const SpeedTable* table = out.tables[1 + k];
    out.side[k].tenths =
        table ? table->tenths[at] : positive_swing_tenths(out.timed[1 + k], stamina);
    out.side[k].why = NoTime::kNone;
  }
  const std::int16_t speed = out.timed[0];
  if (speed == 0) {  // nothing timed, nothing next
    out.tenths.reset();
    out.next.reset();
    out.next_increase.reset();
    return;
  }
  const SpeedTable* table = out.tables[0];
  const std::int32_t now = table ? table->tenths[at] : positive_swing_tenths(speed, stamina);
  out.tenths = now;
  out.why = NoTime::kNone;
  // Half a second is the least time: nothing is faster.
  if (table && table->next[at] != 0) {
    out.next = Breakpoint{table->next[at], table->tenths[table->next[at]]};
  } else if (!table && now > 5 && stamina < kLastStamina) {
    out.next = next_faster(stamina, speed, now);
  } else {
    out.next.reset();
  }
  if (now > 5 && *increase_value_ < std::numeric_limits<std::int16_t>::max()) {
    // A table already made gives the time; none is made for this alone.
    const auto time_of = [this, stamina, at](std::int16_t faster) {
      const SpeedTable* kept =
          faster <= kMostTabledSpeed ? tables_[static_cast<std::size_t>(faster)].get() : nullptr;
      return kept ? std::int32_t{kept->tenths[at]} : positive_swing_tenths(faster, stamina);
    };
    out.next_increase = next_faster_increase(base, *increase_value_, stamina, now, time_of);
  } else {
    out.next_increase.reset();
  }
}

// At a stamina the comparison does not evaluate, from SwingTimeUnits itself.
void WeaponComparison::time_unsolved(SpeedColumns& out, std::int16_t base,
                                     std::int32_t stamina) const {
  const auto time = [stamina](std::int16_t timed, std::optional<std::int32_t>& tenths,
                              NoTime& why) {
    tenths = SwingTimeUnits(stamina, timed);
    why = tenths ? NoTime::kNone : NoTime::kSpeedZero;
  };
  for (std::size_t k = 0; k < kSideIncreases; ++k) {
    if (out.timed[1 + k] > 0) {
      time(out.timed[1 + k], out.side[k].tenths, out.side[k].why);
    } else {
      out.side[k].tenths.reset();
    }
  }
  out.tenths.reset();
  out.next.reset();
  out.next_increase.reset();
  const std::int16_t speed = out.timed[0];
  if (speed == 0) return;
  time(speed, out.tenths, out.why);
  if (!out.tenths) return;
  out.next = next_breakpoint(stamina, speed, *out.tenths);
  out.next_increase = next_increase(base, *increase_value_, stamina, *out.tenths);
}

// ScaledDamage of both ends of every row, a group at a time: a group's rows
// share one total, so its sign and whether it converted are asked once.
void WeaponComparison::scale_damage() {
  const std::array<RowNumbers, kWeaponCount>& numbers = row_numbers();
  for (const WeaponCategory& group : kWeaponCategories) {
    const Total& total = group.axe_flag == 1 ? axe_total_ : plain_total_;
    const auto first = static_cast<std::size_t>(group.first_row);
    const std::size_t end = first + static_cast<std::size_t>(group.size);
    if (!total.value) {
      for (std::size_t i = first; i < end; ++i) {
        rows_[i].damage_failure = total.failure;
        rows_[i].low.reset();
        rows_[i].high.reset();
      }
      continue;
    }
    const std::int32_t factor = *total.value;
    // The maximum's product is the larger in size (see kRowNumbers), so
    // where it fits 16 bits the minimum's does.
    const auto scale = [&](auto hundredth_of) {
      for (std::size_t i = first; i < end; ++i) {
        ComparedWeapon& out = rows_[i];
        const std::int32_t high = std::int32_t{numbers[i].max_dmg} * factor;
        if (high >= std::numeric_limits<std::int16_t>::min() &&
            high <= std::numeric_limits<std::int16_t>::max()) {
          out.damage_failure.reset();
          out.low = hundredth_of(std::int32_t{numbers[i].min_dmg} * factor);
          out.high = hundredth_of(high);
        } else {
          out.damage_failure = Failure{Field::txt_myDMGup, reasons::kDamageOverflow};
          out.low.reset();
          out.high.reset();
        }
      }
    };
    // Truncated toward zero as C++ divides; a product of a total of 0 or
    // more is never negative, where the division needs no sign.
    if (factor >= 0) {
      scale([](std::int32_t product) {
        return static_cast<std::int16_t>(static_cast<std::uint32_t>(product) / 100);
      });
    } else {
      scale([](std::int32_t product) { return static_cast<std::int16_t>(product / 100); });
    }
  }
}

void WeaponComparison::compute(const Calculator& form, std::int32_t stamina) {
  // The increase the calculator last computed with: its box's text as the
  // last recalculation read it, not what is being typed there now.
  if (!speeds_known_ || &form != form_ || form.recalc_runs() != recalc_runs_) {
    form_ = &form;
    recalc_runs_ = form.recalc_runs();
    computed_increase_ = form.text(Field::Combo1);
  }
  const std::string& increase = computed_increase_;
  bool new_times = false;
  if (!speeds_known_ || increase != increase_) {
    increase_ = increase;
    increase_value_ = ToInt16(increase);
    // The base is a catalogue speed: only the increase can fail to convert.
    increase_why_ = NoTime::kNone;
    if (!increase_value_) {
      increase_why_ = reasons::not_converted(increase) == reasons::kOutOfRange
                          ? NoTime::kOutOfRange
                          : NoTime::kNotNumeric;
    }
    adjust_speeds();
    speeds_known_ = true;
    new_times = true;
  } else if (stamina != stamina_) {
    new_times = true;
  }
  if (new_times) {
    stamina_ = stamina;
    for (const std::size_t base : kBaseSpeeds) {
      time_speeds(times_by_base_[base], static_cast<std::int16_t>(base), stamina);
    }
  }
  const bool new_damage = update_totals(form);
  if (!new_times && !new_damage) return;
  if (new_damage) scale_damage();
  const std::array<RowNumbers, kWeaponCount>& numbers = row_numbers();
  for (std::size_t i = 0; i < kWeaponCount; ++i) {
    ComparedWeapon& out = rows_[i];
    const std::optional<std::int32_t>& tenths =
        times_by_base_[static_cast<std::size_t>(numbers[i].speed)].tenths;
    if (out.low && tenths && *tenths > 0) {
      // The mean (low + high) / 2 over tenths / 10 seconds, in one rounding;
      // the sum and its fivefold are whole numbers a double holds exactly.
      out.per_second = static_cast<double>(*out.low + *out.high) * 5.0 / *tenths;
    } else {
      out.per_second.reset();
    }
  }
}

}  // namespace tessaloom

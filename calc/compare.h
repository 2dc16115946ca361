// Every weapon of the catalogue as the calculator would show it for the
// character on screen: what choosing that weapon now would give, computed by
// the same steps on the weapon's catalogue row, with the same failures.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/breakpoints.h"
#include "calc/calculator.h"
#include "calc/catalogue.h"
#include "calc/speed.h"

namespace tessaloom {

inline constexpr std::int32_t kLastStamina = kStaminaEnd - 1;

constexpr bool operator==(const Breakpoint& a, const Breakpoint& b) {
  return a.stamina == b.stamina && a.tenths == b.tenths;
}

// A catalogue base speed adjusted by increase, as its label reads it back
// in 16 bits; empty where it does not fit.
std::optional<std::int16_t> label_speed(std::size_t base, std::int16_t increase);

// The group (1 to 8) a catalogue row belongs to.
int group_of_row(int row);
// The group's caption word and hand with single blanks: "Sword 2H", "Sword Axe".
std::string group_label(int group);

// The first stamina above stamina, up to the last one evaluated, whose swing
// time is shorter than the time at stamina, with that time; empty when the
// time never gets shorter there, or the speed is 0.
std::optional<Breakpoint> next_breakpoint(std::int32_t stamina, std::int16_t speed);
// The same where the time at stamina (SwingTimeUnits) is known already.
std::optional<Breakpoint> next_breakpoint(std::int32_t stamina, std::int16_t speed,
                                          std::int32_t now);

// The swing time at the first stamina and at every stamina where it drops,
// up to the last stamina evaluated; empty for a speed of 0.
std::vector<Breakpoint> swing_steps(std::int16_t speed);

// Why a row has no swing time where its adjusted speed is 0 or below: the
// formula's value there rises with stamina and is no time of a swing.
inline constexpr const char* kNoSwing =
    "The weapon speed is 0 or below at this speed increase: it has no swing time.";

// The increases beside the calculator's own: this much more, and the top of
// the speed-increase list the calculator offers.
inline constexpr std::array<std::int16_t, 3> kFurtherIncreases = {10, 20, 30};
inline constexpr std::int16_t kListedIncreaseCap = 75;
inline constexpr std::size_t kSideIncreases = kFurtherIncreases.size() + 1;

// Why a speed column has no time, where it has none. Every such reason is
// mended in the speed-increase box, so a code stands for the whole Failure.
enum class NoTime : std::uint8_t { kNone, kNotNumeric, kOutOfRange, kSpeedZero, kNoSwing };
// The Failure a code stands for; empty for kNone.
std::optional<Failure> failure_of(NoTime why);

// The swing time at the comparison's stamina for one speed increase.
struct TimeAtIncrease {
  std::optional<std::int16_t> increase;  // the increase itself; empty when it leaves 16 bits
  std::optional<std::int32_t> tenths;
  NoTime why = NoTime::kNone;
  std::optional<Failure> failure() const { return failure_of(why); }
  bool operator==(const TimeAtIncrease&) const = default;
};

// The least further speed increase, in whole percent, that makes the swing
// at the stamina faster, and the time it gives.
struct IncreaseStep {
  std::int16_t further;
  std::int32_t tenths;
  bool operator==(const IncreaseStep&) const = default;
};

// The speed's breakpoint table as the calculator fills it (its first column
// is where the calculator's table starts); none when it shows no time.
std::optional<Breakpoint> form_table_start(std::int16_t speed);

// The least further increase above increase at which the time at stamina
// for base_speed is below now; empty when none up to the 16-bit limit is.
// What a walk up the increases over AdjustedSpeed and SwingTimeUnits finds,
// as the calculator computes them: worked out directly for a base speed up to
// the catalogue's fastest at a stamina from 10 to 299, else by that walk.
std::optional<IncreaseStep> next_increase(std::int16_t base_speed, std::int16_t increase,
                                          std::int32_t stamina, std::int32_t now);

// A row's columns in two parts, each worked out from its own inputs alone.
struct ComparedDamage {
  // Damage after the total damage increase; empty with damage_failure.
  std::optional<std::int16_t> low, high;
  std::optional<Failure> damage_failure;
  bool operator==(const ComparedDamage&) const = default;
};

// These depend on the base speed, the increase and the stamina alone, so
// rows that share a base speed share one (WeaponComparison::speeds).
struct ComparedSpeed {
  // The adjusted speed as its label reads back; empty when the increase fails.
  std::optional<std::int16_t> speed;
  // Swing time at the stamina in tenths of a second, and the next shorter
  // one; empty with a reason why (a speed of 0 has a speed but no time).
  std::optional<std::int32_t> tenths;
  std::optional<Breakpoint> next;
  NoTime why = NoTime::kNone;
  std::optional<Failure> speed_failure() const { return failure_of(why); }
  // The times at the side-by-side increases: kFurtherIncreases more than the
  // calculator's, then kListedIncreaseCap.
  std::array<TimeAtIncrease, kSideIncreases> side{};
  // Empty without a time, or where no further increase makes it faster.
  std::optional<IncreaseStep> next_increase;
  // Where the calculator's table for this speed starts; empty without a speed
  // above 0, or where the table shows no time at all.
  std::optional<Breakpoint> table_start;
  bool operator==(const ComparedSpeed&) const = default;
};

// A row's own columns; its speed columns are its base speed's.
struct ComparedWeapon : ComparedDamage {
  // The mean of the damage range over the swing time in seconds; empty when
  // either is unknown or the time is not above 0.
  std::optional<double> per_second;
  bool operator==(const ComparedWeapon&) const = default;
};

// The rows of all 52 weapons, recomputed from the form's texts. The speed
// columns depend only on the speed increase's text and the stamina, and are
// kept while both stay; the adjusted speeds while the increase stays; the
// damage columns while the damage texts stay (or give the same totals).
class WeaponComparison {
 public:
  // Stamina from 10 to 299. The speed increase is the one the calculator
  // last computed with: a text typed into its box and not yet taken counts
  // once a recalculation has run.
  void compute(const Calculator& form, std::int32_t stamina);
  const std::array<ComparedWeapon, kWeaponCount>& rows() const { return rows_; }
  // The speed columns of a catalogue row, shared by every row of its base speed.
  const ComparedSpeed& speeds(std::size_t row) const;

  static constexpr std::size_t kMostBaseSpeed = 56;  // the catalogue's fastest weapon

 private:
  // One speed's swing time at every stamina the comparison evaluates, and
  // the next stamina where it gets shorter (0 for none): worked out once per
  // speed, when the comparison first meets it.
  struct SpeedTable {
    std::array<std::uint16_t, kStaminaEnd> tenths{};
    std::array<std::uint16_t, kStaminaEnd> next{};
  };
  // The speeds with a table of their own; a player's stay far below it.
  static constexpr std::int16_t kMostTabledSpeed = 255;
  const SpeedTable* table_of(std::int16_t speed);

  // A base speed's columns, with the speeds they are timed from.
  struct SpeedColumns : ComparedSpeed {
    // The speeds above 0 to time: the increase's, then the side-by-side
    // ones; 0 for one with no time.
    std::array<std::int16_t, 1 + kSideIncreases> timed{};
    // Their tables; none for a speed above kMostTabledSpeed.
    std::array<const SpeedTable*, 1 + kSideIncreases> tables{};
  };
  // The speeds, and what depends on them alone, of every base speed at a new increase.
  void adjust_speeds();
  // The times of one base speed at the stamina, from its speeds; the second
  // at a stamina outside 10 to 299, from SwingTimeUnits itself.
  void time_speeds(SpeedColumns& out, std::int16_t base, std::int32_t stamina) const;
  void time_unsolved(SpeedColumns& out, std::int16_t base, std::int32_t stamina) const;

  // A total damage increase, or why the form's total step would stop.
  struct Total {
    std::optional<std::int16_t> value;
    std::optional<Failure> failure;
    bool operator==(const Total&) const = default;
  };
  static constexpr std::size_t kDamageTexts = 5;
  // True when the damage columns need computing again.
  bool update_totals(const Calculator& form);
  void scale_damage();

  std::array<ComparedWeapon, kWeaponCount> rows_{};
  std::array<std::string, kDamageTexts> damage_texts_;
  std::array<std::optional<std::int16_t>, kDamageTexts> damage_values_;  // the texts converted
  Total plain_total_, axe_total_;
  bool damage_known_ = false;
  // By base speed; only the catalogue's base speeds are filled.
  std::array<SpeedColumns, kMostBaseSpeed + 1> times_by_base_{};
  std::array<std::unique_ptr<const SpeedTable>, kMostTabledSpeed + 1> tables_;
  std::string increase_;
  std::string computed_increase_;  // Combo1 as the last recalculation read it
  std::uint64_t recalc_runs_ = 0;
  const Calculator* form_ = nullptr;  // whose recalculations those are
  std::optional<std::int16_t> increase_value_;
  NoTime increase_why_ = NoTime::kNone;  // why the increase did not convert
  std::int32_t stamina_ = 0;
  bool speeds_known_ = false;
};

}  // namespace tessaloom

/*
 * Works out from the calculator's current texts what a recalculation should show, in the order
 * Lumberjacking bonus, total, damage range, speed and breakpoint table. PlainRecalc() stops at the
 * first input that cannot be used and names it in fails_at, leaving later texts empty. Tables are
 * kept per thread and per speed, since they depend on nothing else.
 */
#include "tests/support/model.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "tests/support/plain_number.h"

namespace tessaloom::test {
namespace {

bool Fits16(std::int64_t v) {
  return v >= -32768 && v <= 32767;
}
bool Fits32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::int32_t>::max();
}

// The default floating-point environment rounds to nearest, halves to even.
std::optional<std::int64_t> NearestEven(double value) {
  // PlainNumber() can return an infinity, and casting that or a value outside 64 bits would be
  // undefined.
  if (!std::isfinite(value) || std::fabs(value) > 1e18) return std::nullopt;
  return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string Text(std::int64_t value) {
  return std::to_string(value);
}

// Tenths that are a multiple of 5, as whole seconds or whole and a half.
std::string HalfSeconds(std::int64_t tenths) {
  // The sign is written apart because -5 / 10 is 0 and would lose it: -5 gives "-0.5" and 25 gives
  // "2.5".
  const std::int64_t size = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(size / 10) + (size % 10 != 0 ? ".5" : "");
}

struct Table {
  std::array<std::string, 10> stamina, seconds;
};

// Keeps the staminas at which the swing time drops. speed must not be 0, which would make d zero.
// Speed 40 at stamina 10 gives 35600 / 8800 * 1000, rounded to 4045, then (8 + 1) * 5 = 45 tenths,
// "4.5"; the next drop is "4" at stamina 12.
Table Breakpoints(std::int64_t speed) {
  Table out;
  out.stamina.fill("-");
  out.seconds.fill("-");
  // Times of 99.9 seconds or more stay out of the table; in steps of 5 tenths, "99.5" is the
  // longest shown.
  std::int64_t best = 999;
  int column = 0;
  for (std::int64_t stamina = 10; stamina < 300; ++stamina) {
    const std::int64_t n = 40000 - speed * (stamina + 100);
    const std::int64_t d = (stamina + 100) * speed * 2;
    const std::optional<std::int64_t> r = NearestEven(static_cast<double>(n) / d * 1000);
    const std::int64_t t = (*r / 500 + 1) * 5;
    if (t >= best) continue;
    if (column == 10) break;
    best = t;
    out.stamina[column] = Text(stamina);
    out.seconds[column] = HalfSeconds(t);
    ++column;
  }
  return out;
}

// The table depends on the speed alone, and the checker asks for it after
// every recalculation of every event: each speed's table is worked out once.
const Table& PlainTable(std::int64_t speed) {
  thread_local std::unordered_map<std::int64_t, Table> known;
  // Cleared before the insertion, so the reference returned stays good until a later call;
  // PlainRecalc() copies the table at once.
  if (known.size() > 4096) known.clear();  // speeds from random texts
  auto [entry, inserted] = known.try_emplace(speed);
  if (inserted) entry->second = Breakpoints(speed);
  return entry->second;
}

}  // namespace

std::optional<std::int16_t> PlainToInt16(std::string_view text) {
  const std::optional<double> value = PlainNumber(text);
  if (!value) return std::nullopt;
  const std::optional<std::int64_t> rounded = NearestEven(*value);
  // The range is tested after rounding: "32767.5" becomes 32768 and is refused, while "-32768.5"
  // becomes -32768 and fits.
  if (!rounded || !Fits16(*rounded)) return std::nullopt;
  return static_cast<std::int16_t>(*rounded);
}

std::int32_t PlainBonus(std::int16_t value, double factor, std::int32_t extra) {
  const auto rounded = static_cast<std::int32_t>(std::nearbyint(value * factor));
  // The remainder is taken before the extra is added: 200 at factor 0.62 gives 124, then 24, and
  // with an extra of 6 the bonus is 30.
  const std::int32_t wrapped = rounded % 100;
  return value >= 100 ? wrapped + extra : wrapped;
}

ModelResult PlainRecalc(const Calculator& calc) {
  return PlainRecalc(calc, [&](Field field) { return PlainToInt16(calc.text(field)); });
}

ModelResult PlainRecalc(const Calculator& calc,
                        const std::function<std::optional<std::int16_t>(Field)>& read) {
  ModelResult out;
  auto fail = [&](Field field) {
    out.fails_at = field;
    return out;
  };

  std::int64_t lbj = 0;
  if (calc.axe_flag() == 1) {
    const auto value = read(Field::txt_myLBJ);
    if (!value) return fail(Field::txt_myLBJ);
    lbj = PlainBonus(*value, 0.2, 10);
  }
  out.lbj_bonus = Text(lbj);

  const auto str = read(Field::lbl_myStrDMG), tac = read(Field::lbl_myTACDMG),
             ana = read(Field::lbl_myANADMG), flat = read(Field::txt_myDMGup);
  // Unreadable bonus labels are the invariant checker's business; blame the
  // box the way a failed read would.
  if (!str) return fail(Field::txt_myStr);
  if (!tac) return fail(Field::txt_myTAC);
  if (!ana) return fail(Field::txt_myANA);
  if (!flat) return fail(Field::txt_myDMGup);
  std::int64_t total = 100;
  for (std::int64_t part :
       {std::int64_t{*str}, std::int64_t{*tac}, std::int64_t{*ana}, lbj, std::int64_t{*flat}}) {
    total += part;
    // Tested after each part, so a partial sum outside 16 bits stops here even if a later part
    // would bring it back.
    if (!Fits16(total)) return fail(Field::txt_myDMGup);
  }
  out.total = Text(total);

  std::string* ends[] = {&out.min_damage, &out.max_damage};
  const Field bases[] = {Field::lbl_myWepMinDMG, Field::lbl_myWepMaxDMG};
  for (int i = 0; i < 2; ++i) {
    const auto base = read(bases[i]);
    if (!base) return fail(Field::txt_myDMGup);
    const std::int64_t product = std::int64_t{*base} * total;
    // The product must fit before the division: 100 * 328 = 32800 stops, although 328 would fit.
    if (!Fits16(product)) return fail(Field::txt_myDMGup);
    *ends[i] = Text(product / 100);
  }

  const auto increase = read(Field::Combo1);
  if (!increase) return fail(Field::Combo1);
  // An unreadable base speed counts as 0 and so ends at the zero test below.
  const double base_speed = PlainNumber(calc.text(Field::lbl_myWepSPD)).value_or(0.0);
  const double factor = 1 + (*increase / 100.0);
  const std::optional<std::int64_t> tenths = NearestEven((base_speed * factor) * 10);
  if (!tenths || !Fits32(*tenths)) return fail(Field::Combo1);
  // Tenths are rounded, then cut: 35 with an increase of 25 gives 437.5, 438 and at last 43.
  const std::int64_t speed = *tenths / 10;
  out.speed = Text(speed);
  if (speed == 0) return fail(Field::Combo1);

  const Table& table = PlainTable(speed);
  out.stamina = table.stamina;
  out.seconds = table.seconds;
  return out;
}

}  // namespace tessaloom::test

#include "calc/breakpoints.h"

#include <algorithm>

namespace tessaloom {
namespace {

// With L = speed × (stamina + 100), the loop's thousandths are
// R = round(20,000,000 / L) - 500 and its time is T = (R \ 500 + 1) × 5,
// never below 5 for a positive speed. So T / 5 = h holds exactly where
// (1000h - 1) × L <= 40,000,000 < (1000h + 999) × L. No boundary of that
// kind is a rounding tie (1000h - 1 is odd and not a multiple of 5, so it
// never divides 40,000,000), and the doubles of the loop land at least
// 1 / (2L) away from one, far beyond their error: the integer forms below
// give the loop's times, as the test over every 16-bit speed shows.
constexpr std::int32_t kScaledNumerator = 40'000'000;

using detail::kSlowestHalfSeconds;

constexpr std::int32_t load_of(std::int32_t speed, std::int32_t stamina) {
  return speed * (stamina + 100);
}

// T / 5 at a load, by the one division the solve cannot avoid.
constexpr std::int32_t halves_at(std::int32_t load) {
  return std::max((kScaledNumerator / load + 1) / 1000, 1);
}

// T / 5 at a load known to give at most h: the largest value from h down
// whose boundary the load still meets. A column's time is nearly always just
// one step below the previous one, so this is mostly a single product.
constexpr std::int32_t halves_at_most(std::int32_t load, std::int32_t half_seconds) {
  while (half_seconds > 1 && std::int64_t{1000 * half_seconds - 1} * load > kScaledNumerator) {
    --half_seconds;
  }
  return half_seconds;
}

// Index h holds the largest L whose T / 5 is still above h.
constexpr auto kLargestLoadAbove = [] {
  std::array<std::int32_t, kSlowestHalfSeconds + 1> loads{};
  for (std::int32_t half = 0; half <= kSlowestHalfSeconds; ++half) {
    loads[static_cast<std::size_t>(half)] = kScaledNumerator / (1000 * half + 999);
  }
  return loads;
}();

// Division by the speed as a product with its rounded-up inverse. That is
// exact for every dividend below 2^32 / speed (the error of the inverse adds
// less than 1 / speed), and the dividends are table entries, at most 40,040,
// while 2^32 / 32767 is above 131,000.
class SpeedDivisor {
 public:
  constexpr explicit SpeedDivisor(std::int32_t speed)
      : inverse_((std::uint64_t{1} << 32) / static_cast<std::uint32_t>(speed) + 1) {}
  constexpr std::int32_t divide(std::int32_t dividend) const {
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(dividend) * inverse_) >> 32);
  }

 private:
  std::uint64_t inverse_;
};

// The lowest stamina (possibly below 10 or past 299) whose T / 5 is at most h.
constexpr std::int32_t first_stamina_at_most(const SpeedDivisor& speed, std::int32_t half_seconds) {
  return speed.divide(kLargestLoadAbove[static_cast<std::size_t>(half_seconds)]) - 99;
}

constexpr InlineText digits(std::int32_t value) {
  InlineText text;
  char reversed[4] = {};
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) text.push_back(reversed[--count]);
  return text;
}

}  // namespace

const std::array<InlineText, kStaminaEnd> detail::kStaminaTexts = [] {
  std::array<InlineText, kStaminaEnd> texts{};
  for (std::int32_t stamina = kFirstStamina; stamina < kStaminaEnd; ++stamina) {
    texts[static_cast<std::size_t>(stamina)] = digits(stamina);
  }
  return texts;
}();

// "0.5", "1", … "99.5".
const std::array<InlineText, kSlowestHalfSeconds + 1> detail::kSecondsTexts = [] {
  std::array<InlineText, kSlowestHalfSeconds + 1> texts{};
  for (std::int32_t half = 1; half <= kSlowestHalfSeconds; ++half) {
    InlineText text = digits(half / 2);
    if (half % 2 != 0) {
      text.push_back('.');
      text.push_back('5');
    }
    texts[static_cast<std::size_t>(half)] = text;
  }
  return texts;
}();

namespace {

constexpr void solve_into(std::int16_t speed, SolvedBreakpoints& table) {
  const SpeedDivisor divisor(speed);
  std::int32_t stamina = kFirstStamina;
  std::int32_t half_seconds = halves_at(load_of(speed, stamina));
  if (half_seconds > kSlowestHalfSeconds) {
    stamina = first_stamina_at_most(divisor, kSlowestHalfSeconds);
    half_seconds = halves_at_most(load_of(speed, stamina), kSlowestHalfSeconds);
  }
  while (stamina < kStaminaEnd) {
    if (table.count == kBreakpointColumns) {
      table.end_stamina = stamina;  // an eleventh drop stops the loop here
      return;
    }
    table.columns[static_cast<std::size_t>(table.count++)] = {stamina, half_seconds * 5};
    if (half_seconds == 1) break;  // half a second is the shortest time there is
    stamina = first_stamina_at_most(divisor, half_seconds - 1);
    half_seconds = halves_at_most(load_of(speed, stamina), half_seconds - 1);
  }
}

}  // namespace

using detail::kTabledSpeeds;

// Every speed a catalogue weapon reaches with an increase of the list (at
// most 98), solved when the program is built: a new weapon or increase then
// costs a look-up.
static_assert(56 * 175 / 100 < kTabledSpeeds, "the fastest weapon at the largest increase");
constexpr detail::TabledBreakpoints detail::kTabledBreakpoints = [] {
  TabledBreakpoints all{};
  for (std::int16_t speed = 1; speed < kTabledSpeeds; ++speed) {
    solve_into(speed, all[static_cast<std::size_t>(speed)]);
  }
  return all;
}();

// Built with the program too: worked out at start-up it would cost more than
// every recalculation a session makes. Each cell is first taken as one
// number (its stamina or time, 0 past the last column, as differing_cells
// compares them) and each pair worked out once for both orders, which keeps
// the work well within what a compiler lets a constant take.
constexpr detail::TabledDifferences detail::kTabledDifferences = [] {
  constexpr std::size_t kCells = 2 * kBreakpointColumns;
  std::int32_t cells[kTabledSpeeds][kCells] = {};
  for (std::size_t speed = 1; speed < kTabledSpeeds; ++speed) {
    for (std::size_t column = 0; column < kBreakpointColumns; ++column) {
      const Breakpoint& point = kTabledBreakpoints[speed].columns[column];
      cells[speed][column] = point.stamina;
      cells[speed][kBreakpointColumns + column] = point.tenths;
    }
  }
  TabledDifferences all{};
  for (std::size_t a = 2; a < kTabledSpeeds; ++a) {
    for (std::size_t b = 1; b < a; ++b) {
      std::uint32_t differing = 0;
      for (std::size_t cell = 0; cell < kCells; ++cell) {
        differing |= static_cast<std::uint32_t>(cells[a][cell] != cells[b][cell]) << cell;
      }
      all[a][b] = differing;
      all[b][a] = differing;
    }
  }
  return all;
}();

const SolvedBreakpoints& positive_breakpoints(std::int16_t speed,
                                              std::optional<SolvedBreakpoints>& scratch) {
  if (speed < kTabledSpeeds) return detail::kTabledBreakpoints[static_cast<std::size_t>(speed)];
  solve_into(speed, scratch.emplace());
  return *scratch;
}

std::optional<SolvedBreakpoints> solve_breakpoints(std::int16_t speed) {
  if (speed <= 0) return std::nullopt;
  std::optional<SolvedBreakpoints> scratch;
  return positive_breakpoints(speed, scratch);
}

}  // namespace tessaloom

// The speed table's columns, solved per column where the adjusted speed is
// positive, and the stamina loop kept for every other speed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/field_text.h"
#include "calc/numeric.h"
#include "calc/speed.h"

namespace tessaloom {

struct Breakpoint {
  std::int32_t stamina;
  std::int32_t tenths;  // swing time in tenths of a second
};

struct SolvedBreakpoints {
  // Past count, every column holds zeros.
  std::array<Breakpoint, kBreakpointColumns> columns{};
  int count = 0;
  // Where the loop would leave the stamina counter: the stamina of an
  // eleventh drop, else one past the last stamina.
  std::int32_t end_stamina = kStaminaEnd;
};

// For a positive speed the time never rises with stamina, so each column is
// the first stamina below the previous time: a few integer operations each.
// No step of the loop overflows for any 16-bit speed (speed × 399 stays
// below 13.1 million), so overflow sends no speed back to the loop.
// Empty for a speed of 0 or below, which the loop handles.
std::optional<SolvedBreakpoints> solve_breakpoints(std::int16_t speed);
// The same for a speed known to be positive, without a copy: a table's entry
// where the speed is one the lists give, else solved into scratch.
const SolvedBreakpoints& positive_breakpoints(std::int16_t speed,
                                              std::optional<SolvedBreakpoints>& scratch);

// SwingTimeUnits for a positive speed at a stamina from 10 to 299, in the
// integer form the solve rests on (see breakpoints.cpp), one division instead
// of the doubles: for whoever needs many single times, such as the
// comparison. A test holds it to SwingTimeUnits for every such pair.
inline std::int32_t positive_swing_tenths(std::int16_t speed, std::int32_t stamina) {
  // Unsigned: every step is positive, and the division by 1000 is then a
  // multiplication with no correction for a sign.
  const auto load = static_cast<std::uint32_t>(speed) * static_cast<std::uint32_t>(stamina + 100);
  const std::uint32_t half_seconds = (40'000'000u / load + 1) / 1000;
  return static_cast<std::int32_t>(half_seconds > 1 ? half_seconds : 1) * 5;
}

namespace detail {
// The slowest time the table lets in, in half seconds: 995 tenths, below the
// 999 that the loop starts from.
inline constexpr std::int32_t kSlowestHalfSeconds = (kNoTimeYet - 1) / 5;

// Index s holds the text of stamina s; index h the text of h half seconds.
extern const std::array<InlineText, kStaminaEnd> kStaminaTexts;
extern const std::array<InlineText, kSlowestHalfSeconds + 1> kSecondsTexts;
inline constexpr InlineText kEmptyCell = InlineText::of("-");
}  // namespace detail

// The texts the solved columns show, from tables: a stamina from 10 to 299,
// and a time from 5 to 995 tenths (a multiple of 5). In line, because every
// recalculation looks up twenty of them; as cells, in the form the
// calculator stores as it is.
inline const InlineText& stamina_cell(std::int32_t stamina) {
  return detail::kStaminaTexts[static_cast<std::size_t>(stamina)];
}
inline const InlineText& seconds_cell(std::int32_t tenths) {
  return detail::kSecondsTexts[static_cast<std::size_t>(tenths / 5)];
}
inline std::string_view stamina_text(std::int32_t stamina) {
  return stamina_cell(stamina);
}
inline std::string_view seconds_text(std::int32_t tenths) {
  return seconds_cell(tenths);
}

enum class TableRow : std::uint8_t { kStamina, kSeconds };

// The texts of one solved column: its stamina and time, or "-" in both past
// the last column.
struct ColumnCells {
  const InlineText& stamina;
  const InlineText& seconds;
};
inline ColumnCells solved_cells(const SolvedBreakpoints& solved, int column) {
  if (column >= solved.count) return {detail::kEmptyCell, detail::kEmptyCell};
  const Breakpoint& point = solved.columns[static_cast<std::size_t>(column)];
  return {stamina_cell(point.stamina), seconds_cell(point.tenths)};
}

// Cell k of the table: column k of the stamina row for k below 10, else
// column k - 10 of the seconds row.
inline std::string_view solved_cell_text(const SolvedBreakpoints& solved, int cell) {
  const ColumnCells cells = solved_cells(solved, cell % kBreakpointColumns);
  return cell < kBreakpointColumns ? cells.stamina.view() : cells.seconds.view();
}

// The cells (bit k for cell k) whose texts differ between a table showing
// a's columns and one showing b's. A cell's text is a one-to-one function of
// its number, and "-" stands for the 0 past the last column, which no
// stamina or time is, so the numbers tell.
constexpr std::uint32_t differing_cells(const SolvedBreakpoints& a, const SolvedBreakpoints& b) {
  std::uint32_t cells = 0;
  for (std::size_t column = 0; column < kBreakpointColumns; ++column) {
    const Breakpoint& at_a = a.columns[column];
    const Breakpoint& at_b = b.columns[column];
    cells |= static_cast<std::uint32_t>(at_a.stamina != at_b.stamina) << column;
    cells |= static_cast<std::uint32_t>(at_a.tenths != at_b.tenths)
             << (kBreakpointColumns + column);
  }
  return cells;
}

namespace detail {
// The positive speeds below this one are solved when the program is built.
inline constexpr std::int16_t kTabledSpeeds = 128;
using TabledBreakpoints = std::array<SolvedBreakpoints, kTabledSpeeds>;
extern const TabledBreakpoints kTabledBreakpoints;
// Index [a][b]: differing_cells of the columns of speeds a and b.
using TabledDifferences = std::array<std::array<std::uint32_t, kTabledSpeeds>, kTabledSpeeds>;
extern const TabledDifferences kTabledDifferences;
}  // namespace detail

// The solved columns of a positive speed that is one of the built ones.
inline bool is_tabled(std::int16_t speed) {
  return speed < detail::kTabledSpeeds;
}
inline const SolvedBreakpoints& tabled_breakpoints(std::int16_t speed) {
  return detail::kTabledBreakpoints[static_cast<std::size_t>(speed)];
}
// differing_cells for two positive speeds that are both built ones, by one look-up.
inline std::uint32_t differing_tabled_cells(std::int16_t a, std::int16_t b) {
  return detail::kTabledDifferences[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

// Fills the ten columns as the stamina loop does, from the counter's value
// (Recalc has just set it to 10), calling write(row, column, text) for each
// cell written (an InlineText where the columns are solved, else a
// std::string_view or a std::string). False when a swing time fails (the
// speed is 0); the counter then holds the stamina of the failing pass.
template <typename CellWriter>
bool fill_breakpoint_table(std::int16_t speed, std::int32_t& stamina_counter, CellWriter&& write) {
  if (stamina_counter == kFirstStamina && speed > 0) {
    std::optional<SolvedBreakpoints> scratch;
    const SolvedBreakpoints& solved = positive_breakpoints(speed, scratch);
    // The loop's first ten passes clear every column before it could stop,
    // so only each cell's last text remains: write just that one.
    for (int column = 0; column < kBreakpointColumns; ++column) {
      const ColumnCells cells = solved_cells(solved, column);
      write(TableRow::kStamina, column, cells.stamina);
      write(TableRow::kSeconds, column, cells.seconds);
    }
    stamina_counter = solved.end_stamina;
    return true;
  }
  std::int32_t best = kNoTimeYet;
  int next_column = 0;
  // The loop runs on the window's counter itself, so it keeps wherever the loop ends.
  for (std::int32_t& stamina = stamina_counter; stamina < kStaminaEnd; ++stamina) {
    if (stamina < kFirstStamina + kBreakpointColumns) {
      write(TableRow::kStamina, stamina - kFirstStamina, "-");
      write(TableRow::kSeconds, stamina - kFirstStamina, "-");
    }
    const std::optional<std::int32_t> time = SwingTimeUnits(stamina, speed);
    if (!time) return false;
    if (*time < best) {
      if (next_column > kBreakpointColumns - 1) break;  // the counter stays on this stamina
      best = *time;
      write(TableRow::kStamina, next_column, number_text(stamina));
      write(TableRow::kSeconds, next_column, tenths_text(*time));  // *time / 10 as a double
      ++next_column;
    }
  }
  return true;
}

}  // namespace tessaloom

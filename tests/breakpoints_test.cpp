#include "calc/breakpoints.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tessaloom {
namespace {

// The twenty cells, stamina row then seconds row, each column from the left.
using Cells = std::array<std::string, 2 * kBreakpointColumns>;

std::size_t cell_index(TableRow row, int column) {
  return static_cast<std::size_t>((row == TableRow::kSeconds ? kBreakpointColumns : 0) + column);
}

// Texts no run writes, different in every cell, so a cell the table forgets to
// write, or writes into the wrong place, shows.
Cells earlier_run() {
  Cells cells;
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = "earlier" + std::to_string(i);
  return cells;
}

struct Outcome {
  Cells cells = earlier_run();
  std::int32_t counter = kFirstStamina;
  bool failed = false;
  bool operator==(const Outcome&) const = default;
};

std::string double_text(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The swing time as the rules spell it, each 32-bit step checked on its own;
// empty where a step overflows or divides by zero.
std::optional<std::int32_t> rules_swing_time(std::int64_t stamina, std::int64_t speed) {
  const auto fits = [](std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
  };
  const std::int64_t weight = stamina + 100;
  const std::int64_t load = speed * weight;
  const std::int64_t n = 40000 - load;
  const std::int64_t weighted = weight * speed;
  const std::int64_t d = weighted * 2;
  if (!fits(weight) || !fits(load) || !fits(n) || !fits(weighted) || !fits(d) || d == 0) {
    return std::nullopt;
  }
  const double q = static_cast<double>(n) / static_cast<double>(d);
  const double r = std::nearbyint(q * 1000.0);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
  const auto thousandths = static_cast<std::int32_t>(r);
  return ((thousandths / 100) / 5 + 1) * 5;
}

// The stamina loop, pass by pass, as the rules give it.
Outcome rules_loop(std::int16_t speed) {
  Outcome out;
  std::int32_t best = 999;
  std::int32_t next_column = 0;
  while (out.counter < 300) {
    if (out.counter < 20) {
      out.cells[cell_index(TableRow::kStamina, out.counter - 10)] = "-";
      out.cells[cell_index(TableRow::kSeconds, out.counter - 10)] = "-";
    }
    const std::optional<std::int32_t> t = rules_swing_time(out.counter, speed);
    if (!t) {
      out.failed = true;
      return out;
    }
    if (*t < best) {
      if (next_column > 9) return out;
      best = *t;
      out.cells[cell_index(TableRow::kStamina, next_column)] = std::to_string(out.counter);
      out.cells[cell_index(TableRow::kSeconds, next_column)] =
          double_text(static_cast<double>(*t) / 10.0);
      ++next_column;
    }
    ++out.counter;
  }
  return out;
}

struct Filled {
  Outcome outcome;
  std::array<int, 2 * kBreakpointColumns> writes{};
};

Filled fill(std::int16_t speed) {
  Filled filled;
  Outcome& out = filled.outcome;
  out.failed = !fill_breakpoint_table(speed, out.counter,
                                      [&](TableRow row, int column, std::string_view text) {
                                        out.cells[cell_index(row, column)] = text;
                                        ++filled.writes[cell_index(row, column)];
                                      });
  return filled;
}

std::string describe(const Outcome& outcome) {
  std::string text = "counter " + std::to_string(outcome.counter) +
                     (outcome.failed ? ", failed," : ", no failure,");
  for (const std::string& cell : outcome.cells) text += " " + cell;
  return text;
}

// Every adjusted speed the label can hold, against the loop of the rules: the
// positive ones through the solved columns, the rest through the kept loop.
TEST(BreakpointTable, EverySixteenBitSpeedLeavesWhatTheLoopLeaves) {
  int mismatches = 0;
  for (std::int32_t value = std::numeric_limits<std::int16_t>::min();
       value <= std::numeric_limits<std::int16_t>::max() && mismatches < 5; ++value) {
    const auto speed = static_cast<std::int16_t>(value);
    const Outcome expected = rules_loop(speed);
    const Filled filled = fill(speed);
    if (filled.outcome != expected) {
      ++mismatches;
      ADD_FAILURE() << "speed " << value << "\n  loop:   " << describe(expected)
                    << "\n  filled: " << describe(filled.outcome);
    }
  }
}

// A positive speed never runs the loop, so each cell is written once, with its
// final text: a window following the writes updates each cell at most once.
TEST(BreakpointTable, PositiveSpeedsAreSolvedAndWriteEachCellOnce) {
  for (std::int32_t value = 1; value <= std::numeric_limits<std::int16_t>::max(); ++value) {
    const auto speed = static_cast<std::int16_t>(value);
    ASSERT_TRUE(solve_breakpoints(speed)) << "speed " << value;
    const Filled filled = fill(speed);
    for (int writes : filled.writes) ASSERT_EQ(writes, 1) << "speed " << value;
  }
  for (std::int32_t value : {0, -1, -32768}) {
    EXPECT_FALSE(solve_breakpoints(static_cast<std::int16_t>(value))) << "speed " << value;
  }
}

// Between two positive speeds, the cells told apart by their columns'
// numbers are exactly those whose texts differ, and each solved cell's text
// is the one a fill writes: every pair across the speeds looked up from a
// table (below 128) and past them; between two speeds below 128 the cells
// looked up for the pair are those too.
TEST(BreakpointTable, SolvedColumnsTellExactlyTheDifferingCells) {
  std::vector<std::int16_t> speeds;
  for (std::int16_t speed = 1; speed <= 140; ++speed) speeds.push_back(speed);
  for (std::int16_t speed : {1000, 32767}) speeds.push_back(speed);
  std::vector<Cells> filled;
  for (const std::int16_t speed : speeds) {
    filled.push_back(fill(speed).outcome.cells);
    const SolvedBreakpoints solved = *solve_breakpoints(speed);
    for (int cell = 0; cell < 2 * kBreakpointColumns; ++cell) {
      ASSERT_EQ(solved_cell_text(solved, cell), filled.back()[static_cast<std::size_t>(cell)])
          << "speed " << speed << ", cell " << cell;
    }
  }
  int mismatches = 0;
  for (std::size_t from = 0; from < speeds.size(); ++from) {
    for (std::size_t to = 0; to < speeds.size(); ++to) {
      std::uint32_t expected = 0;
      for (std::size_t cell = 0; cell < filled[from].size(); ++cell) {
        if (filled[from][cell] != filled[to][cell]) expected |= 1u << cell;
      }
      const std::uint32_t told =
          differing_cells(*solve_breakpoints(speeds[from]), *solve_breakpoints(speeds[to]));
      if (told != expected && ++mismatches <= 5) {
        ADD_FAILURE() << "from speed " << speeds[from] << " to " << speeds[to] << ": cells " << told
                      << ", texts " << expected;
      }
      if (!is_tabled(speeds[from]) || !is_tabled(speeds[to])) continue;
      const std::uint32_t looked_up = differing_tabled_cells(speeds[from], speeds[to]);
      if (looked_up != expected && ++mismatches <= 5) {
        ADD_FAILURE() << "from speed " << speeds[from] << " to " << speeds[to]
                      << ": cells looked up " << looked_up << ", texts " << expected;
      }
    }
  }
}

// The cases the solved form is most likely to miss, by name.
struct SolvedCase {
  const char* name;
  std::int16_t speed;
  std::vector<Breakpoint> columns;
  std::int32_t end_stamina;
};

class SolvedTest : public testing::TestWithParam<SolvedCase> {};

TEST_P(SolvedTest, Columns) {
  const std::optional<SolvedBreakpoints> solved = solve_breakpoints(GetParam().speed);
  ASSERT_TRUE(solved);
  ASSERT_EQ(solved->count, static_cast<int>(GetParam().columns.size()));
  for (int i = 0; i < solved->count; ++i) {
    EXPECT_EQ(solved->columns[static_cast<std::size_t>(i)].stamina,
              GetParam().columns[static_cast<std::size_t>(i)].stamina)
        << "column " << i;
    EXPECT_EQ(solved->columns[static_cast<std::size_t>(i)].tenths,
              GetParam().columns[static_cast<std::size_t>(i)].tenths)
        << "column " << i;
  }
  EXPECT_EQ(solved->end_stamina, GetParam().end_stamina);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolvedTest,
    testing::Values(
        // Thousandths rounding up to a whole half keeps 3 seconds at stamina 13.
        SolvedCase{"Speed59RoundsUpAtStamina13",
                   59,
                   {{10, 30}, {14, 25}, {36, 20}, {70, 15}, {127, 10}, {240, 5}},
                   300},
        // An eleventh drop at 221 stops the loop there.
        SolvedCase{"Speed25StopsAtTheEleventhDrop",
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
                    {167, 25}},
                   221},
        // Times above 99.5 seconds stay out: the first column opens at 101.
        SolvedCase{"SpeedOneFirstColumnAt101",
                   1,
                   {{101, 995},
                    {102, 990},
                    {103, 985},
                    {104, 980},
                    {105, 975},
                    {106, 970},
                    {107, 965},
                    {108, 960},
                    {109, 955},
                    {110, 950}},
                   111},
        // A negative numerator truncates to half a second: no fourth column.
        SolvedCase{
            "Speed105NegativeNumeratorOpensNothing", 105, {{10, 15}, {28, 10}, {91, 5}}, 300},
        SolvedCase{"LargestSpeedOneColumn", 32767, {{10, 5}}, 300}),
    [](const testing::TestParamInfo<SolvedCase>& info) { return info.param.name; });

TEST(BreakpointTexts, StaminaAndHalfSeconds) {
  EXPECT_EQ(stamina_text(10), "10");
  EXPECT_EQ(stamina_text(299), "299");
  EXPECT_EQ(seconds_text(5), "0.5");
  EXPECT_EQ(seconds_text(10), "1");
  EXPECT_EQ(seconds_text(995), "99.5");
}

}  // namespace
}  // namespace tessaloom

// The comparison against the calculator itself: each of the 52 weapons is
// chosen in the calculator through the session, for inputs that compute,
// overflow and stop the weapon, and its row must show what the calculator's
// labels show, or a dash with the calculator's own reason where it fails.
#include "ui/session/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "calc/reasons.h"
#include "ui/layout/compare_layout.h"
#include "ui/session/session.h"

namespace tessaloom::session {
namespace {

struct QuietView final : View {
  void show_text(const layout::Control&, std::string_view) override {}
  void show_slider(const layout::Control&, int) override {}
  void show_mark(const layout::Control&, std::string_view) override {}
  void show_stale(const layout::Control&, std::string_view) override {}
  void show_note(const layout::Control*, std::string_view) override {}
  void show_message(std::string_view, std::string_view) override {}
  void show_busy(const layout::Control&, bool) override {}
  void focus_and_select(const layout::Control&) override {}
  void show_hint(const layout::Control&, std::string_view) override {}
  void put_on_clipboard(std::string_view) override {}
  void show_on_top(bool) override {}
  void show_help(std::string_view, std::string_view) override {}
  void show_comparison() override { ++comparisons; }
  int comparisons = 0;
};

// Keeps what it was told, as a window would, and counts the cells told.
struct GridView final : CompareView {
  std::array<std::array<CompareCell, kCompareColumnCount>, kWeaponCount> cells{};
  int cells_shown = 0;
  int form_row = -1;
  Plot plot;
  std::string clipboard;
  std::vector<int> rows;
  CompareSort sort;
  std::string stamina;
  int refreshes = 0;
  std::array<std::array<int, kCompareColumnCount>, kWeaponCount> told{};  // by cell
  void show_cell(int row, CompareColumn column, const CompareCell& cell) override {
    cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
    ++told[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    ++cells_shown;
  }
  int times_told(int row, CompareColumn column) const {
    return told[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  void cells_done() override { ++refreshes; }
  void show_rows(std::span<const int> shown, const CompareSort& s) override {
    rows.assign(shown.begin(), shown.end());
    sort = s;
  }
  void show_stamina(std::string_view text) override { stamina = text; }
  void show_form_row(int row) override { form_row = row; }
  void show_plot(const Plot& p) override { plot = p; }
  void put_on_clipboard(std::string_view text) override { clipboard = text; }
  const CompareCell& at(int row, CompareColumn column) const {
    return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
};

const layout::Control& control(std::string_view name) {
  return *layout::find_control(name);
}

// A calculator window driven by the player's actions, with its comparison open.
struct Form {
  // On the heap: clang 14 fails on a second grid made on the stack.
  using Grid = std::unique_ptr<GridView>;
  QuietView view;
  Session session{view, nullptr};
  Grid grid_kept = std::make_unique<GridView>();
  GridView& grid = *grid_kept;
  Form() {
    session.load();
    session.choose(Command::kCompare);
    session.open_comparison(grid);
  }
  const Calculator& core() const { return session.calculator(); }
  void type(std::string_view box, std::string_view text) {
    session.type(control(box), text);
    if (box == "Combo1") session.leave(control(box));
  }
  void pick_row(int row) {
    const int group = group_of_row(row);
    session.pick(control(info_of(weapon_combo_field(group)).name),
                 row - category_of(group).first_row);
  }
  std::string label(Field field) const { return std::string(core().text(field)); }
};

struct Inputs {
  const char* name;
  std::vector<std::pair<const char*, const char*>> typed;
};

// The swing time the calculator's table shows at stamina, and the next
// column after it, when its columns reach that far.
struct TableAt {
  std::optional<std::string> seconds, next;
};
TableAt table_at(const Calculator& form, std::int32_t stamina) {
  TableAt at;
  // A full table may hide a drop after its last column.
  const bool full = form.text(spd_field(kBreakpointColumns - 1)) != "-";
  for (int column = 0; column < kBreakpointColumns; ++column) {
    const std::string_view cell = form.text(spd_field(column));
    if (cell == "-") break;
    const std::int32_t from = *ToInt16(cell);
    if (from <= stamina) {
      at.seconds = form.text(spd_at_field(column));
      if (full && column == kBreakpointColumns - 1) at.seconds.reset();
      at.next.reset();
    } else if (!at.next) {
      at.next = std::string(cell) + " → " + std::string(form.text(spd_at_field(column)));
    }
  }
  return at;
}

// The reason a cell gives first; a mark of a weapon the character cannot
// wield may follow on further lines.
std::string first_line(const std::string& tooltip) {
  return tooltip.substr(0, tooltip.find('\n'));
}

// The reason a dash gives first, in the form's two lines for it: Japanese, then English.
std::string reason_lines(const std::string& tooltip) {
  const std::size_t japanese_end = tooltip.find('\n');
  if (japanese_end == std::string::npos) return tooltip;
  return tooltip.substr(0, tooltip.find('\n', japanese_end + 1));
}

class Exactness : public ::testing::TestWithParam<Inputs> {};

TEST_P(Exactness, EveryRowShowsWhatChoosingItShows) {
  Form form;
  // The speed columns of a weapon whose damage fails are not reached by the
  // calculator: they are held to a second calculator with the same speed
  // increase and a damage that computes.
  Form speeds_only;
  for (const auto& [box, text] : GetParam().typed) {
    form.type(box, text);
    if (std::string_view(box) == "Combo1") speeds_only.type(box, text);
  }
  for (int row = 0; row < kWeaponCount; ++row) {
    SCOPED_TRACE(kWeaponCatalogue[static_cast<std::size_t>(row)].name);
    form.pick_row(row);
    speeds_only.pick_row(row);
    const GridView& g = form.grid;
    EXPECT_EQ(g.form_row, row);
    EXPECT_EQ(g.at(row, CompareColumn::kName).text, form.label(Field::lbl_myWepName));
    EXPECT_EQ(g.at(row, CompareColumn::kReq).text, form.label(Field::lbl_myWepReq));
    EXPECT_EQ(g.at(row, CompareColumn::kSpm1).text, form.label(Field::lbl_myWepSpm1));
    EXPECT_EQ(g.at(row, CompareColumn::kSpm2).text, form.label(Field::lbl_myWepSpm2));
    EXPECT_EQ(g.at(row, CompareColumn::kBaseSpeed).text, form.label(Field::lbl_myWepSPD));
    EXPECT_EQ(g.at(row, CompareColumn::kBaseDamage).text,
              form.label(Field::lbl_myWepMinDMG) + "～" + form.label(Field::lbl_myWepMaxDMG));

    const std::optional<Failure>& failure = form.core().failure();
    const bool damage_failed = failure && failure->field != Field::Combo1;
    const CompareCell& damage = g.at(row, CompareColumn::kDamage);
    if (damage_failed) {
      EXPECT_EQ(damage.text, "—");
      EXPECT_EQ(reason_lines(damage.tooltip), reason_words(failure->reason));
      EXPECT_EQ(g.at(row, CompareColumn::kPerSecond).text, "—");
    } else {
      EXPECT_EQ(damage.text,
                form.label(Field::lbl_myWepMinDMG2) + "～" + form.label(Field::lbl_myWepMaxDMG2));
    }

    const Form& speed_form = damage_failed ? speeds_only : form;
    const std::optional<Failure>& speed_failure = speed_form.core().failure();
    ASSERT_FALSE(speed_failure && speed_failure->field != Field::Combo1);
    for (const std::int32_t stamina : {10, 37, 100, 221, 299}) {
      form.session.comparison()->set_stamina(stamina);
      const CompareCell& swing = g.at(row, CompareColumn::kSwingTime);
      const CompareCell& next = g.at(row, CompareColumn::kNextStep);
      if (speed_failure) {
        for (const CompareCell* cell : {&swing, &next, &g.at(row, CompareColumn::kPerSecond)}) {
          EXPECT_EQ(cell->text, "—");
          EXPECT_EQ(reason_lines(cell->tooltip), reason_words(speed_failure->reason));
        }
        // The speed is written before a speed of 0 stops the table.
        const bool written = speed_failure->reason == std::string_view(reasons::kSpeedZero);
        EXPECT_EQ(g.at(row, CompareColumn::kSpeed).text,
                  written ? speed_form.label(Field::lbl_myWepSPD2) : "—");
        continue;
      }
      EXPECT_EQ(g.at(row, CompareColumn::kSpeed).text, speed_form.label(Field::lbl_myWepSPD2));
      const std::int16_t speed = *ToInt16(speed_form.label(Field::lbl_myWepSPD2));
      if (speed < 0) {
        // The formula's value rises with stamina there: no swing time.
        EXPECT_EQ(swing.text, "—");
        EXPECT_EQ(reason_lines(swing.tooltip), reason_words(kNoSwing));
        continue;
      }
      EXPECT_EQ(swing.text, tenths_text(*SwingTimeUnits(stamina, speed))) << "stamina " << stamina;
      // The table holds each time from its stamina on while the speed is
      // above 0, and the next column is the next drop once the stamina is
      // within its columns.
      const TableAt table = table_at(speed_form.core(), stamina);
      if (speed > 0 && table.seconds) {
        EXPECT_EQ(swing.text, *table.seconds) << "stamina " << stamina;
        if (table.next) {
          EXPECT_EQ(next.text, *table.next) << "stamina " << stamina;
        }
      }
    }
    form.session.comparison()->set_stamina(kStartStamina);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Exactness,
    ::testing::Values(
        Inputs{"FirstState", {}},
        Inputs{"StrongWithSpeed",
               {{"txt_myStr", "100"},
                {"txt_myTAC", "100"},
                {"txt_myANA", "100"},
                {"txt_myLBJ", "100"},
                {"Combo1", "35"}}},
        Inputs{"WeakAndSlow",
               {{"txt_myStr", "-99"},
                {"txt_myTAC", "-99"},
                {"txt_myANA", "-99"},
                {"txt_myLBJ", "-99"},
                {"txt_myDMGup", "-99"},
                {"Combo1", "-50"}}},
        // 2,100 %: the larger bases overflow 16 bits, the smaller ones fit.
        Inputs{"OverflowingFlatIncrease", {{"txt_myStr", "160"}, {"txt_myDMGup", "2e3"}}},
        Inputs{"OverflowingTotal", {{"txt_myDMGup", "3.27e4"}}},
        Inputs{"LumberjackingThatIsNoNumber", {{"txt_myLBJ", "x"}}},
        // -96: speed 0 for a base of 22 only, a little above 0 for the others.
        Inputs{"SpeedZeroForOneBase", {{"Combo1", "-96"}}},
        Inputs{"SpeedZero", {{"Combo1", "-100"}}}, Inputs{"SpeedBelowZero", {{"Combo1", "-102"}}},
        Inputs{"SpeedOfOne", {{"Combo1", "-98"}}}, Inputs{"LargestIncrease", {{"Combo1", "32767"}}},
        Inputs{"SpeedThatIsNoNumber", {{"Combo1", "fast"}}},
        Inputs{"SpeedBeyondSixteenBits", {{"Combo1", "1e5"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A bonus that stayed in its label when its box's text failed is not the
// player's any more: every damage shows a dash with the reason, until an
// event ends cleanly.
TEST(Comparison, ADamageInputThatFailedDashesEveryDamage) {
  Form form;
  form.type("txt_myStr", "1e9");
  ASSERT_TRUE(form.core().failure());
  const auto expect_dashes = [&](const char* after) {
    for (int row = 0; row < kWeaponCount; ++row) {
      EXPECT_EQ(form.grid.at(row, CompareColumn::kDamage).text, "—") << after;
      EXPECT_EQ(form.grid.at(row, CompareColumn::kDamage).tooltip,
                stale_tooltip(*form.core().failure()))
          << after;
      EXPECT_EQ(form.grid.at(row, CompareColumn::kPerSecond).text, "—") << after;
      EXPECT_NE(form.grid.at(row, CompareColumn::kSwingTime).text, "—") << "no speed depends on it";
    }
  };
  expect_dashes("the failed event");
  // An event that ends cleanly without computing the bonus again leaves it
  // as stale as before: the same answer.
  form.type("txt_myDex", "50");
  ASSERT_FALSE(form.core().failure());
  expect_dashes("an unrelated clean event");
  form.type("txt_myStr", "90");
  for (int row = 0; row < kWeaponCount; ++row) {
    EXPECT_NE(form.grid.at(row, CompareColumn::kDamage).text, "—");
  }
}

TEST(Comparison, MarksTheRequirementsAboveTheStrength) {
  Form form;
  form.type("txt_myStr", "45");
  for (int row = 0; row < kWeaponCount; ++row) {
    const CompareCell& req = form.grid.at(row, CompareColumn::kReq);
    const std::string_view needed = kWeaponCatalogue[static_cast<std::size_t>(row)].req_str;
    const bool above = *ToInt16(needed) > 45;
    const std::string mark =
        both(compare_words::kCannotWield) + " (STR " + std::string(needed) + ")";
    EXPECT_EQ(req.marked, above) << row;
    EXPECT_EQ(req.tooltip, above ? mark : "") << row;
    // Every value of a weapon the character cannot wield is marked, no name or move.
    for (int c = 0; c < kCompareColumnCount; ++c) {
      const auto column = static_cast<CompareColumn>(c);
      const bool value = kCompareColumns[static_cast<std::size_t>(c)].numeric;
      EXPECT_EQ(form.grid.at(row, column).marked, above && value) << row << " column " << c;
      if (above && value) {
        EXPECT_NE(form.grid.at(row, column).tooltip.find(mark), std::string::npos) << c;
      }
    }
  }
  EXPECT_EQ(form.grid.at(15, CompareColumn::kReq).tooltip,
            both(compare_words::kCannotWield) + " (STR 95)");  // halberd
}

TEST(Comparison, AnEventTellsOnlyTheCellsItChanged) {
  Form form;
  const int opened = form.grid.cells_shown;
  EXPECT_EQ(opened, kWeaponCount * kCompareColumnCount) << "every cell once";
  // Dexterity changes no cell at all.
  form.type("txt_myDex", "100");
  EXPECT_EQ(form.grid.cells_shown, opened);
  // Strength 100 changes the damages and per-second estimates, and the marks
  // of every value of the weapons that need between 75 and 100.
  const std::int16_t before = *ToInt16(form.core().text(Field::txt_myStr));
  int unmarked = 0;
  for (const WeaponRow& w : kWeaponCatalogue) {
    const std::int16_t req = *ToInt16(w.req_str);
    if (req > before && req <= 100) ++unmarked;
  }
  int values = 0;
  for (const CompareColumnInfo& c : kCompareColumns) values += c.numeric ? 1 : 0;
  form.type("txt_myStr", "100");
  const int changed = form.grid.cells_shown - opened;
  EXPECT_GT(changed, kWeaponCount);
  EXPECT_LE(changed, 2 * kWeaponCount + unmarked * (values - 2));
}

// A marked cell is told once when it changes and not at all when it stays,
// with the mark kept after the reason a dash gives.
TEST(Comparison, AMarkedCellIsToldOnlyWhenItChanges) {
  Form form;
  form.type("txt_myStr", "45");
  const int marked = form.grid.cells_shown;
  form.type("txt_myDex", "100");
  EXPECT_EQ(form.grid.cells_shown, marked) << "Dexterity changes no cell, marked or not";
  const std::string mark = both(compare_words::kCannotWield) + " (STR 95)";
  const int halberd = 15;
  // A new increase: the halberd's time changes, its time at the top of the list does not.
  const int time_told = form.grid.times_told(halberd, CompareColumn::kSwingTime);
  const int cap_told = form.grid.times_told(halberd, CompareColumn::kSwingAtCap);
  form.type("Combo1", "10");
  EXPECT_EQ(form.grid.times_told(halberd, CompareColumn::kSwingTime), time_told + 1);
  EXPECT_EQ(form.grid.times_told(halberd, CompareColumn::kSwingAtCap), cap_told);
  EXPECT_TRUE(form.grid.at(halberd, CompareColumn::kSwingAtCap).marked);
  form.type("Combo1", "-100");  // no swing time: the speed columns become dashes
  const CompareCell& dashed = form.grid.at(halberd, CompareColumn::kSwingTime);
  EXPECT_EQ(dashed.text, "—");
  EXPECT_TRUE(dashed.marked);
  EXPECT_EQ(dashed.tooltip.substr(dashed.tooltip.size() - mark.size()), mark) << dashed.tooltip;
  EXPECT_NE(dashed.tooltip, mark) << "the reason comes before the mark";
  const int dashes = form.grid.cells_shown;
  form.type("txt_myDex", "90");
  EXPECT_EQ(form.grid.cells_shown, dashes) << "a dash with its mark stays as it was";
}

TEST(Comparison, CopiesRowsAsTabSeparatedTextUnderAHeader) {
  Form form;
  form.type("txt_myTAC", "100");
  const int rows[] = {5, 0};  // katana, boneharvester, in the order the window shows them
  form.session.comparison()->copy(rows);
  const std::string& text = form.grid.clipboard;
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "Group\tHands\tWeapon\tReq\tBase DMG\tDMG\tavg DMG / s\tBase SPD\tSPD\tSwing s\t+10 %\t"
            "+20 %\t+30 %\t75 %\tNext STA\tNext SSI\tSpm1\tSpm2");
  // Katana at total 168: 18 to 21; speed 46 swings in 2 s at stamina 100,
  // speed 50 at +10 % in 2 s too, 55 at +20 % and 59 at +30 % in 1.5 s, and
  // 80 at 75 % in 1 s; +11 % is the first to reach 51, in 1.5 s.
  EXPECT_NE(text.find("\nSword 1H\t1H\tkatana\t25\t11～13\t18～21\t9.75\t46\t46\t2\t2\t1.5\t1.5\t"
                      "1\t118 → 1.5\t+11 % → 1.5\tdouble strike\tarmor ignore\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nSword 1H\t1H\tboneharvester\t"), text.find("\nSword 1H\t1H\tkatana\t"));
  EXPECT_LT(text.find("katana"), text.find("boneharvester"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST(Comparison, PlotsTheFormsWeaponAndTheSelectedRows) {
  Form form;
  EXPECT_TRUE(form.grid.plot.lines.empty()) << "bare hands are no row";
  form.pick_row(15);  // halberd, speed 25
  const int selected[] = {23, 15};
  form.session.comparison()->select(selected);
  const Plot& plot = form.grid.plot;
  ASSERT_EQ(plot.lines.size(), 2u);
  EXPECT_EQ(plot.lines[0].name, "halberd");
  EXPECT_TRUE(plot.lines[0].form_weapon);
  EXPECT_EQ(plot.lines[0].steps, swing_steps(25));
  EXPECT_EQ(plot.lines[1].name, "dagger");
  EXPECT_EQ(plot.top_tenths, 70) << "the halberd's 7 seconds at stamina 10";
  form.session.comparison()->set_stamina(500);
  EXPECT_EQ(form.grid.plot.stamina, kLastStamina);
}

TEST(Comparison, ClosesAndOpensAgainWithEveryCell) {
  Form form;
  EXPECT_EQ(form.view.comparisons, 1);
  form.session.close_comparison();
  form.type("txt_myStr", "100");  // no comparison to follow
  Form::Grid again = std::make_unique<GridView>();
  form.session.open_comparison(*again);
  EXPECT_EQ(again->cells_shown, kWeaponCount * kCompareColumnCount);
  EXPECT_EQ(again->at(5, CompareColumn::kDamage).text, "14～17");  // katana at 135 %
}

// Each case as printf's "%.2f" gives it from the value's exact binary form.
TEST(TwoDecimals, RoundsAsPrintfFromTheExactValue) {
  struct Case {
    const char* name;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {"a whole number", 15.0, "15.00"},
      {"two places exactly", 15.25, "15.25"},
      {"an exact tie goes to the even hundredth", 0.125, "0.12"},
      {"an exact tie up to the even hundredth", 0.375, "0.38"},
      {"1.005 is stored below its tie", 1.005, "1.00"},
      {"2.675 is stored below its tie", 2.675, "2.67"},
      {"2.345 is stored above its tie", 2.345, "2.35"},
      {"up into the next whole", 9.996, "10.00"},
      {"zero", 0.0, "0.00"},
      {"negative zero keeps its sign", -0.0, "-0.00"},
      {"a negative value", -3.14159, "-3.14"},
      {"too large for the integer rounding", 12345678.905, "12345678.90"},
  };
  for (const Case& c : cases) EXPECT_EQ(two_decimals(c.value), c.text) << c.name;
}

// The quick rounding against the exact conversion over the values a
// damage per second takes, including every thousandth's near-ties.
TEST(TwoDecimals, AgreesWithTheExactConversionAcrossTheRange) {
  for (int k = 0; k <= 200000; ++k) {
    for (const double value : {k / 1000.0, k / 1000.0 + 1e-9, k * 0.005, k / 7.0}) {
      char text[64];
      const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
      ASSERT_EQ(two_decimals(value), std::string(text, end.ptr)) << value;
    }
  }
}

}  // namespace
}  // namespace tessaloom::session

namespace tessaloom::session {
namespace {

// The increase that gives base speed the adjusted speed wanted, searched
// over the increases that slow a weapon down; empty where none does.
std::optional<int> increase_for(int base, std::int16_t wanted) {
  for (int increase = -100; increase <= -50; ++increase) {
    const std::optional<std::int32_t> adjusted =
        AdjustedSpeed(static_cast<double>(base), static_cast<std::int16_t>(increase));
    if (adjusted && *adjusted == wanted) return increase;
  }
  return std::nullopt;
}

// A dash says why in Japanese and then in English, as the form's mark does,
// for every reason a cell can have; a bonus left behind names the box too.
TEST(Comparison, DashesSayWhyInJapaneseThenInEnglish) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> typed;
    CompareColumn column;
    std::string tooltip;
  };
  const Case cases[] = {
      {"a speed increase that is no number",
       {{"Combo1", "fast"}},
       CompareColumn::kSpeed,
       "数値ではありません：半角の数字で入力してください（符号・小数点・指数も使えます）\n"
       "Not a number: use digits, with an optional sign, decimal point or exponent."},
      {"a speed increase beyond 16 bits",
       {{"Combo1", "1e5"}},
       CompareColumn::kSpeed,
       "数値が -32768～32767 に収まりません\n"
       "The number does not fit between -32768 and 32767."},
      {"a further increase beyond 16 bits",
       {{"Combo1", "32767"}},
       CompareColumn::kSwingPlus10,
       "数値が -32768～32767 に収まりません\n"
       "The number does not fit between -32768 and 32767."},
      {"a total damage increase beyond 16 bits",
       {{"txt_myDMGup", "3.27e4"}},
       CompareColumn::kDamage,
       "ダメージ増加率の合計が -32768～32767 を超えます\n"
       "The total damage increase would leave the range -32768 to 32767."},
      {"a damage beyond 16 bits",
       {{"txt_myDMGup", "2e3"}},
       CompareColumn::kDamage,
       "基本ダメージ×ダメージ増加率が -32768～32767 を超えます\n"
       "Base damage times the total damage increase would leave the range -32768 to 32767."},
      {"a speed of 0",
       {{"Combo1", "-100"}},
       CompareColumn::kSwingTime,
       "速度増加が -100% に近すぎて、武器の速度が 0 になります\n"
       "A speed increase this close to -100% makes the weapon speed 0."},
      {"a speed below 0 for every base",
       {{"Combo1", "-200"}},
       CompareColumn::kSwingTime,
       "この速度増加では武器の速度が 0 以下になり、振りの時間がありません\n"
       "The weapon speed is 0 or below at this speed increase: it has no swing time."},
      {"a strength bonus left behind",
       {{"txt_myStr", "1e9"}},
       CompareColumn::kDamage,
       "再計算されていません：「STR」の値で止まりました。\n"
       "数値が -32768～32767 に収まりません\n"
       "not recalculated: the STR box stopped it.\n"
       "The number does not fit between -32768 and 32767."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form form;
    // Strong enough for every weapon (unless the strength is what fails):
    // no mark of one that cannot be wielded follows the reason.
    form.type("txt_myStr", "100");
    for (const auto& [box, text] : c.typed) form.type(box, text);
    int dashes = 0;
    for (int row = 0; row < kWeaponCount; ++row) {
      const CompareCell& cell = form.grid.at(row, c.column);
      if (cell.text != "—") continue;
      ++dashes;
      EXPECT_EQ(cell.tooltip, c.tooltip) << kWeaponCatalogue[static_cast<std::size_t>(row)].name;
    }
    EXPECT_GT(dashes, 0) << "no dash to read";
  }
}

// At the edge speeds the calculator's table and the formula part ways: each
// weapon is chosen in the calculator at an increase that gives it speed 2,
// 1, 0 or -1, and its row is held to that table.
TEST(Comparison, AgreesWithTheFormsTableAtTheEdgeSpeedsOrSaysWhereNot) {
  for (const std::int16_t speed : {2, 1, 0, -1}) {
    for (int row = 0; row < kWeaponCount; ++row) {
      const int base = *ToInt16(kWeaponCatalogue[static_cast<std::size_t>(row)].speed);
      const std::optional<int> increase = increase_for(base, speed);
      if (!increase) continue;
      SCOPED_TRACE(std::string(kWeaponCatalogue[static_cast<std::size_t>(row)].name) +
                   " at speed " + std::to_string(speed));
      Form form;
      form.type("txt_myStr", "100");  // strong enough for every weapon: no other mark
      form.type("Combo1", std::to_string(*increase));
      form.pick_row(row);
      ASSERT_EQ(form.label(Field::lbl_myWepSPD2), std::to_string(speed));
      for (const std::int32_t stamina : {10, 100, 101, 150, 299}) {
        form.session.comparison()->set_stamina(stamina);
        const CompareCell& swing = form.grid.at(row, CompareColumn::kSwingTime);
        if (speed == 0) {
          EXPECT_EQ(swing.text, "—");
          EXPECT_EQ(reason_lines(swing.tooltip), reason_words(reasons::kSpeedZero));
          continue;
        }
        if (speed < 0) {
          EXPECT_EQ(swing.text, "—") << "the table's odd column is no swing time";
          EXPECT_EQ(reason_lines(swing.tooltip), reason_words(kNoSwing));
          continue;
        }
        EXPECT_EQ(swing.text, tenths_text(*SwingTimeUnits(stamina, speed))) << stamina;
        const std::string first = form.label(spd_field(0));
        const TableAt table = table_at(form.core(), stamina);
        // Ten columns may end before the stamina: the time is still a real one.
        const bool before_table = first == "-" || stamina < *ToInt16(first);
        if (!before_table) {
          EXPECT_FALSE(swing.marked) << stamina;
          if (table.seconds) {
            EXPECT_EQ(swing.text, *table.seconds) << stamina;
          }
        } else {
          // Slower than any time the table lets in: the exact value, marked.
          EXPECT_TRUE(swing.marked) << stamina;
          EXPECT_EQ(first_line(swing.tooltip), compare_words::kTableStartsAt.japanese) << stamina;
          EXPECT_NE(swing.tooltip.find(std::string(compare_words::kTableStartsAt.english) + " " +
                                       first + " → " + form.label(spd_at_field(0))),
                    std::string::npos)
              << swing.tooltip;
        }
      }
    }
  }
}

// Sorting: numbers as numbers, a dash after every number in both
// directions, equal values in catalogue order.
TEST(Comparison, SortsNumbersWithDashesLastBothWays) {
  Form form;
  form.type("txt_myStr", "160");
  form.type("txt_myDMGup", "2e3");  // the larger bases overflow: dashes among numbers
  Comparison& c = *form.session.comparison();
  for (const bool descending : {false, true}) {
    c.sort_by(CompareColumn::kDamage, descending);
    EXPECT_EQ(form.grid.sort, (CompareSort{CompareColumn::kDamage, descending}));
    const std::vector<int>& rows = form.grid.rows;
    ASSERT_EQ(rows.size(), std::size_t{kWeaponCount});
    std::size_t numbers = 0;
    while (numbers < rows.size() && form.grid.at(rows[numbers], CompareColumn::kDamage).text != "—")
      ++numbers;
    ASSERT_GT(numbers, 0u);
    ASSERT_LT(numbers, rows.size());
    for (std::size_t k = numbers; k < rows.size(); ++k) {
      EXPECT_EQ(form.grid.at(rows[k], CompareColumn::kDamage).text, "—") << "dashes last";
      if (k > numbers) {
        EXPECT_LT(rows[k - 1], rows[k]) << "dashes in catalogue order";
      }
    }
    // The damages as numbers: the mean of each range, in order.
    const auto mean = [&](std::size_t k) {
      const std::string& text = form.grid.at(rows[k], CompareColumn::kDamage).text;
      const std::size_t tilde = text.find("～");
      return *parse_number(text.substr(0, tilde)) +
             *parse_number(text.substr(tilde + std::string_view("～").size()));
    };
    for (std::size_t k = 1; k < numbers; ++k) {
      if (descending) {
        EXPECT_GE(mean(k - 1), mean(k)) << k;
      } else {
        EXPECT_LE(mean(k - 1), mean(k)) << k;
      }
    }
  }
  // Equal swing times keep the catalogue's order; the second click turns the order.
  c.sort_by(CompareColumn::kSwingTime);
  const std::vector<int> up = form.grid.rows;
  for (std::size_t k = 1; k < up.size(); ++k) {
    const double a = *parse_number(form.grid.at(up[k - 1], CompareColumn::kSwingTime).text);
    const double b = *parse_number(form.grid.at(up[k], CompareColumn::kSwingTime).text);
    EXPECT_LE(a, b);
    if (a == b) {
      EXPECT_LT(up[k - 1], up[k]) << "ties in catalogue order";
    }
  }
  c.sort_by(CompareColumn::kSwingTime);
  EXPECT_TRUE(form.grid.sort.descending);
  const std::vector<int> down = form.grid.rows;
  for (std::size_t k = 1; k < down.size(); ++k) {
    const double a = *parse_number(form.grid.at(down[k - 1], CompareColumn::kSwingTime).text);
    const double b = *parse_number(form.grid.at(down[k], CompareColumn::kSwingTime).text);
    EXPECT_GE(a, b);
    if (a == b) {
      EXPECT_LT(down[k - 1], down[k]) << "ties in catalogue order both ways";
    }
  }
}

// The filters together: plain text of a name in any case, a group, the
// hands, and what the STR on screen can wield.
TEST(Comparison, FiltersByNameGroupHandsAndStrength) {
  Form form;
  Comparison& c = *form.session.comparison();
  const auto names = [&] {
    std::vector<std::string> out;
    for (const int row : form.grid.rows)
      out.emplace_back(kWeaponCatalogue[static_cast<std::size_t>(row)].name);
    return out;
  };
  c.filter_name("AXE");
  EXPECT_EQ(names(), (std::vector<std::string>{"pick axe", "axe", "battle axe", "double axe",
                                               "executioners axe", "large battle axe",
                                               "two handed axe", "war axe"}));
  c.filter_name("[a-z]+(");  // no pattern: the characters themselves, found nowhere
  EXPECT_TRUE(form.grid.rows.empty());
  c.filter_name("");
  EXPECT_EQ(form.grid.rows.size(), std::size_t{kWeaponCount});
  c.filter_group(1);  // Sword 1H
  c.filter_hands(2);  // two-handed: the scythe alone among the one-handed swords
  EXPECT_EQ(names(), std::vector<std::string>{"scythe"});
  c.filter_group(0);
  c.filter_hands(1);
  for (const int row : form.grid.rows) EXPECT_EQ(hands_of(row), Hands::kOne);
  c.filter_hands(0);
  form.type("txt_myStr", "40");
  c.filter_wieldable(true);
  for (const int row : form.grid.rows) {
    EXPECT_LE(*ToInt16(kWeaponCatalogue[static_cast<std::size_t>(row)].req_str), 40);
  }
  const std::size_t at_40 = form.grid.rows.size();
  form.type("txt_myStr", "100");  // the filter follows the strength on screen
  EXPECT_GT(form.grid.rows.size(), at_40);
  EXPECT_EQ(form.grid.rows.size(), std::size_t{kWeaponCount}) << "every weapon needs 95 at most";
}

// One range for the stamina; the box shows the stamina used once it is left.
TEST(Comparison, TheStaminaBoxShowsTheStaminaUsed) {
  struct Case {
    const char* typed;
    std::int32_t used;
    const char* shown;
  };
  const Case cases[] = {{"0", 10, "10"},     {"9", 10, "10"},     {"300", 299, "299"},
                        {"", 100, "100"},    {"abc", 100, "100"}, {"57", 57, "57"},
                        {"1e9", 299, "299"}, {"-5", 10, "10"}};
  for (const Case& k : cases) {
    Form form;
    Comparison& c = *form.session.comparison();
    // Typing uses each text at once, as it stands, and shows it as typed.
    const std::string typed = k.typed;
    for (std::size_t n = 1; n <= typed.size(); ++n) c.type_stamina(typed.substr(0, n));
    if (typed.empty()) c.type_stamina("");
    EXPECT_EQ(c.stamina(), k.used) << k.typed;
    EXPECT_EQ(form.grid.stamina, "100") << "not rewritten while typing";
    c.leave_stamina();
    EXPECT_EQ(form.grid.stamina, k.shown) << k.typed;
    EXPECT_EQ(form.grid.plot.stamina, k.used);
  }
  Form form;
  Comparison& c = *form.session.comparison();
  c.set_stamina(298);
  c.step_stamina(5);
  EXPECT_EQ(form.grid.stamina, "299");
  c.step_stamina(-400);
  EXPECT_EQ(form.grid.stamina, "10");
}

// The columns beside the calculator's increase, and "to the next step".
TEST(Comparison, ShowsTimesAtFurtherIncreasesAndTheNextSteps) {
  Form form;
  form.type("Combo1", "20");
  Comparison& c = *form.session.comparison();
  c.set_stamina(120);
  for (int row = 0; row < kWeaponCount; ++row) {
    const double base = *ToInt16(kWeaponCatalogue[static_cast<std::size_t>(row)].speed);
    const auto time_at = [&](int increase) {
      const auto speed =
          static_cast<std::int16_t>(*AdjustedSpeed(base, static_cast<std::int16_t>(increase)));
      return tenths_text(*SwingTimeUnits(120, speed));
    };
    EXPECT_EQ(form.grid.at(row, CompareColumn::kSwingTime).text, time_at(20));
    EXPECT_EQ(form.grid.at(row, CompareColumn::kSwingPlus10).text, time_at(30));
    EXPECT_EQ(form.grid.at(row, CompareColumn::kSwingPlus20).text, time_at(40));
    EXPECT_EQ(form.grid.at(row, CompareColumn::kSwingPlus30).text, time_at(50));
    EXPECT_EQ(form.grid.at(row, CompareColumn::kSwingAtCap).text, time_at(75));
    const ComparedSpeed& w = c.weapons().speeds(static_cast<std::size_t>(row));
    ASSERT_TRUE(w.next_increase);
    EXPECT_EQ(form.grid.at(row, CompareColumn::kNextIncrease).text,
              "+" + std::to_string(w.next_increase->further) + " % → " +
                  time_at(20 + w.next_increase->further));
  }
}

TEST(Comparison, ATypedSpeedCountsOnceTheCalculatorComputesWithIt) {
  Form form;
  const std::string before = form.grid.at(5, CompareColumn::kSwingTime).text;
  form.session.type(control("Combo1"), "75");  // typed, not yet taken
  EXPECT_EQ(form.grid.at(5, CompareColumn::kSwingTime).text, before);
  form.session.leave(control("Combo1"));
  EXPECT_NE(form.grid.at(5, CompareColumn::kSwingTime).text, before);
}

TEST(Comparison, EveryBreakpointOfARowIsInItsSwingTimesTooltip) {
  Form form;
  for (int row = 0; row < kWeaponCount; ++row) {
    const std::int16_t speed = *ToInt16(form.grid.at(row, CompareColumn::kSpeed).text);
    const std::string tooltip = form.session.comparison()->tooltip(row, CompareColumn::kSwingTime);
    for (const Breakpoint& step : swing_steps(speed)) {
      EXPECT_NE(tooltip.find(std::to_string(step.stamina) + " → " + tenths_text(step.tenths)),
                std::string::npos)
          << row << ": " << tooltip;
    }
  }
}

// Every selected row gets a line, each in a colour of its own.
TEST(Comparison, PlotsEverySelectedRowInItsOwnColour) {
  Form form;
  form.pick_row(5);
  std::vector<int> all(kWeaponCount);
  for (int row = 0; row < kWeaponCount; ++row) all[static_cast<std::size_t>(row)] = row;
  form.session.comparison()->select(all);
  const Plot& plot = form.grid.plot;
  ASSERT_EQ(plot.lines.size(), std::size_t{kWeaponCount});
  for (std::size_t a = 0; a < plot.lines.size(); ++a) {
    for (std::size_t b = a + 1; b < plot.lines.size(); ++b) {
      const auto channel = [](std::uint32_t rgb, int shift) { return int((rgb >> shift) & 0xff); };
      const std::uint32_t x = plot.lines[a].rgb, y = plot.lines[b].rgb;
      const int distance = std::abs(channel(x, 16) - channel(y, 16)) +
                           std::abs(channel(x, 8) - channel(y, 8)) +
                           std::abs(channel(x, 0) - channel(y, 0));
      EXPECT_GE(distance, 40) << plot.lines[a].name << " and " << plot.lines[b].name;
    }
  }
}

// A measure of a fixed-pitch font: 7 pixels a character, 14 a line.
TextSize fixed_pitch(std::string_view text) {
  return {7.0 * static_cast<double>(text.size()), 14};
}

TEST(PlotPicture, HintsInAnEmptyPlotAndKeepsLabelsApartAtTheLeastSize) {
  Form form;
  const TextSize least = least_plot_size(1.0, fixed_pitch);
  const PlotPicture empty = picture(form.grid.plot, least.width, least.height, 1.0, fixed_pitch);
  ASSERT_GT(empty.frame.width, 0);
  const auto has = [](const PlotPicture& p, std::string_view text) {
    return std::any_of(p.labels.begin(), p.labels.end(),
                       [&](const PlotLabel& l) { return l.text == text; });
  };
  EXPECT_TRUE(has(empty, compare_words::kEmptyPlot.english));
  EXPECT_TRUE(has(empty, compare_words::kEmptyPlot.japanese));

  // The slowest plot: speed 1, 181.5 s at stamina 10, with nine lines.
  form.type("Combo1", "-98");
  std::vector<int> rows;
  for (int row = 0; row < 9; ++row) rows.push_back(row);
  form.session.comparison()->select(rows);
  const PlotPicture full = picture(form.grid.plot, least.width, least.height, 1.0, fixed_pitch);
  EXPECT_FALSE(has(full, compare_words::kEmptyPlot.english));
  // No two labels overlap.
  for (std::size_t a = 0; a < full.labels.size(); ++a) {
    for (std::size_t b = a + 1; b < full.labels.size(); ++b) {
      const PlotBox& x = full.labels[a].box;
      const PlotBox& y = full.labels[b].box;
      const bool apart = x.left + x.width <= y.left || y.left + y.width <= x.left ||
                         x.top + x.height <= y.top || y.top + y.height <= x.top;
      EXPECT_TRUE(apart) << "\"" << full.labels[a].text << "\" and \"" << full.labels[b].text
                         << "\"";
    }
  }
  // Lines and the marker grow with the scale.
  const PlotPicture twice =
      picture(form.grid.plot, 2 * least.width, 2 * least.height, 2.0, fixed_pitch);
  EXPECT_EQ(twice.strokes.back().width, 2 * full.strokes.back().width);
}

}  // namespace
}  // namespace tessaloom::session

namespace tessaloom::layout {
namespace {

// At the least size, at 96 and at 192 dpi, every control of the comparison
// lies inside the window and none covers another.
TEST(CompareLayout, EveryControlFitsTheLeastSizeApart) {
  for (const double twips_per_pixel : {15.0, 7.5}) {
    const int width = static_cast<int>(kCompareLeastWidth / twips_per_pixel);
    const int height = static_cast<int>(kCompareLeastHeight / twips_per_pixel);
    const auto rects = compare_rects(width, height, twips_per_pixel);
    for (std::size_t a = 0; a < rects.size(); ++a) {
      const Rect& r = rects[a];
      EXPECT_GT(r.width, 0) << kCompareControls[a].name;
      EXPECT_GT(r.height, 0) << kCompareControls[a].name;
      EXPECT_LE(r.left + r.width, width) << kCompareControls[a].name << " at " << twips_per_pixel;
      EXPECT_LE(r.top + r.height, height) << kCompareControls[a].name;
      for (std::size_t b = a + 1; b < rects.size(); ++b) {
        EXPECT_FALSE(overlap(r, rects[b]))
            << kCompareControls[a].name << " and " << kCompareControls[b].name;
      }
    }
  }
}

// The table is one stop of the tab order, and every stop is a control a player works with.
TEST(CompareLayout, TheTabOrderHasEachStopOnce) {
  std::vector<int> stops;
  for (const CompareControl& c : kCompareControls) {
    if (c.tab >= 0) stops.push_back(c.tab);
    EXPECT_EQ(c.tab >= 0, c.kind != CompareKind::kLabel && c.kind != CompareKind::kPlot) << c.name;
  }
  std::sort(stops.begin(), stops.end());
  for (std::size_t k = 0; k < stops.size(); ++k) EXPECT_EQ(stops[k], static_cast<int>(k));
}

}  // namespace
}  // namespace tessaloom::layout

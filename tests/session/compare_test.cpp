// The comparison against the calculator itself: each of the 52 weapons is
// chosen in the calculator through the session, for inputs that compute,
// overflow and stop the weapon, and its row must show what the calculator's
// labels show, or a dash with the calculator's own reason where it fails.
#include "ui/session/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "calc/reasons.h"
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
  void show_cell(int row, CompareColumn column, const CompareCell& cell) override {
    cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
    ++cells_shown;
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
  std::string label(Field field) const { return core().text(field); }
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
    const std::string& cell = form.text(spd_field(column));
    if (cell == "-") break;
    const std::int32_t from = *ToInt16(cell);
    if (from <= stamina) {
      at.seconds = form.text(spd_at_field(column));
      if (full && column == kBreakpointColumns - 1) at.seconds.reset();
      at.next.reset();
    } else if (!at.next) {
      at.next = cell + " → " + form.text(spd_at_field(column));
    }
  }
  return at;
}

// The reason a cell gives first; a mark of a weapon the character cannot
// wield may follow on further lines.
std::string first_line(const std::string& tooltip) {
  return tooltip.substr(0, tooltip.find('\n'));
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
      EXPECT_EQ(first_line(damage.tooltip), failure->reason);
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
          EXPECT_EQ(first_line(cell->tooltip), speed_failure->reason);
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
        EXPECT_EQ(first_line(swing.tooltip), kNoSwing);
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
                stale_tooltip(reasons::kOutOfRange))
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

TEST(Comparison, CopiesRowsAsTabSeparatedTextUnderAHeader) {
  Form form;
  form.type("txt_myTAC", "100");
  const int rows[] = {5, 0};  // katana, boneharvester, in the order the window shows them
  form.session.comparison()->copy(rows);
  const std::string& text = form.grid.clipboard;
  EXPECT_EQ(
      text.substr(0, text.find('\n')),
      "Group\tHands\tWeapon\tReq\tBase DMG\tDMG\tBase SPD\tSPD\tSwing s\t+10 %\t+20 %\t+30 %\t"
      "75 %\tNext STA\tNext SSI\tavg DMG / s\tSpm1\tSpm2");
  // Katana at total 168: 18 to 21; speed 46 swings in 2 s at stamina 100,
  // speed 50 at +10 % in 2 s too, 55 at +20 % and 59 at +30 % in 1.5 s, and
  // 80 at 75 % in 1 s; +11 % is the first to reach 51, in 1.5 s.
  EXPECT_NE(text.find("\nSword 1H\t1H\tkatana\t25\t11～13\t18～21\t46\t46\t2\t2\t1.5\t1.5\t1\t"
                      "118 → 1.5\t+11 % → 1.5\t9.75\tdouble strike\tarmor ignore\n"),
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

}  // namespace
}  // namespace tessaloom::session

#include "ui/session/compare.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>
#include <utility>

#include "calc/numeric.h"

namespace tessaloom::session {
namespace {

using enum CompareColumn;
namespace words = compare_words;

constexpr std::string_view kDash = "—";
constexpr std::string_view kTilde = "～";  // full width, as the calculator shows a range

constexpr std::int32_t kStaminaTicks[] = {10, 50, 100, 150, 200, 250, kLastStamina};
// The bonuses the damage columns read from their labels.
constexpr std::array<Field, 3> kBonusLabels = {Field::lbl_myStrDMG, Field::lbl_myTACDMG,
                                               Field::lbl_myANADMG};
// Breakpoints shown side by side in a tooltip line.
constexpr std::size_t kStepsPerLine = 5;

std::size_t at(int row) {
  return static_cast<std::size_t>(row);
}
std::size_t at(CompareColumn column) {
  return static_cast<std::size_t>(column);
}

// Ordered by the mean of the range, then by its low end.
double range_sort(double low, double high) {
  return (low + high) / 2.0 + low / 1e6;
}

CompareCell text_cell(std::string_view text) {
  return {std::string(text), {}, false};
}
CompareCell text_cell(std::string&& text) {
  return {std::move(text), {}, false};
}

CompareCell dash(std::string_view why) {
  return {std::string(kDash), std::string(why), false};
}

CompareCell dash(Words why) {
  return dash(std::string_view(both(why)));
}

// A failure of the core, in the words the form's mark gives it.
CompareCell dash(const std::optional<Failure>& why) {
  return dash(std::string_view(why ? reason_words(why->reason) : std::string()));
}

std::string range_text(std::int32_t low, std::int32_t high) {
  std::string text;
  append_number(text, low);
  text += kTilde;
  append_number(text, high);
  return text;
}

void append_step(std::string& out, const Breakpoint& step) {
  append_number(out, step.stamina);
  out += " → ";
  append_tenths(out, step.tenths);
}

std::string step_text(const Breakpoint& step) {
  std::string text;
  append_step(text, step);
  return text;
}

// A cell's text made again in the string it keeps, with no tooltip or mark:
// a refresh writes the speed columns of every base speed this way.
std::string& plain_text(CompareCell& cell) {
  cell.text.clear();
  cell.tooltip.clear();
  cell.marked = false;
  return cell.text;
}

// Whether kept is cell with the mark added to its tooltip, as set shows it.
bool is_marked_cell(const CompareCell& kept, const CompareCell& cell, std::string_view mark) {
  if (!kept.marked || kept.text != cell.text) return false;
  const std::string_view tip = kept.tooltip;
  if (cell.tooltip.empty()) return tip == mark;
  return tip.size() == cell.tooltip.size() + 1 + mark.size() && tip.starts_with(cell.tooltip) &&
         tip[cell.tooltip.size()] == '\n' && tip.ends_with(mark);
}

// Every breakpoint of a speed, a few to a line.
std::string steps_tooltip(std::int16_t speed) {
  std::string text = both(words::kBreakpoints);
  const std::vector<Breakpoint> steps = swing_steps(speed);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    text += k % kStepsPerLine == 0 ? "\n" : "    ";
    text += step_text(steps[k]);
  }
  return text;
}

void add_line(std::string& tooltip, std::string_view line) {
  if (!tooltip.empty()) tooltip += '\n';
  tooltip += line;
}

// The failure behind the first stale bonus the damage columns would read.
std::optional<Failure> stale_bonus(const StaleResults& stale) {
  for (const Field label : kBonusLabels) {
    if (stale.is_stale(label)) return stale.cause(label);
  }
  return std::nullopt;
}

bool is_text_column(CompareColumn column) {
  return column == kGroup || column == kHands || column == kName || column == kSpm1 ||
         column == kSpm2;
}

// Plain text, any case: the names are ASCII, so folding ASCII letters is enough.
bool holds(std::string_view name, std::string_view part) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::search(name.begin(), name.end(), part.begin(), part.end(),
                     [&](char a, char b) { return fold(a) == fold(b); }) != name.end();
}

}  // namespace

std::string both(Words words) {
  std::string text(words.japanese);
  text += '\n';
  text += words.english;
  return text;
}

std::vector<std::string> group_filter_entries() {
  std::vector<std::string> entries{std::string(words::kAllGroups.japanese)};
  for (int group = 1; group <= kGroupCount; ++group) entries.push_back(group_label(group));
  return entries;
}

std::vector<std::string> hands_filter_entries() {
  return {std::string(words::kEitherHand.japanese), std::string(words::kOneHanded.english),
          std::string(words::kTwoHanded.english)};
}

std::string two_decimals(double value) {
  // Every row's figure comes again at each refresh: a plain value is rounded
  // in integers, which give the same as the exact value unless a hundredth
  // lies within the product's rounding error of a tie. Those, and values too
  // large or negative for it, go through the exact conversion.
  if (!std::signbit(value) && value < 1e6) {
    const double hundredths = value * 100.0;
    const double whole = std::floor(hundredths);
    const double part = hundredths - whole;
    if (std::abs(part - 0.5) > 1e-6) {
      const auto rounded = static_cast<std::int64_t>(whole) + (part > 0.5 ? 1 : 0);
      std::string text;
      append_number(text, rounded / 100);
      const auto cents = static_cast<char>(rounded % 100);
      text += '.';
      text += static_cast<char>('0' + cents / 10);
      text += static_cast<char>('0' + cents % 10);
      return text;
    }
  }
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, result.ptr);
}

std::int32_t stamina_from_text(std::string_view text, std::int32_t before) {
  const std::optional<double> value = parse_number(text);
  if (!value || std::isnan(*value)) return before;
  return static_cast<std::int32_t>(
      std::clamp(std::trunc(*value), double{kLeastStamina}, double{kMostStamina}));
}

Comparison::Comparison(CompareView& view, const FormState& form) : view_(view) {
  for (int row = 0; row < kWeaponCount; ++row) {
    const WeaponRow& w = kWeaponCatalogue[at(row)];
    set(row, kGroup, text_cell(group_label(group_of_row(row))));
    set(row, kHands,
        text_cell(hands_of(row) == Hands::kOne ? words::kOneHanded.english
                                               : words::kTwoHanded.english));
    set(row, kName, text_cell(w.name));
    set(row, kSpm1, text_cell(w.spm1));
    set(row, kSpm2, text_cell(w.spm2));
  }
  view_.show_stamina(number_text(stamina_));
  refresh(form);
}

const CompareCell& Comparison::cell(int row, CompareColumn column) const {
  return cells_.at(at(row)).at(at(column));
}

std::string Comparison::tooltip(int row, CompareColumn column) const {
  std::string text = cell(row, column).tooltip;
  const ComparedSpeed& w = weapons_.speeds(at(row));
  // Every breakpoint of the row, worked out only when asked for.
  if (column == kSwingTime && w.tenths) add_line(text, steps_tooltip(*w.speed));
  return text;
}

void Comparison::set(int row, CompareColumn column, CompareCell cell) {
  CompareCell& kept = cells_[at(row)][at(column)];
  if (kept == cell) return;
  kept = std::move(cell);
  view_.show_cell(row, column, kept);
}

void Comparison::set(int row, CompareColumn column, const CompareCell& cell, bool marked,
                     std::string_view mark) {
  CompareCell& kept = cells_[at(row)][at(column)];
  if (!marked) {
    if (kept == cell) return;
    kept = cell;
  } else {
    // Compared in its parts: the marked cell is made only when it changed.
    if (is_marked_cell(kept, cell, mark)) return;
    kept = cell;
    kept.marked = true;
    add_line(kept.tooltip, mark);
  }
  view_.show_cell(row, column, kept);
}

void Comparison::refresh(const FormState& form) {
  ++generation_;
  calculator_ = &form.calculator;
  stale_ = &form.stale;
  strength_ = ToInt16(form.calculator.text(Field::txt_myStr));
  weapons_.compute(form.calculator, stamina_);
  // One look at the bonuses for every row.
  const std::optional<Failure> stale = stale_bonus(form.stale);
  for (int row = 0; row < kWeaponCount; ++row) show_row(row, stale);
  view_.cells_done();
  const int form_row = form.weapon_row.value_or(-1);
  if (form_row != form_row_) {
    form_row_ = form_row;
    view_.show_form_row(form_row_);
  }
  show_rows();
  show_plot();
}

void Comparison::show_row(int row, const std::optional<Failure>& stale) {
  const ComparedWeapon& w = weapons_.rows()[at(row)];
  const ComparedSpeed& s = weapons_.speeds(at(row));
  std::optional<Shown>& before = shown_before_[at(row)];
  const WeaponRow& catalogue = kWeaponCatalogue[at(row)];
  const std::int16_t req = *ToInt16(catalogue.req_str);
  const bool cannot_wield = strength_ && req > *strength_;
  // Only the cells whose inputs changed are worked out again: all of them
  // when the mark of a weapon that cannot be wielded comes or goes.
  const bool all = !before || before->cannot_wield != cannot_wield;
  const bool damage = all || before->stale_bonus != stale || before->weapon.low != w.low ||
                      before->weapon.high != w.high ||
                      before->weapon.damage_failure != w.damage_failure;
  const bool speed = all || before->speed != s || before->stamina != stamina_;
  const bool per_second = damage || speed || before->weapon.per_second != w.per_second;
  if (!damage && !speed && !per_second) return;
  before = Shown{w, s, stale, cannot_wield, stamina_};

  // A weapon the character cannot wield is marked in every value it has.
  const std::string wield_mark =
      cannot_wield ? both(words::kCannotWield) + " (STR " + std::string(catalogue.req_str) + ")"
                   : std::string();
  const auto put = [&](CompareColumn column, const CompareCell& cell) {
    set(row, column, cell, cannot_wield, wield_mark);
  };
  if (all) {
    put(kReq, text_cell(catalogue.req_str));
    put(kBaseDamage,
        text_cell(range_text(*ToInt16(catalogue.min_dmg), *ToInt16(catalogue.max_dmg))));
    put(kBaseSpeed, text_cell(catalogue.speed));
  }

  // Damage from a bonus that a failed event left behind is no answer: the
  // same dash until the bonus is computed again, whatever clean events pass.
  const std::optional<Failure> damage_failure = stale ? stale : w.damage_failure;
  // Its words are worked out only for a cell that shows it.
  const auto damage_dash = [&] {
    return stale ? dash(std::string_view(stale_tooltip(*stale))) : dash(damage_failure);
  };
  if (damage) {
    put(kDamage, damage_failure ? damage_dash() : text_cell(range_text(*w.low, *w.high)));
  }
  if (speed) {
    // The speed columns are the same for every weapon of one base speed:
    // worked out once per base in each refresh.
    const auto base = static_cast<std::size_t>(*ToInt16(catalogue.speed));
    SpeedCells& by_base = speed_cells_[base];
    if (by_base.generation != generation_) {
      by_base.generation = generation_;
      speed_cells(s, by_base.cells);
    }
    for (std::size_t k = 0; k < kSpeedColumns.size(); ++k) put(kSpeedColumns[k], by_base.cells[k]);
  }
  if (per_second) {
    if (damage_failure) {
      put(kPerSecond, damage_dash());
    } else if (!s.tenths) {
      put(kPerSecond, dash(s.speed_failure()));
    } else if (!w.per_second) {
      put(kPerSecond, dash(words::kNoEstimate));
    } else {
      put(kPerSecond, text_cell(two_decimals(*w.per_second)));
    }
  }
}

void Comparison::speed_cells(const ComparedSpeed& w,
                             std::array<CompareCell, kSpeedColumns.size()>& out) const {
  const CompareCell speed_dash = dash(w.speed_failure());
  if (w.speed) {
    append_number(plain_text(out[0]), *w.speed);
  } else {
    out[0] = speed_dash;
  }
  if (w.tenths) {
    CompareCell& time = out[1];
    append_tenths(plain_text(time), *w.tenths);
    // The calculator's table lets in no time of 99.9 s or more: where the
    // row's time is one of those, it is the formula's, and the row says so.
    if (!w.table_start || w.table_start->stamina > stamina_) {
      time.marked = true;
      time.tooltip = w.table_start ? both(words::kTableStartsAt) + " " + step_text(*w.table_start)
                                   : both(words::kTableShowsNone);
    }
  } else {
    out[1] = speed_dash;
  }
  for (std::size_t k = 0; k < kSideIncreases; ++k) {
    const TimeAtIncrease& side = w.side[k];
    if (side.tenths) {
      append_tenths(plain_text(out[2 + k]), *side.tenths);
    } else {
      out[2 + k] = dash(side.failure());
    }
  }
  if (!w.tenths) {
    out[6] = speed_dash;
    out[7] = speed_dash;
    return;
  }
  if (w.next) {
    append_step(plain_text(out[6]), *w.next);
  } else {
    out[6] = dash(words::kNoFasterStamina);
  }
  if (w.next_increase) {
    std::string& text = plain_text(out[7]);
    text += '+';
    append_number(text, w.next_increase->further);
    text += " % → ";
    append_tenths(text, w.next_increase->tenths);
  } else {
    out[7] = dash(words::kNoFasterIncrease);
  }
}

std::optional<double> Comparison::sort_value(int row, CompareColumn column) const {
  const ComparedWeapon& weapon = weapons_.rows()[at(row)];
  const ComparedSpeed& w = weapons_.speeds(at(row));
  const WeaponRow& catalogue = kWeaponCatalogue[at(row)];
  const bool stale = shown_before_[at(row)] && shown_before_[at(row)]->stale_bonus;
  const bool damage = !stale && weapon.low && weapon.high;
  switch (column) {
    case kReq:
      return *ToInt16(catalogue.req_str);
    case kBaseDamage:
      return range_sort(*ToInt16(catalogue.min_dmg), *ToInt16(catalogue.max_dmg));
    case kDamage:
      if (!damage) return std::nullopt;
      return range_sort(*weapon.low, *weapon.high);
    case kBaseSpeed:
      return *ToInt16(catalogue.speed);
    case kSpeed:
      if (!w.speed) return std::nullopt;
      return *w.speed;
    case kSwingTime:
      if (!w.tenths) return std::nullopt;
      return *w.tenths;
    case kSwingPlus10:
    case kSwingPlus20:
    case kSwingPlus30:
    case kSwingAtCap: {
      const std::size_t k = at(column) - at(kSwingPlus10);
      if (!w.side[k].tenths) return std::nullopt;
      return *w.side[k].tenths;
    }
    case kNextStep:
      if (!w.tenths || !w.next) return std::nullopt;
      return w.next->stamina;
    case kNextIncrease:
      if (!w.tenths || !w.next_increase) return std::nullopt;
      return w.next_increase->further;
    case kPerSecond:
      if (!damage || !weapon.per_second) return std::nullopt;
      return *weapon.per_second;
    default:
      return std::nullopt;
  }
}

bool Comparison::passes(int row) const {
  if (!name_filter_.empty() && !holds(kWeaponCatalogue[at(row)].name, name_filter_)) return false;
  if (group_filter_ > 0 && group_of_row(row) != group_filter_) return false;
  if (hands_filter_ == 1 && hands_of(row) != Hands::kOne) return false;
  if (hands_filter_ == 2 && hands_of(row) != Hands::kTwo) return false;
  // A strength that is no number leaves every weapon in.
  if (wieldable_only_ && strength_ && *ToInt16(kWeaponCatalogue[at(row)].req_str) > *strength_)
    return false;
  return true;
}

void Comparison::show_rows() {
  std::vector<int> rows;
  for (int row = 0; row < kWeaponCount; ++row) {
    if (passes(row)) rows.push_back(row);
  }
  if (sort_.column) {
    const CompareColumn column = *sort_.column;
    const bool down = sort_.descending;
    if (is_text_column(column)) {
      std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const std::string& x = cell(a, column).text;
        const std::string& y = cell(b, column).text;
        return down ? y < x : x < y;
      });
    } else {
      std::vector<std::optional<double>> values(kWeaponCount);
      for (const int row : rows) values[at(row)] = sort_value(row, column);
      // Numbers as numbers either way; a dash after every number both ways;
      // equal values in catalogue order, which the stable sort keeps.
      std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const std::optional<double>& x = values[at(a)];
        const std::optional<double>& y = values[at(b)];
        if (!x || !y) return x.has_value() && !y.has_value();
        return down ? *y < *x : *x < *y;
      });
    }
  }
  if (rows == shown_ && !shown_.empty()) return;
  shown_ = std::move(rows);
  view_.show_rows(shown_, sort_);
}

void Comparison::sort_by(CompareColumn column) {
  const bool again = sort_.column == column;
  sort_by(column, again && !sort_.descending);
}

void Comparison::sort_by(CompareColumn column, bool descending) {
  const CompareSort sort{column, descending};
  if (sort == sort_) return;
  sort_ = sort;
  shown_.clear();  // the sort mark changes even where the order does not
  show_rows();
}

void Comparison::filter_name(std::string_view text) {
  if (text == name_filter_) return;
  name_filter_ = text;
  show_rows();
}

void Comparison::filter_group(int entry) {
  group_filter_ = std::clamp(entry, 0, kGroupCount);
  show_rows();
}

void Comparison::filter_hands(int entry) {
  hands_filter_ = std::clamp(entry, 0, 2);
  show_rows();
}

void Comparison::filter_wieldable(bool only) {
  wieldable_only_ = only;
  show_rows();
}

void Comparison::use_stamina(std::int32_t stamina) {
  stamina = std::clamp(stamina, kLeastStamina, kMostStamina);
  if (stamina == stamina_) return;
  stamina_ = stamina;
  if (calculator_ != nullptr)
    refresh({*calculator_, form_row_ < 0 ? std::nullopt : std::optional(form_row_), *stale_});
}

void Comparison::type_stamina(std::string_view text) {
  use_stamina(stamina_from_text(text, stamina_));
}

void Comparison::step_stamina(int steps) {
  use_stamina(
      std::clamp<std::int64_t>(std::int64_t{stamina_} + steps, kLeastStamina, kMostStamina));
  view_.show_stamina(number_text(stamina_));
}

void Comparison::leave_stamina() {
  view_.show_stamina(number_text(stamina_));
}

void Comparison::set_stamina(int stamina) {
  use_stamina(stamina);
  view_.show_stamina(number_text(stamina_));
}

void Comparison::select(std::span<const int> rows) {
  selected_.clear();
  for (const int row : rows) {
    if (row >= 0 && row < kWeaponCount) selected_.push_back(row);
  }
  show_plot();
}

void Comparison::show_plot() {
  Plot plot;
  plot.stamina = stamina_;
  plot.stamina_ticks.assign(std::begin(kStaminaTicks), std::end(kStaminaTicks));
  std::vector<int> rows;
  if (form_row_ >= 0) rows.push_back(form_row_);
  for (const int row : selected_) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  }
  std::int32_t slowest = 0;
  std::size_t colour = 0;
  for (const int row : rows) {
    const std::optional<std::int16_t> speed = weapons_.speeds(at(row)).speed;
    // A weapon without a speed, or with none above 0, has no time to draw.
    if (!speed || *speed <= 0) continue;
    PlotLine line{std::string(kWeaponCatalogue[at(row)].name), swing_steps(*speed), 0, false};
    line.form_weapon = row == form_row_;
    line.rgb = line.form_weapon ? 0x000000 : line_colour(colour++);
    slowest = std::max(slowest, line.steps.front().tenths);
    plot.lines.push_back(std::move(line));
  }
  // Whole seconds at the top, at least one; steps that give a handful of ticks.
  plot.top_tenths = std::max<std::int32_t>(10, (slowest + 9) / 10 * 10);
  // At most ten steps up the time axis, each a round number of seconds.
  plot.tick_tenths = 5;
  for (const std::int32_t step : {5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000}) {
    plot.tick_tenths = step;
    if (plot.top_tenths <= step * 10) break;
  }
  if (plot == plot_) return;
  plot_ = std::move(plot);
  view_.show_plot(plot_);
}

std::string Comparison::rows_text(std::span<const int> rows) const {
  std::string text;
  for (std::size_t c = 0; c < kCompareColumns.size(); ++c) {
    if (c > 0) text += '\t';
    text += kCompareColumns[c].header;
  }
  text += '\n';
  for (const int row : rows) {
    for (std::size_t c = 0; c < kCompareColumns.size(); ++c) {
      if (c > 0) text += '\t';
      text += cells_.at(at(row))[c].text;
    }
    text += '\n';
  }
  return text;
}

void Comparison::copy(std::span<const int> rows) {
  view_.put_on_clipboard(rows_text(rows.empty() ? std::span<const int>(shown_) : rows));
}

}  // namespace tessaloom::session

#include "ui/session/compare.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "calc/numeric.h"
#include "ui/session/session.h"

namespace tessaloom::session {
namespace {

constexpr std::string_view kDash = "—";
constexpr std::string_view kTilde = "～";  // full width, as the calculator shows a range
constexpr double kLast = std::numeric_limits<double>::infinity();  // dashes sort after numbers
constexpr std::string_view kNoEstimate = "No estimate: the swing time is not above 0 seconds.";

// The lines of the plot after the form's weapon, which is drawn in black.
constexpr std::uint32_t kLineColours[] = {0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd,
                                          0xff7f0e, 0x8c564b, 0xe377c2, 0x17becf};
constexpr std::size_t kMostSelectedLines = 8;

const std::int32_t kStaminaTicks[] = {10, 50, 100, 150, 200, 250, kLastStamina};

std::size_t at(int row) {
  return static_cast<std::size_t>(row);
}

// Ordered by the mean of the range, then by its low end.
double range_sort(double low, double high) {
  return (low + high) / 2.0 + low / 1e6;
}

CompareCell text_cell(std::string_view text) {
  return {std::string(text), 0, {}, false};
}

CompareCell dash(const Failure& why) {
  return {std::string(kDash), kLast, std::string(why.reason), false};
}

CompareCell range_cell(std::int32_t low, std::int32_t high) {
  return {
      number_text(low) + std::string(kTilde) + number_text(high), range_sort(low, high), {}, false};
}

std::string two_decimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Whether the bonus of this box stayed behind in its label when the event failed:
// every row would then be computed from a bonus the player no longer asked for.
std::optional<Failure> stale_bonus_failure(const Calculator& form) {
  const std::optional<Failure>& failure = form.failure();
  if (!failure) return std::nullopt;
  const Field field = failure->field;
  if (field == Field::txt_myStr || field == Field::txt_myTAC || field == Field::txt_myANA) {
    return failure;
  }
  return std::nullopt;
}

}  // namespace

Comparison::Comparison(const Session& form, CompareView& view) : form_(form), view_(view) {
  for (int row = 0; row < kWeaponCount; ++row) {
    const WeaponRow& w = kWeaponCatalogue[at(row)];
    set(row, CompareColumn::kGroup, text_cell(group_label(group_of_row(row))));
    set(row, CompareColumn::kName, text_cell(w.name));
    set(row, CompareColumn::kBaseDamage, range_cell(*ToInt16(w.min_dmg), *ToInt16(w.max_dmg)));
    set(row, CompareColumn::kBaseSpeed,
        {std::string(w.speed), static_cast<double>(*ToInt16(w.speed)), {}, false});
    set(row, CompareColumn::kSpm1, text_cell(w.spm1));
    set(row, CompareColumn::kSpm2, text_cell(w.spm2));
  }
  refresh();
}

const CompareCell& Comparison::cell(int row, CompareColumn column) const {
  return cells_.at(at(row)).at(static_cast<std::size_t>(column));
}

void Comparison::set(int row, CompareColumn column, CompareCell cell) {
  CompareCell& kept = cells_[at(row)][static_cast<std::size_t>(column)];
  if (kept == cell) return;
  kept = std::move(cell);
  view_.show_cell(row, column, kept);
}

void Comparison::refresh() {
  weapons_.compute(form_.calculator(), stamina_);
  for (int row = 0; row < kWeaponCount; ++row) show_row(row);
  const int form_row = form_.weapon_row().value_or(-1);
  if (form_row != form_row_) {
    form_row_ = form_row;
    view_.show_form_row(form_row_);
  }
  show_plot();
}

void Comparison::show_row(int row) {
  const Calculator& form = form_.calculator();
  const ComparedWeapon& w = weapons_.rows()[at(row)];
  const std::optional<Failure> form_failure = stale_bonus_failure(form);
  const std::optional<std::int16_t> strength = ToInt16(form.text(Field::txt_myStr));
  Shown now{w, form_failure, strength};
  std::optional<Shown>& before = shown_[at(row)];
  if (before && before->weapon == now.weapon && before->form_failure == now.form_failure &&
      before->strength == now.strength) {
    return;
  }
  before = std::move(now);

  const WeaponRow& catalogue = kWeaponCatalogue[at(row)];
  const std::int16_t req = *ToInt16(catalogue.req_str);
  CompareCell req_cell{std::string(catalogue.req_str), static_cast<double>(req), {}, false};
  if (strength && req > *strength) {
    req_cell.marked = true;
    req_cell.tooltip = "needs STR " + std::string(catalogue.req_str);
  }
  set(row, CompareColumn::kReq, std::move(req_cell));

  const std::optional<Failure> damage_failure = form_failure ? form_failure : w.damage_failure;
  set(row, CompareColumn::kDamage,
      damage_failure ? dash(*damage_failure) : range_cell(*w.low, *w.high));

  set(row, CompareColumn::kSpeed,
      w.speed ? CompareCell{number_text(std::int32_t{*w.speed}),
                            static_cast<double>(*w.speed),
                            {},
                            false}
              : dash(*w.speed_failure));
  set(row, CompareColumn::kSwingTime,
      w.tenths ? CompareCell{tenths_text(*w.tenths), static_cast<double>(*w.tenths), {}, false}
               : dash(*w.speed_failure));
  if (!w.tenths) {
    set(row, CompareColumn::kNextStep, dash(*w.speed_failure));
  } else if (w.next) {
    set(row, CompareColumn::kNextStep,
        {number_text(w.next->stamina) + " → " + tenths_text(w.next->tenths),
         static_cast<double>(w.next->stamina),
         {},
         false});
  } else {
    set(row, CompareColumn::kNextStep,
        {"-", kLast, "No stamina up to 299 makes this weapon faster.", false});
  }

  if (damage_failure) {
    set(row, CompareColumn::kPerSecond, dash(*damage_failure));
  } else if (!w.tenths) {
    set(row, CompareColumn::kPerSecond, dash(*w.speed_failure));
  } else if (!w.per_second) {
    set(row, CompareColumn::kPerSecond,
        {std::string(kDash), kLast, std::string(kNoEstimate), false});
  } else {
    set(row, CompareColumn::kPerSecond, {two_decimals(*w.per_second), *w.per_second, {}, false});
  }
}

void Comparison::set_stamina(int stamina) {
  const std::int32_t kept = std::clamp<std::int32_t>(stamina, kFirstStamina, kLastStamina);
  if (kept == stamina_) return;
  stamina_ = kept;
  refresh();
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
    if (rows.size() > kMostSelectedLines) break;
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  }
  std::int32_t slowest = 0;
  std::size_t colour = 0;
  for (const int row : rows) {
    const std::optional<std::int16_t> speed = weapons_.rows()[at(row)].speed;
    // A weapon without a speed, or with none above 0, has no time to draw.
    if (!speed || *speed <= 0) continue;
    PlotLine line{std::string(kWeaponCatalogue[at(row)].name), swing_steps(*speed), 0, false};
    line.form_weapon = row == form_row_;
    line.rgb = line.form_weapon ? 0x000000 : kLineColours[colour++ % std::size(kLineColours)];
    slowest = std::max(slowest, line.steps.front().tenths);
    plot.lines.push_back(std::move(line));
  }
  // Whole seconds at the top, at least one; steps that give a handful of ticks.
  plot.top_tenths = std::max<std::int32_t>(10, (slowest + 9) / 10 * 10);
  plot.tick_tenths = plot.top_tenths <= 40    ? 5
                     : plot.top_tenths <= 100 ? 10
                     : plot.top_tenths <= 500 ? 50
                                              : 100;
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
  view_.put_on_clipboard(rows_text(rows));
}

}  // namespace tessaloom::session

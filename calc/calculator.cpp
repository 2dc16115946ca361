#include "calc/calculator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "calc/breakpoints.h"
#include "calc/catalogue.h"
#include "calc/damage.h"
#include "calc/numeric.h"
#include "calc/reasons.h"
#include "calc/speed.h"

namespace tessaloom {
namespace {

// Thrown inside an event when a step cannot go on; caught at the event's
// boundary, so the steps read like the rules and stop exactly where they fail.
struct StepFailure {
  Field control;
  const char* reason;
};

using reasons::kDamageOverflow;
using reasons::kNotNumeric;
using reasons::kOutOfRange;
using reasons::kSpeedZero;
using reasons::kTotalOverflow;

constexpr bool start_captions_match() {
  for (int group = 1; group <= kGroupCount; ++group) {
    if (info_of(weapon_combo_field(group)).initial != kWeaponCategories[group - 1].start_caption ||
        info_of(weapon_combo_field(group)).name != kWeaponCategories[group - 1].combo) {
      return false;
    }
  }
  return true;
}
static_assert(start_captions_match(), "weapon boxes must open with their groups' captions");

[[noreturn]] void throw_unknown(std::string_view kind, std::string_view name) {
  throw std::invalid_argument("unknown " + std::string(kind) + " \"" + std::string(name) + "\"");
}

Field require_field(std::string_view name) {
  const std::optional<Field> field = find_field(name);
  if (!field) throw_unknown("control", name);
  return *field;
}

Slider require_slider(std::string_view name) {
  const std::optional<Slider> slider = find_slider(name);
  if (!slider) throw_unknown("slider", name);
  return *slider;
}

// The slider that an entry box keeps in step, if it is one with handling.
std::optional<Slider> slider_of(Field field) {
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    if (kSliders[i].paired == field) return static_cast<Slider>(i);
  }
  return std::nullopt;
}

struct BonusRule {
  Field entry;
  Field label;
  std::int32_t (*bonus)(std::int16_t);
  Step step;
};
constexpr std::array<BonusRule, 3> kBonusRules = {{
    {Field::txt_myStr, Field::lbl_myStrDMG, StrBonus, Step::kStrengthBonus},
    {Field::txt_myTAC, Field::lbl_myTACDMG, TacBonus, Step::kTacticsBonus},
    {Field::txt_myANA, Field::lbl_myANADMG, AnaBonus, Step::kAnatomyBonus},
}};

// A number's text in a buffer of its own, for a write that copies it: the
// same digits as number_text, without a string made and dropped for each.
class Digits {
 public:
  explicit Digits(std::int32_t value)
      : size_(static_cast<std::size_t>(std::to_chars(chars_, chars_ + sizeof chars_, value).ptr -
                                       chars_)) {}
  operator std::string_view() const { return {chars_, size_}; }

 private:
  char chars_[12];
  std::size_t size_;
};

// Nearly every text here is a few characters long: compared in line, a
// library call costs more than the comparison itself.
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Field> find_field(std::string_view name) {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (kFields[i].name == name) return static_cast<Field>(i);
  }
  return std::nullopt;
}

std::optional<Slider> find_slider(std::string_view name) {
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    if (kSliders[i].name == name) return static_cast<Slider>(i);
  }
  return std::nullopt;
}

Calculator::Calculator() {
  for (std::size_t i = 0; i < kFieldCount; ++i) texts_[i] = kFields[i].initial;
  read_.fill(kNotRead);
  for (std::size_t i = 0; i < kSliderCount; ++i) sliders_[i] = kSliders[i].initial;
}

void Calculator::set_observer(Observer observer) {
  observer_ = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
}

const std::string& Calculator::text(std::string_view control) const {
  return text(require_field(control));
}

int Calculator::slider(std::string_view name) const {
  return slider(require_slider(name));
}

template <typename Body>
void Calculator::run_event(Body&& body) {
  // The observer reads the changes while it runs, so it must not start
  // another event; neither may a step.
  if (in_event_) throw std::logic_error("an event call must not start inside another");
  in_event_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{in_event_};
  failure_.reset();
  steps_ = {};
  try {
    body();
  } catch (const StepFailure& stop) {
    failure_ = Failure{stop.control, stop.reason};
    steps_.stopped = current_step_;
  }
  notify();
}

void Calculator::notify() {
  if (touched_.empty()) return;
  // A text written away and back within the call (a breakpoint cell cleared
  // and refilled) is no change for anyone who shows it.
  Changes changed = touched_;
  touched_ = {};
  // Only the fields touched, not every field: an event touches a few.
  for (std::size_t k = 0; k < touched_count_; ++k) {
    const std::size_t i = touched_order_[k];
    if (same_text(texts_[i], texts_before_[i])) changed.fields.reset(i);
  }
  touched_count_ = 0;
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    if (changed.sliders[i] && sliders_[i] == sliders_before_[i]) changed.sliders.reset(i);
  }
  if (changed.empty() || !observer_) return;
  const std::shared_ptr<const Observer> running = observer_;
  (*running)(changed);
}

void Calculator::write_text(std::string_view control, std::string_view text) {
  write_text(require_field(control), text);
}

void Calculator::write_text(Field field, std::string_view text) {
  if (info_of(field).kind == FieldKind::kResult) {
    throw std::invalid_argument("\"" + std::string(info_of(field).name) + "\" is a result");
  }
  run_event([&] { write(field, text); });
}

void Calculator::scroll(std::string_view slider, int value) {
  scroll(require_slider(slider), value);
}

void Calculator::scroll(Slider slider, int value) {
  run_event([&] {
    set_slider(slider, value);
    write(info_of(slider).paired, Digits(sliders_[index(slider)]));
  });
}

void Calculator::choose_weapon(int group, int position) {
  const WeaponRow row = lookup_row(group, position);  // throws outside the lists
  run_event([&] {
    // The pick itself puts the entry into the box, as the list would.
    const std::string_view name = group_list(group)[static_cast<std::size_t>(position)];
    write(weapon_combo_field(group), name);
    write(Field::lbl_myWepName, name);
    write(Field::lbl_myWepSpm1, row.spm1);
    write(Field::lbl_myWepSpm2, row.spm2);
    write(Field::lbl_myWepReq, row.req_str);
    write(Field::lbl_myWepMinDMG, row.min_dmg);
    write(Field::lbl_myWepMaxDMG, row.max_dmg);
    write(Field::lbl_myWepSPD, row.speed);
    for (int other = 1; other <= kGroupCount; ++other) {
      if (other != group) write(weapon_combo_field(other), reset_caption(group, other));
    }
    axe_flag_ = category_of(group).axe_flag;
    Recalc();
  });
}

void Calculator::choose_speed(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kSpeedIncreaseList.size()) {
    throw std::out_of_range("Combo1 has no entry " + std::to_string(index));
  }
  run_event([&] {
    write(Field::Combo1, kSpeedIncreaseList[static_cast<std::size_t>(index)]);
    Recalc();
  });
}

void Calculator::validate_speed() {
  run_event([&] { Recalc(); });
}

void Calculator::write(Field field, std::string_view text) {
  const std::size_t i = index(field);
  std::string& stored = texts_[i];
  if (!same_text(stored, text)) {
    if (!touched_.fields[i]) {
      // A copy: swapping two short strings copies three times.
      texts_before_[i].assign(stored);
      touched_.fields.set(i);
      touched_order_[touched_count_++] = static_cast<std::uint8_t>(i);
    }
    stored.assign(text);
    read_[i] = kNotRead;
  }
  if (info_of(field).kind == FieldKind::kEntry && field != Field::txt_myInt)
    on_entry_changed(field);
}

void Calculator::set_slider(Slider slider, std::int32_t value) {
  const SliderInfo& info = info_of(slider);
  // A value the slider cannot show moves it to the nearer end.
  const std::int32_t clamped = std::clamp(value, info.minimum, info.maximum);
  const std::size_t i = index(slider);
  if (sliders_[i] != clamped) {
    if (!touched_.sliders[i]) {
      sliders_before_[i] = sliders_[i];
      touched_.sliders.set(i);
    }
    sliders_[i] = clamped;
  }
}

std::int16_t Calculator::read16(Field field, Field blame) const {
  std::int32_t& known = read_[index(field)];
  if (known != kNotRead) return static_cast<std::int16_t>(known);
  const std::string& text = texts_[index(field)];
  const std::optional<std::int16_t> value = ToInt16(text);
  if (!value) throw StepFailure{blame, IsNumericText(text) ? kOutOfRange : kNotNumeric};
  known = *value;
  return *value;
}

// The change handling of the six entry boxes: a text that is not a number is
// ignored; otherwise the bonus (where the box has one), the slider, Recalc.
void Calculator::on_entry_changed(Field field) {
  if (!IsNumericText(texts_[index(field)])) return;
  for (const BonusRule& rule : kBonusRules) {
    if (rule.entry != field) continue;
    begin(rule.step);
    write(rule.label, Digits(rule.bonus(read16(field, field))));
    end(rule.step);
  }
  if (field == Field::txt_myLBJ) lumberjacking_step();
  begin(Step::kSlider);
  set_slider(*slider_of(field), read16(field, field));
  end(Step::kSlider);
  Recalc();
}

void Calculator::Recalc() {
  ++recalc_runs_;
  lumberjacking_step();
  // Each step reads back a number the step before it wrote as text; the
  // text of a 16-bit number reads back as that number, so the number is
  // handed on instead of read again.
  const std::int16_t total = total_step();
  damage_range_step(total);
  stamina_counter_ = kFirstStamina;
  begin(Step::kAdjustedSpeed);
  const std::optional<std::int32_t> speed =
      AdjustedSpeed(texts_[index(Field::lbl_myWepSPD)], texts_[index(Field::Combo1)]);
  if (!speed) {
    // The base is always a catalogue speed, so the increase is what failed.
    read16(Field::Combo1, Field::Combo1);
    throw StepFailure{Field::Combo1, kOutOfRange};
  }
  write(Field::lbl_myWepSPD2, Digits(*speed));
  end(Step::kAdjustedSpeed);
  BreakpointTable(*speed);
}

// Only the axe group counts Lumberjacking; otherwise the box is not even read.
void Calculator::lumberjacking_step() {
  begin(Step::kLumberjacking);
  if (axe_flag_ == 1) {
    write(Field::lbl_myLBJDMG, Digits(LbjBonus(read16(Field::txt_myLBJ, Field::txt_myLBJ))));
  } else {
    write(Field::lbl_myLBJDMG, "0");
  }
  end(Step::kLumberjacking);
}

std::int16_t Calculator::total_step() {
  begin(Step::kTotal);
  const std::int16_t str = read16(Field::lbl_myStrDMG, Field::txt_myStr);
  const std::int16_t tac = read16(Field::lbl_myTACDMG, Field::txt_myTAC);
  const std::int16_t ana = read16(Field::lbl_myANADMG, Field::txt_myANA);
  const std::int16_t lbj = read16(Field::lbl_myLBJDMG, Field::txt_myLBJ);
  const std::int16_t flat = read16(Field::txt_myDMGup, Field::txt_myDMGup);
  const std::optional<std::int16_t> total = TotalDamageIncrease(str, tac, ana, lbj, flat);
  if (!total) throw StepFailure{Field::txt_myDMGup, kTotalOverflow};
  write(Field::txt_myTotalDMG, Digits(*total));
  end(Step::kTotal);
  return *total;
}

// The total as its box holds it, for each end, after the low end is written.
void Calculator::damage_range_step(std::int16_t total) {
  struct End {
    Field base, result;
    Step step;
  };
  constexpr End ends[] = {{Field::lbl_myWepMinDMG, Field::lbl_myWepMinDMG2, Step::kLowDamage},
                          {Field::lbl_myWepMaxDMG, Field::lbl_myWepMaxDMG2, Step::kHighDamage}};
  for (const auto& [base_field, result_field, step] : ends) {
    begin(step);
    const std::int16_t base = read16(base_field, Field::txt_myDMGup);
    const std::optional<std::int16_t> damage = ScaledDamage(base, total);
    if (!damage) throw StepFailure{Field::txt_myDMGup, kDamageOverflow};
    write(result_field, Digits(*damage));
    end(step);
  }
}

// StaminaCounter is the window's own variable: it keeps the stamina where the
// loop stopped, and 10 when a run fails inside it.
void Calculator::BreakpointTable(std::int32_t adjusted_speed) {
  begin(Step::kBreakpoints);
  // The speed as its label holds it, read once: nothing writes the label
  // during the loop. Its text reads back as a 16-bit number or not at all.
  const std::optional<std::int16_t> fitted = detail::narrowed<std::int16_t>(adjusted_speed);
  if (!fitted) throw StepFailure{Field::Combo1, kOutOfRange};
  const std::int16_t speed = *fitted;
  // Nothing but this table writes its cells, so after a solved fill at the
  // same speed every cell already holds the text it would be given again.
  if (speed == solved_speed_ && stamina_counter_ == kFirstStamina) {
    stamina_counter_ = solved_end_stamina_;
    end(Step::kBreakpoints);
    return;
  }
  solved_speed_ = kNotSolved;
  const bool filled = fill_breakpoint_table(
      speed, stamina_counter_, [this](TableRow row, int column, std::string_view text) {
        const Field cell = row == TableRow::kStamina ? spd_field(column) : spd_at_field(column);
        // A label written with its own text changes nothing, and most cells
        // keep theirs from one run to the next: skip the general write.
        if (!same_text(texts_[index(cell)], text)) write(cell, text);
      });
  if (!filled) {
    // The failing pass cleared its own column before its time failed.
    steps_.columns_cleared =
        std::min(stamina_counter_ - kFirstStamina + 1, std::int32_t{kBreakpointColumns});
    throw StepFailure{Field::Combo1, kSpeedZero};
  }
  // Only a positive speed is solved (the loop, for any other, may stop
  // part-way); every cell was then written.
  if (speed > 0) {
    solved_speed_ = speed;
    solved_end_stamina_ = stamina_counter_;
  }
  end(Step::kBreakpoints);
}

}  // namespace tessaloom

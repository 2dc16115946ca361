#include "calc/calculator.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "calc/breakpoints.h"
#include "calc/catalogue.h"
#include "calc/damage.h"
#include "calc/numeric.h"
#include "calc/speed.h"

namespace tessaloom {
namespace {

// Thrown inside an event when a step cannot go on; caught at the event's
// boundary, so the steps read like the rules and stop exactly where they fail.
struct StepFailure {
  Field control;
  const char* reason;
};

constexpr const char* kNotNumeric =
    "Not a number: use digits, with an optional sign, decimal point or exponent.";
constexpr const char* kOutOfRange = "The number does not fit between -32768 and 32767.";
constexpr const char* kTotalOverflow =
    "The total damage increase would leave the range -32768 to 32767.";
constexpr const char* kDamageOverflow =
    "Base damage times the total damage increase would leave the range -32768 to 32767.";
constexpr const char* kSpeedZero = "A speed increase this close to -100% makes the weapon speed 0.";

constexpr bool StartCaptionsMatch() {
  for (int group = 1; group <= kGroupCount; ++group) {
    if (Info(WeaponComboField(group)).initial != kWeaponCategories[group - 1].start_caption ||
        Info(WeaponComboField(group)).name != kWeaponCategories[group - 1].combo) {
      return false;
    }
  }
  return true;
}
static_assert(StartCaptionsMatch(), "weapon boxes must open with their groups' captions");

[[noreturn]] void ThrowUnknown(std::string_view kind, std::string_view name) {
  throw std::invalid_argument("unknown " + std::string(kind) + " \"" + std::string(name) + "\"");
}

Field RequireField(std::string_view name) {
  const std::optional<Field> field = FindField(name);
  if (!field) ThrowUnknown("control", name);
  return *field;
}

Slider RequireSlider(std::string_view name) {
  const std::optional<Slider> slider = FindSlider(name);
  if (!slider) ThrowUnknown("slider", name);
  return *slider;
}

// The slider that an entry box keeps in step, if it is one with handling.
std::optional<Slider> SliderOf(Field field) {
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    if (kSliders[i].paired == field) return static_cast<Slider>(i);
  }
  return std::nullopt;
}

struct BonusRule {
  Field entry;
  Field label;
  std::int32_t (*bonus)(std::int16_t);
};
constexpr std::array<BonusRule, 3> kBonusRules = {{
    {Field::txt_myStr, Field::lbl_myStrDMG, StrBonus},
    {Field::txt_myTAC, Field::lbl_myTACDMG, TacBonus},
    {Field::txt_myANA, Field::lbl_myANADMG, AnaBonus},
}};

}  // namespace

std::optional<Field> FindField(std::string_view name) {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (kFields[i].name == name) return static_cast<Field>(i);
  }
  return std::nullopt;
}

std::optional<Slider> FindSlider(std::string_view name) {
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    if (kSliders[i].name == name) return static_cast<Slider>(i);
  }
  return std::nullopt;
}

Calculator::Calculator() {
  for (std::size_t i = 0; i < kFieldCount; ++i) texts_[i] = kFields[i].initial;
  for (std::size_t i = 0; i < kSliderCount; ++i) sliders_[i] = kSliders[i].initial;
  changed_names_.reserve(kFieldCount + kSliderCount);
}

const std::string& Calculator::text(std::string_view control) const {
  return text(RequireField(control));
}

int Calculator::slider(std::string_view name) const {
  return slider(RequireSlider(name));
}

template <typename Body>
void Calculator::RunEvent(Body&& body) {
  // The observer reads the list of changed names while it runs, so it must
  // not start another event; neither may a step.
  if (in_event_) throw std::logic_error("an event call must not start inside another");
  in_event_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{in_event_};
  failure_.reset();
  try {
    body();
  } catch (const StepFailure& stop) {
    failure_ = Failure{std::string(Info(stop.control).name), stop.reason};
  }
  Notify();
}

void Calculator::Notify() {
  if (changed_fields_.none() && changed_sliders_.none()) return;
  changed_names_.clear();
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (changed_fields_[i]) changed_names_.push_back(kFields[i].name);
  }
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    if (changed_sliders_[i]) changed_names_.push_back(kSliders[i].name);
  }
  changed_fields_.reset();
  changed_sliders_.reset();
  if (observer_) observer_(changed_names_);
}

void Calculator::write_text(std::string_view control, std::string_view text) {
  write_text(RequireField(control), text);
}

void Calculator::write_text(Field field, std::string_view text) {
  if (Info(field).kind == FieldKind::kLabel) {
    throw std::invalid_argument("\"" + std::string(Info(field).name) + "\" is a label");
  }
  RunEvent([&] { Write(field, text); });
}

void Calculator::scroll(std::string_view slider, int value) {
  scroll(RequireSlider(slider), value);
}

void Calculator::scroll(Slider slider, int value) {
  RunEvent([&] {
    SetSlider(slider, value);
    Write(Info(slider).paired, NumberText(sliders_[Index(slider)]));
  });
}

void Calculator::choose_weapon(int group, int position) {
  const WeaponRow row = LookupRow(group, position);  // throws outside the lists
  RunEvent([&] {
    // The pick itself puts the entry into the box, as the list would.
    const std::string_view name = GroupList(group)[static_cast<std::size_t>(position)];
    Write(WeaponComboField(group), name);
    Write(Field::lbl_myWepName, name);
    Write(Field::lbl_myWepSpm1, row.spm1);
    Write(Field::lbl_myWepSpm2, row.spm2);
    Write(Field::lbl_myWepReq, row.req_str);
    Write(Field::lbl_myWepMinDMG, row.min_dmg);
    Write(Field::lbl_myWepMaxDMG, row.max_dmg);
    Write(Field::lbl_myWepSPD, row.speed);
    for (int other = 1; other <= kGroupCount; ++other) {
      if (other != group) Write(WeaponComboField(other), ResetCaption(group, other));
    }
    axe_flag_ = Category(group).axe_flag;
    Recalc();
  });
}

void Calculator::choose_speed(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kSpeedIncreaseList.size()) {
    throw std::out_of_range("Combo1 has no entry " + std::to_string(index));
  }
  RunEvent([&] {
    Write(Field::Combo1, kSpeedIncreaseList[static_cast<std::size_t>(index)]);
    Recalc();
  });
}

void Calculator::validate_speed() {
  RunEvent([&] { Recalc(); });
}

void Calculator::Write(Field field, std::string_view text) {
  std::string& stored = texts_[Index(field)];
  if (stored != text) {
    stored.assign(text);
    changed_fields_.set(Index(field));
  }
  if (Info(field).kind == FieldKind::kEntry && field != Field::txt_myInt) OnEntryChanged(field);
}

void Calculator::SetSlider(Slider slider, std::int32_t value) {
  const SliderInfo& info = Info(slider);
  // A value the slider cannot show moves it to the nearer end.
  const std::int32_t clamped = std::clamp(value, info.minimum, info.maximum);
  std::int32_t& stored = sliders_[Index(slider)];
  if (stored != clamped) {
    stored = clamped;
    changed_sliders_.set(Index(slider));
  }
}

std::int16_t Calculator::Read16(Field field, Field blame) const {
  const std::string& text = texts_[Index(field)];
  const std::optional<std::int16_t> value = ToInt16(text);
  if (!value) throw StepFailure{blame, IsNumericText(text) ? kOutOfRange : kNotNumeric};
  return *value;
}

// The change handling of the six entry boxes: a text that is not a number is
// ignored; otherwise the bonus (where the box has one), the slider, Recalc.
void Calculator::OnEntryChanged(Field field) {
  if (!IsNumericText(texts_[Index(field)])) return;
  for (const BonusRule& rule : kBonusRules) {
    if (rule.entry == field) Write(rule.label, NumberText(rule.bonus(Read16(field, field))));
  }
  if (field == Field::txt_myLBJ) LumberjackingStep();
  SetSlider(*SliderOf(field), Read16(field, field));
  Recalc();
}

void Calculator::Recalc() {
  ++recalc_runs_;
  LumberjackingStep();
  TotalStep();
  DamageRangeStep();
  stamina_counter_ = kFirstStamina;
  const std::optional<std::int32_t> speed =
      AdjustedSpeed(texts_[Index(Field::lbl_myWepSPD)], texts_[Index(Field::Combo1)]);
  if (!speed) {
    // The base is always a catalogue speed, so the increase is what failed.
    Read16(Field::Combo1, Field::Combo1);
    throw StepFailure{Field::Combo1, kOutOfRange};
  }
  Write(Field::lbl_myWepSPD2, NumberText(*speed));
  BreakpointTable();
}

// Only the axe group counts Lumberjacking; otherwise the box is not even read.
void Calculator::LumberjackingStep() {
  if (axe_flag_ == 1) {
    Write(Field::lbl_myLBJDMG, NumberText(LbjBonus(Read16(Field::txt_myLBJ, Field::txt_myLBJ))));
  } else {
    Write(Field::lbl_myLBJDMG, "0");
  }
}

void Calculator::TotalStep() {
  const std::int16_t str = Read16(Field::lbl_myStrDMG, Field::txt_myStr);
  const std::int16_t tac = Read16(Field::lbl_myTACDMG, Field::txt_myTAC);
  const std::int16_t ana = Read16(Field::lbl_myANADMG, Field::txt_myANA);
  const std::int16_t lbj = Read16(Field::lbl_myLBJDMG, Field::txt_myLBJ);
  const std::int16_t flat = Read16(Field::txt_myDMGup, Field::txt_myDMGup);
  const std::optional<std::int16_t> total = TotalDamageIncrease(str, tac, ana, lbj, flat);
  if (!total) throw StepFailure{Field::txt_myDMGup, kTotalOverflow};
  Write(Field::txt_myTotalDMG, NumberText(*total));
}

// The total is read back from its box for each end, after the low end is written.
void Calculator::DamageRangeStep() {
  const std::pair<Field, Field> ends[] = {{Field::lbl_myWepMinDMG, Field::lbl_myWepMinDMG2},
                                          {Field::lbl_myWepMaxDMG, Field::lbl_myWepMaxDMG2}};
  for (const auto& [base_field, result_field] : ends) {
    const std::int16_t base = Read16(base_field, Field::txt_myDMGup);
    const std::int16_t total = Read16(Field::txt_myTotalDMG, Field::txt_myDMGup);
    const std::optional<std::int16_t> damage = ScaledDamage(base, total);
    if (!damage) throw StepFailure{Field::txt_myDMGup, kDamageOverflow};
    Write(result_field, NumberText(*damage));
  }
}

// StaminaCounter is the window's own variable: it keeps the stamina where the
// loop stopped, and 10 when a run fails inside it.
void Calculator::BreakpointTable() {
  // Nothing writes the adjusted speed during the loop, so one read serves
  // every pass.
  const std::int16_t speed = Read16(Field::lbl_myWepSPD2, Field::Combo1);
  const bool filled = fill_breakpoint_table(
      speed, stamina_counter_, [this](TableRow row, int column, std::string_view text) {
        const Field cell = row == TableRow::kStamina ? SpdField(column) : SpdAtField(column);
        // A label written with its own text changes nothing, and most cells
        // keep theirs from one run to the next: skip the general write.
        if (texts_[Index(cell)] != text) Write(cell, text);
      });
  if (!filled) throw StepFailure{Field::Combo1, kSpeedZero};
}

}  // namespace tessaloom

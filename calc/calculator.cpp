#include "calc/calculator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <initializer_list>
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

// Only plain digits, so that the text reads back as this number both as a
// 16-bit value and as a double.
constexpr NumberText plain_number(std::string_view text) {
  NumberText out{InlineText::of(text), 0};
  if (text.empty() || text.size() > 4) throw "a short plain number";
  for (const char c : text) {
    if (c < '0' || c > '9') throw "a short plain number";
    out.value = static_cast<std::int16_t>(out.value * 10 + (c - '0'));
  }
  return out;
}

// The catalogue's texts and the captions a pick writes, in the same form: a
// pick writes fifteen of them. The damage range and the speed are plain
// numbers, which lets the steps after a pick read them without parsing.
struct RowTexts {
  InlineText name, spm1, spm2, req_str;
  NumberText min_dmg, max_dmg, speed;
};
constexpr std::array<RowTexts, kWeaponCount> kRowTexts = [] {
  std::array<RowTexts, kWeaponCount> rows{};
  for (std::size_t i = 0; i < kWeaponCount; ++i) {
    const WeaponRow& row = kWeaponCatalogue[i];
    rows[i] = {InlineText::of(row.name),    InlineText::of(row.spm1),  InlineText::of(row.spm2),
               InlineText::of(row.req_str), plain_number(row.min_dmg), plain_number(row.max_dmg),
               plain_number(row.speed)};
  }
  return rows;
}();
// The weapon speed label holds a catalogue speed or its first text, so it
// always reads as the same number as a 16-bit value and as a double.
static_assert(plain_number(info_of(Field::lbl_myWepSPD).initial).value == 60);

constexpr std::array<NumberText, kSpeedIncreaseList.size()> kIncreaseTexts = [] {
  std::array<NumberText, kSpeedIncreaseList.size()> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = plain_number(kSpeedIncreaseList[i]);
  return texts;
}();

// Index [chosen - 1][k - 1]: group k's caption after a pick in group chosen.
const std::array<std::array<InlineText, kGroupCount>, kGroupCount> kResetCaptions = [] {
  std::array<std::array<InlineText, kGroupCount>, kGroupCount> captions{};
  for (int chosen = 1; chosen <= kGroupCount; ++chosen) {
    for (int k = 1; k <= kGroupCount; ++k) {
      captions[static_cast<std::size_t>(chosen - 1)][static_cast<std::size_t>(k - 1)] =
          InlineText::of(reset_caption(chosen, k));
    }
  }
  return captions;
}();

// Index [last][chosen - 1]: the groups (bit k - 1 for group k) whose box a
// pick in group chosen must write when the boxes stand as a pick in group
// last left them (0: as nobody knows). The others already hold their
// caption; the chosen group's own box takes the weapon's name.
const std::array<std::array<std::uint8_t, kGroupCount>, kGroupCount + 1> kCaptionsToWrite = [] {
  std::array<std::array<std::uint8_t, kGroupCount>, kGroupCount + 1> masks{};
  for (int last = 0; last <= kGroupCount; ++last) {
    for (int chosen = 1; chosen <= kGroupCount; ++chosen) {
      const auto& after = kResetCaptions[static_cast<std::size_t>(chosen - 1)];
      std::uint8_t mask = 0;
      for (int k = 1; k <= kGroupCount; ++k) {
        const auto at = static_cast<std::size_t>(k - 1);
        const bool stands = last != 0 && k != last &&
                            kResetCaptions[static_cast<std::size_t>(last - 1)][at] == after[at];
        if (k != chosen && !stands) mask = static_cast<std::uint8_t>(mask | 1u << at);
      }
      masks[static_cast<std::size_t>(last)][static_cast<std::size_t>(chosen - 1)] = mask;
    }
  }
  return masks;
}();

// The axe flag's bit in the calculator's record of unread changes, after the fields'.
constexpr std::size_t kAxeFlagBit = kFieldCount;
static_assert(kAxeFlagBit < 64, "the axe flag is a bit of the same word as the fields");

constexpr std::uint64_t bits_of(std::initializer_list<Field> fields) {
  std::uint64_t bits = 0;
  for (const Field field : fields) bits |= std::uint64_t{1} << static_cast<std::size_t>(field);
  return bits;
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
  for (std::size_t i = 0; i < kFieldCount; ++i) texts_[i].assign(kFields[i].initial);
  read_.fill(kNotRead);
  for (std::size_t i = 0; i < kSliderCount; ++i) sliders_[i] = kSliders[i].initial;
}

void Calculator::set_observer(Observer observer) {
  observer_ = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
}

std::string_view Calculator::text(std::string_view control) const {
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
  if (touched_fields_ == 0 && touched_sliders_.none() && !table_saved_) return;
  if (table_saved_) {
    touched_fields_ |= table_changes();
    table_saved_ = false;
  }
  Changes changed{std::bitset<kFieldCount>(touched_fields_), touched_sliders_};
  // A field written again within the call may have come back to its text:
  // no change for anyone who shows it. The cells were compared as a whole.
  for (std::uint64_t again = rewritten_fields_; again != 0; again &= again - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(again));
    if (texts_[i] == texts_before_[i]) changed.fields.reset(i);
  }
  touched_fields_ = 0;
  rewritten_fields_ = 0;
  if (touched_sliders_.any()) {
    for (unsigned long moved = touched_sliders_.to_ulong(); moved != 0; moved &= moved - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(moved));
      if (sliders_[i] == sliders_before_[i]) changed.sliders.reset(i);
    }
    touched_sliders_.reset();
  }
  if (changed.empty() || !observer_) return;
  call_observer(changed);
}

// Out of line: copying the observer's pointer is what makes notify() costly
// to enter, and a call without an observer needs none of it.
void Calculator::call_observer(const Changes& changed) const {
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
  if (static_cast<std::size_t>(index(field) - index(Field::cmb_myWepon1)) < kGroupCount) {
    captions_of_ = 0;
  }
  run_event([&] { write(field, text); });
}

void Calculator::scroll(std::string_view slider, int value) {
  scroll(require_slider(slider), value);
}

void Calculator::scroll(Slider slider, int value) {
  run_event([&] {
    set_slider(slider, value);
    const Field box = info_of(slider).paired;
    set_number(box, sliders_[index(slider)]);
    after_write(box);
  });
}

void Calculator::choose_weapon(int group, int position) {
  const WeaponCategory& category = category_of(group);
  if (position < 0 || position >= category.size) lookup_row(group, position);  // throws
  const RowTexts& row = kRowTexts[static_cast<std::size_t>(category.first_row + position)];
  const auto& captions = kResetCaptions[static_cast<std::size_t>(group - 1)];
  run_event([&] {
    // The pick itself puts the entry into the box, as the list would.
    // None of these fields has change handling.
    set_text(weapon_combo_field(group), row.name);
    set_text(Field::lbl_myWepName, row.name);
    set_text(Field::lbl_myWepSpm1, row.spm1);
    set_text(Field::lbl_myWepSpm2, row.spm2);
    set_text(Field::lbl_myWepReq, row.req_str);
    set_text(Field::lbl_myWepMinDMG, row.min_dmg);
    set_text(Field::lbl_myWepMaxDMG, row.max_dmg);
    set_text(Field::lbl_myWepSPD, row.speed);
    const std::uint8_t others = kCaptionsToWrite[static_cast<std::size_t>(captions_of_)]
                                                [static_cast<std::size_t>(group - 1)];
    for (unsigned left = others; left != 0; left &= left - 1) {
      const auto at = static_cast<std::size_t>(std::countr_zero(left));
      set_text(weapon_combo_field(static_cast<int>(at) + 1), captions[at]);
    }
    captions_of_ = group;
    if (axe_flag_ != category.axe_flag) {
      axe_flag_ = category.axe_flag;
      unread_changes_ |= std::uint64_t{1} << kAxeFlagBit;
    }
    Recalc();
  });
}

void Calculator::choose_speed(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kSpeedIncreaseList.size()) {
    throw std::out_of_range("Combo1 has no entry " + std::to_string(index));
  }
  run_event([&] {
    set_text(Field::Combo1, kIncreaseTexts[static_cast<std::size_t>(index)]);
    Recalc();
  });
}

void Calculator::validate_speed() {
  run_event([&] { Recalc(); });
}

inline void Calculator::keep_before(std::size_t i) {
  const std::uint64_t bit = std::uint64_t{1} << i;
  unread_changes_ |= bit;
  if ((touched_fields_ & bit) != 0) {
    rewritten_fields_ |= bit;
  } else {
    touched_fields_ |= bit;
    texts_[i].hand_over(texts_before_[i]);
  }
}

// A cell's text, which nothing reads as a number.
void Calculator::store_cell(std::size_t i, std::string_view text) {
  texts_[i].assign(text);
  read_[i] = kNotRead;
}

void Calculator::save_table() {
  if (table_saved_) return;
  table_saved_ = true;
  table_before_speed_ = solved_speed_;
  if (solved_speed_ != kNotSolved) {
    // A built speed's columns stay where they are; solved_ may be solved again.
    if (!is_tabled(static_cast<std::int16_t>(solved_speed_))) table_before_ = solved_;
  } else {
    for (std::size_t i = kFirstCell; i < kFirstCell + kCellCount; ++i) texts_before_[i] = texts_[i];
  }
}

// The cells whose text differs from the one they had when the call began,
// as field bits.
std::uint64_t Calculator::table_changes() const {
  std::uint64_t cells = 0;
  const bool was_solved = table_before_speed_ != kNotSolved;
  if (was_solved && solved_speed_ != kNotSolved) {
    const auto before = static_cast<std::int16_t>(table_before_speed_);
    const auto now = static_cast<std::int16_t>(solved_speed_);
    cells = is_tabled(before) && is_tabled(now)
                ? differing_tabled_cells(before, now)
                : differing_cells(columns_of(before, table_before_), shown());
  } else {
    for (std::size_t k = 0; k < kCellCount; ++k) {
      const std::string_view before =
          was_solved ? solved_cell_text(columns_of(table_before_speed_, table_before_),
                                        static_cast<int>(k))
                     : texts_before_[kFirstCell + k].view();
      if (before != text(static_cast<Field>(kFirstCell + k))) cells |= std::uint64_t{1} << k;
    }
  }
  return cells << kFirstCell;
}

inline void Calculator::store(std::size_t i, const InlineText& text) {
  FieldText& stored = texts_[i];
  if (stored.holds(text)) return;
  keep_before(i);
  stored.assign(text);
  read_[i] = kNotRead;
}

void Calculator::store(std::size_t i, std::string_view text) {
  if (text.size() <= InlineText::kCapacity) {
    store(i, InlineText::of(text));
  } else {
    store_long(i, text);
  }
}

void Calculator::store_long(std::size_t i, std::string_view text) {
  FieldText& stored = texts_[i];
  if (stored.holds_long(text)) return;
  keep_before(i);
  stored.assign_long(text);
  read_[i] = kNotRead;
}

void Calculator::write(Field field, std::string_view text) {
  store(index(field), text);
  after_write(field);
}

inline void Calculator::set_text(Field field, const InlineText& text) {
  store(index(field), text);
}

inline void Calculator::set_text(Field field, const NumberText& text) {
  store(index(field), text.text);
  read_[index(field)] = text.value;
}

// The text of a number reads back as that number where it is a 16-bit one.
inline void Calculator::set_number(Field field, std::int32_t value) {
  store(index(field), InlineText::number(value));
  if (value >= INT16_MIN && value <= INT16_MAX) read_[index(field)] = value;
}

void Calculator::after_write(Field field) {
  if (info_of(field).kind == FieldKind::kEntry && field != Field::txt_myInt)
    on_entry_changed(field);
}

void Calculator::set_slider(Slider slider, std::int32_t value) {
  const SliderInfo& info = info_of(slider);
  // A value the slider cannot show moves it to the nearer end.
  const std::int32_t clamped = std::clamp(value, info.minimum, info.maximum);
  const std::size_t i = index(slider);
  if (sliders_[i] != clamped) {
    if (!touched_sliders_[i]) {
      sliders_before_[i] = sliders_[i];
      touched_sliders_[i] = true;
    }
    sliders_[i] = clamped;
  }
}

std::int16_t Calculator::parse16(Field field, Field blame) const {
  const std::string_view text = texts_[index(field)].view();
  const std::optional<std::int16_t> value = ToInt16(text);
  if (!value) throw StepFailure{blame, IsNumericText(text) ? kOutOfRange : kNotNumeric};
  read_[index(field)] = *value;
  return *value;
}

// The change handling of the six entry boxes: a text that is not a number is
// ignored; otherwise the bonus (where the box has one), the slider, Recalc.
void Calculator::on_entry_changed(Field field) {
  if (!IsNumericText(texts_[index(field)].view())) return;
  for (const BonusRule& rule : kBonusRules) {
    if (rule.entry != field) continue;
    begin(rule.step);
    set_number(rule.label, rule.bonus(read16(field, field)));
    end(rule.step);
  }
  if (field == Field::txt_myLBJ) lumberjacking_step();
  begin(Step::kSlider);
  set_slider(*slider_of(field), read16(field, field));
  end(Step::kSlider);
  Recalc();
}

// What each step reads, as bits of unread_changes_. A step whose results
// only it writes needs no bit for them: they still hold what it wrote.
// The total's box is free text, so it counts for the total too; the damage
// range, which reads it after the total, takes its bit.
constexpr std::uint64_t kLumberjackingInputs = bits_of({Field::txt_myLBJ}) | std::uint64_t{1}
                                                                                 << kAxeFlagBit;
constexpr std::uint64_t kTotalReads =
    bits_of({Field::lbl_myStrDMG, Field::lbl_myTACDMG, Field::lbl_myANADMG, Field::lbl_myLBJDMG,
             Field::txt_myDMGup});
constexpr std::uint64_t kTotalInputs = kTotalReads | bits_of({Field::txt_myTotalDMG});
constexpr std::uint64_t kRangeInputs =
    bits_of({Field::lbl_myWepMinDMG, Field::lbl_myWepMaxDMG, Field::txt_myTotalDMG});
constexpr std::uint64_t kSpeedInputs = bits_of({Field::lbl_myWepSPD, Field::Combo1});

// Each step reads back a number the step before it wrote as text; the text
// of a 16-bit number reads back as that number, so the number is handed on
// (in total_ and adjusted_speed_) instead of read again. The work of a step
// stays out of line, so that a recalculation that skips it pays for no call.
void Calculator::Recalc() {
  ++recalc_runs_;
  lumberjacking_step();
  if ((unread_changes_ & kTotalInputs) != 0) {
    total_step();
  } else {
    end(Step::kTotal);
  }
  if ((unread_changes_ & kRangeInputs) != 0) {
    damage_range_step();
  } else {
    end(Step::kLowDamage);
    end(Step::kHighDamage);
  }
  stamina_counter_ = kFirstStamina;
  if ((unread_changes_ & kSpeedInputs) != 0) {
    adjusted_speed_step();
  } else {
    end(Step::kAdjustedSpeed);
  }
  // Nothing but the table writes its cells, so after a solved fill at the
  // same speed every cell already holds the text it would be given again.
  if (adjusted_speed_ == solved_speed_) {
    stamina_counter_ = shown().end_stamina;
    end(Step::kBreakpoints);
  } else {
    BreakpointTable(adjusted_speed_);
  }
}

inline void Calculator::lumberjacking_step() {
  if ((unread_changes_ & kLumberjackingInputs) != 0) {
    lumberjacking_bonus();
  } else {
    end(Step::kLumberjacking);
  }
}

// Only the axe group counts Lumberjacking; otherwise the box is not even read.
void Calculator::lumberjacking_bonus() {
  begin(Step::kLumberjacking);
  if (axe_flag_ == 1) {
    set_number(Field::lbl_myLBJDMG, LbjBonus(read16(Field::txt_myLBJ, Field::txt_myLBJ)));
  } else {
    set_number(Field::lbl_myLBJDMG, 0);
  }
  unread_changes_ &= ~kLumberjackingInputs;
  end(Step::kLumberjacking);
}

void Calculator::total_step() {
  begin(Step::kTotal);
  const std::int16_t str = read16(Field::lbl_myStrDMG, Field::txt_myStr);
  const std::int16_t tac = read16(Field::lbl_myTACDMG, Field::txt_myTAC);
  const std::int16_t ana = read16(Field::lbl_myANADMG, Field::txt_myANA);
  const std::int16_t lbj = read16(Field::lbl_myLBJDMG, Field::txt_myLBJ);
  const std::int16_t flat = read16(Field::txt_myDMGup, Field::txt_myDMGup);
  const std::optional<std::int16_t> total = TotalDamageIncrease(str, tac, ana, lbj, flat);
  if (!total) throw StepFailure{Field::txt_myDMGup, kTotalOverflow};
  set_number(Field::txt_myTotalDMG, *total);
  total_ = *total;
  unread_changes_ &= ~kTotalReads;
  end(Step::kTotal);
}

// The total as its box holds it, for each end, after the low end is written.
void Calculator::damage_range_step() {
  struct End {
    Field base, result;
    Step step;
  };
  constexpr End ends[] = {{Field::lbl_myWepMinDMG, Field::lbl_myWepMinDMG2, Step::kLowDamage},
                          {Field::lbl_myWepMaxDMG, Field::lbl_myWepMaxDMG2, Step::kHighDamage}};
  for (const auto& [base_field, result_field, step] : ends) {
    begin(step);
    const std::int16_t base = read16(base_field, Field::txt_myDMGup);
    const std::optional<std::int16_t> damage = ScaledDamage(base, total_);
    if (!damage) throw StepFailure{Field::txt_myDMGup, kDamageOverflow};
    set_number(result_field, *damage);
    end(step);
  }
  unread_changes_ &= ~kRangeInputs;
}

void Calculator::adjusted_speed_step() {
  begin(Step::kAdjustedSpeed);
  // The base is always a catalogue speed, a plain number, so the increase
  // is what can fail.
  const std::int16_t base = read16(Field::lbl_myWepSPD, Field::Combo1);
  const std::int16_t increase = read16(Field::Combo1, Field::Combo1);
  const std::optional<std::int32_t> speed = AdjustedSpeed(static_cast<double>(base), increase);
  if (!speed) throw StepFailure{Field::Combo1, kOutOfRange};
  set_number(Field::lbl_myWepSPD2, *speed);
  adjusted_speed_ = *speed;
  unread_changes_ &= ~kSpeedInputs;
  end(Step::kAdjustedSpeed);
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
  save_table();
  if (speed > 0 && stamina_counter_ == kFirstStamina) {
    // The solved columns, which the cells then show as they are.
    if (!is_tabled(speed)) positive_breakpoints(speed, solved_);
    solved_speed_ = speed;
    stamina_counter_ = shown().end_stamina;
    end(Step::kBreakpoints);
    return;
  }
  if (solved_speed_ != kNotSolved) {
    // The loop goes on from the texts the cells show.
    for (std::size_t k = 0; k < kCellCount; ++k) {
      store_cell(kFirstCell + k, solved_cell_text(shown(), static_cast<int>(k)));
    }
    solved_speed_ = kNotSolved;
  }
  const bool filled = fill_breakpoint_table(
      speed, stamina_counter_, [this](TableRow row, int column, std::string_view text) {
        const Field cell = row == TableRow::kStamina ? spd_field(column) : spd_at_field(column);
        store_cell(index(cell), text);
      });
  if (!filled) {
    // The failing pass cleared its own column before its time failed.
    steps_.columns_cleared =
        std::min(stamina_counter_ - kFirstStamina + 1, std::int32_t{kBreakpointColumns});
    throw StepFailure{Field::Combo1, kSpeedZero};
  }
  end(Step::kBreakpoints);
}

}  // namespace tessaloom

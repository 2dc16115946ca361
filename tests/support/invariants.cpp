/*
 * Tests the calculator's texts, sliders and failure against a set of rules and appends a sentence
 * to the caller's list where one is broken. begin() notes the recalculation count before an event,
 * typed() and picked() record what the player did, and check() then judges the outcome. The
 * number, table and weapon rules are skipped while their inputs equal those of the last check that
 * passed, whereas entries and failures are tested at each check. After an event that recalculated
 * without a failure, the outputs are also compared with the plain model's.
 */
#include "tests/support/invariants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "calc/catalogue.h"
#include "tests/support/model.h"
#include "tests/support/plain_number.h"

namespace tessaloom::test {
namespace {

// An entry box, the label that shows its bonus, and the factor and extra PlainBonus() takes for
// it. The position in the array below is also the box's bit in boxes_touched_, so reordering the
// rows is harmless but their count must fit eight bits.
struct BonusBox {
  Field entry, label;
  double factor;
  std::int32_t extra;
};
constexpr std::array<BonusBox, 3> kBonusBoxes = {{
    {Field::txt_myStr, Field::lbl_myStrDMG, 0.3, 5},
    {Field::txt_myTAC, Field::lbl_myTACDMG, 0.62, 6},
    {Field::txt_myANA, Field::lbl_myANADMG, 0.49, 5},
}};

// kBareHands and the texts array in check_weapon() follow this same order and are compared
// position by position, so a label moved here must move in both.
constexpr std::array<Field, 7> kWeaponLabels = {
    Field::lbl_myWepName,   Field::lbl_myWepSpm1,   Field::lbl_myWepSpm2, Field::lbl_myWepReq,
    Field::lbl_myWepMinDMG, Field::lbl_myWepMaxDMG, Field::lbl_myWepSPD};
constexpr std::array<std::string_view, 7> kBareHands = {
    "Bare Hands", "disarm", "paralyzing blow", "0", "1", "4", "60"};

// Whether a text is the one seen before. Most are a few bytes long, and
// compared after every event: a plain loop, where a sanitizer build would
// route std::string's comparison through its checked memcmp.
bool SameText(std::string_view seen, std::string_view now) {
  if (seen.size() != now.size()) return false;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (seen[i] != now[i]) return false;
  }
  return true;
}

std::string Quote(const Calculator& calc, Field field) {
  return std::string(info_of(field).name) + "=\"" + std::string(calc.text(field)) + "\"";
}

std::optional<std::int64_t> IntegerOf(std::string_view text) {
  // Up to 18 characters the value stays inside 64 bits, whose largest value has 19 digits; a
  // longer text reads as empty instead of overflowing.
  if (!IsIntegerText(text) || text.size() > 18) return std::nullopt;
  return PlainInteger(text);
}

bool IsInt16Text(std::string_view text) {
  const auto value = IntegerOf(text);
  return value && *value >= -32768 && *value <= 32767;
}

// A swing time as the table shows it: whole seconds or a half, read back exactly.
std::optional<double> SecondsOf(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::string_view whole = text;
  // The sign comes off before the ".5", so "-0.5" leaves "0" to test, while "-.5" leaves ".5" and
  // is refused for want of a whole part.
  if (whole.front() == '-') whole.remove_prefix(1);
  if (whole.size() > 2 && whole.substr(whole.size() - 2) == ".5") {
    whole.remove_suffix(2);
  }
  if (!IsIntegerText(whole)) return std::nullopt;
  // "-0" has passed the test above as "0", yet the model's HalfSeconds() cannot write it.
  if (text == "-0") return std::nullopt;
  return PlainNumber(text);
}

}  // namespace

bool IsIntegerText(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // "0" passes, while "-0", "007", "-" and an empty text are refused, so an integer has one
  // accepted spelling.
  if (text.empty() || (text.front() == '0' && (text.size() > 1 || negative))) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Invariants::typed(Field field, std::string_view text) {
  // check_numbers() accepts this exact text in the total box even when it is not a number.
  if (field == Field::txt_myTotalDMG) typed_total_ = std::string(text);
  for (std::size_t i = 0; i < kBonusBoxes.size(); ++i) {
    // The bit is set even when the typed text equals the box's first one, which check_entries()
    // could not tell from the texts.
    if (kBonusBoxes[i].entry == field) boxes_touched_ |= static_cast<std::uint8_t>(1u << i);
  }
}

void Invariants::picked(int group, int position) {
  // group counts from 1 and position from 0, so position 2 in group 1 is the first category's
  // first_row + 2. A group of 0 would index far outside the array.
  picked_row_ = kWeaponCategories[static_cast<std::size_t>(group - 1)].first_row + position;
}

void Invariants::begin() {
  // Must be taken before the event: check_against_model() reads an unchanged count as no
  // recalculation and skips its comparison.
  recalc_before_ = calc_.recalc_runs();
}

// Staminas sit at even positions and times at odd ones, so column 3 is at 6 and 7. The speed label
// is included because check_table() uses it to explain an empty column 0; without it, a change of
// speed alone would not rerun those rules.
constexpr std::array<Field, 21> kTableFields = [] {
  std::array<Field, 21> fields{};
  for (int k = 0; k < 10; ++k) {
    fields[static_cast<std::size_t>(2 * k)] = spd_field(k);
    fields[static_cast<std::size_t>(2 * k + 1)] = spd_at_field(k);
  }
  fields[20] = Field::lbl_myWepSPD2;
  return fields;
}();

template <std::size_t N>
bool Invariants::held_before(std::array<std::string, N>& seen,
                             const std::array<Field, N>& fields) const {
  for (std::size_t i = 0; i < N; ++i) {
    if (!SameText(seen[i], calc_.text(fields[i]))) return false;
  }
  return true;
}

template <std::size_t N>
void Invariants::remember(std::array<std::string, N>& seen,
                          const std::array<Field, N>& fields) const {
  for (std::size_t i = 0; i < N; ++i) seen[i] = calc_.text(fields[i]);
}

constexpr std::array<Field, 8> kNumberFields = {
    Field::lbl_myStrDMG,   Field::lbl_myTACDMG,     Field::lbl_myANADMG,     Field::lbl_myLBJDMG,
    Field::txt_myTotalDMG, Field::lbl_myWepMinDMG2, Field::lbl_myWepMaxDMG2, Field::lbl_myWepSPD2};

std::optional<std::int16_t> Invariants::read16(Field field) {
  Read& read = reads_[static_cast<std::size_t>(field)];
  const std::string_view text = calc_.text(field);
  // A text that does not convert is cached too, as an empty value, so it is not parsed again until
  // it changes.
  if (!read.valid || !SameText(read.text, text)) {
    read.text = text;
    read.value = PlainToInt16(text);
    read.valid = true;
  }
  return read.value;
}

void Invariants::check(std::vector<std::string>& broken) {
  if (!held_before(numbers_seen_, kNumberFields) || numbers_seen_typed_total_ != typed_total_) {
    const std::size_t before = broken.size();
    check_numbers(broken);
    // The state is remembered only when the pass added no message, so a broken rule is reported
    // again at the next check instead of being skipped as already seen.
    if (broken.size() == before) {
      remember(numbers_seen_, kNumberFields);
      numbers_seen_typed_total_ = typed_total_;
    }
  }
  if (!held_before(table_seen_, kTableFields)) {
    const std::size_t before = broken.size();
    check_table(broken);
    if (broken.size() == before) remember(table_seen_, kTableFields);
  }
  // The pick and the axe flag are not among the label texts, yet check_weapon() reads both.
  // Without them here, a pick that failed to change the labels would go unnoticed.
  if (!held_before(weapon_seen_, kWeaponLabels) || weapon_seen_pick_ != picked_row_ ||
      weapon_seen_axe_ != calc_.axe_flag()) {
    const std::size_t before = broken.size();
    check_weapon(broken);
    if (broken.size() == before) {
      remember(weapon_seen_, kWeaponLabels);
      weapon_seen_pick_ = picked_row_;
      weapon_seen_axe_ = calc_.axe_flag();
    }
  }
  // These three run without a memory of the last pass, since they depend on sliders, the failure
  // or the recalculation count, which the saved texts do not show.
  check_entries(broken);
  check_failure(broken);
  check_against_model(broken);
}

void Invariants::check_numbers(std::vector<std::string>& broken) const {
  for (Field label :
       {Field::lbl_myStrDMG, Field::lbl_myTACDMG, Field::lbl_myANADMG, Field::lbl_myLBJDMG}) {
    const auto value = IntegerOf(calc_.text(label));
    // The bounds follow from PlainBonus(): the remainder by 100 lies in -99 to 99, and a value of
    // 100 or more adds an extra of at most 10, giving 109.
    if (!value || *value < -99 || *value > 109) {
      broken.push_back("bonus label not a bonus: " + Quote(calc_, label));
    }
  }
  const std::string_view total = calc_.text(Field::txt_myTotalDMG);
  // Before anything is typed, typed_total_ is empty and equals no text, so the total must then be
  // a 16-bit integer.
  if (!IsInt16Text(total) && total != typed_total_) {
    broken.push_back("total not an integer text: " + Quote(calc_, Field::txt_myTotalDMG));
  }
  for (Field field : {Field::lbl_myWepMinDMG2, Field::lbl_myWepMaxDMG2, Field::lbl_myWepSPD2}) {
    if (!IsInt16Text(calc_.text(field))) {
      broken.push_back("not a 16-bit integer text: " + Quote(calc_, field));
    }
  }
}

// Columns 1-9 always hold one run's drops filled from column 1 on; column 0
// belongs to the same run unless a zero speed stopped the latest run right
// after clearing it.
void Invariants::check_table(std::vector<std::string>& broken) const {
  std::optional<std::int64_t> last_stamina;
  std::optional<double> last_time;
  bool gap = false;
  for (int k = 0; k < 10; ++k) {
    const std::string_view stamina = calc_.text(spd_field(k));
    const std::string_view time = calc_.text(spd_at_field(k));
    // A half empty column is left out of the order tests; the next filled column is compared with
    // the one before it.
    if ((stamina == "-") != (time == "-")) {
      broken.push_back("column half empty: " + Quote(calc_, spd_field(k)) + " " +
                       Quote(calc_, spd_at_field(k)));
      continue;
    }
    if (stamina == "-") {
      if (k > 0) gap = true;
      continue;
    }
    const auto value = IntegerOf(stamina);
    const auto seconds = SecondsOf(time);
    if (gap) broken.push_back("filled column after a \"-\": " + Quote(calc_, spd_field(k)));
    if (!value || *value < 10 || *value > 299) {
      broken.push_back("stamina outside 10-299: " + Quote(calc_, spd_field(k)));
    } else if (last_stamina && *value <= *last_stamina) {
      broken.push_back("staminas not rising at " + Quote(calc_, spd_field(k)));
    }
    if (!seconds) {
      broken.push_back("not a swing time: " + Quote(calc_, spd_at_field(k)));
    } else if (last_time && *seconds >= *last_time) {
      broken.push_back("times not falling at " + Quote(calc_, spd_at_field(k)));
    }
    // An unreadable text is stored as empty, so the next column is not compared with it and one
    // bad text brings no second message about order.
    last_stamina = value;
    last_time = seconds;
  }
  const bool all_empty = !last_stamina && !last_time;
  // A "0" speed excuses the empty column because the speed is shown before the run stops on it, as
  // PlainRecalc() also sets its speed text first.
  if (calc_.text(spd_field(0)) == "-" && !all_empty && calc_.text(Field::lbl_myWepSPD2) != "0") {
    broken.push_back("column 0 empty after a run that did not stop at speed 0");
  }
}

void Invariants::check_weapon(std::vector<std::string>& broken) const {
  auto matches = [&](auto&& texts) {
    for (std::size_t i = 0; i < kWeaponLabels.size(); ++i) {
      if (calc_.text(kWeaponLabels[i]) != texts[i]) return false;
    }
    return true;
  };
  // The rows by name, in row order, so that the first row that matches is
  // the one found (the lookup runs after every event).
  static const std::unordered_multimap<std::string_view, int> kRowsByName = [] {
    std::unordered_multimap<std::string_view, int> rows;
    for (int row = kWeaponCount; row-- > 0;) {
      rows.emplace(kWeaponCatalogue[static_cast<std::size_t>(row)].name, row);
    }
    return rows;
  }();
  std::optional<int> shown;
  const auto [first, last] = kRowsByName.equal_range(calc_.text(Field::lbl_myWepName));
  for (auto it = first; it != last; ++it) {
    const WeaponRow& w = kWeaponCatalogue[static_cast<std::size_t>(it->second)];
    const std::array<std::string_view, 7> texts = {w.name,    w.spm1,    w.spm2, w.req_str,
                                                   w.min_dmg, w.max_dmg, w.speed};
    // Rows may share a name, so the seven texts decide, and the lowest matching row is kept
    // whatever order the map yields them in.
    if (matches(texts) && (!shown || it->second < *shown)) shown = it->second;
  }
  // Bare hands are accepted until the first pick. picked_row_ is not cleared, so from then on the
  // labels must be those of a catalogue row.
  if (!shown && !(matches(kBareHands) && !picked_row_)) {
    broken.push_back("weapon labels are neither a catalogue row nor bare hands: " +
                     Quote(calc_, Field::lbl_myWepName));
    return;
  }
  if (picked_row_ && shown != picked_row_) {
    broken.push_back("weapon labels do not show the row picked last: " +
                     Quote(calc_, Field::lbl_myWepName));
  }
  // Rows 16 to 22 expect a flag of 1; other rows, and bare hands where shown is empty, expect 0.
  const int axe = shown && *shown >= 16 && *shown < 23 ? 1 : 0;
  if (calc_.axe_flag() != axe) broken.push_back("AxeFlag does not follow the weapon's group");
}

void Invariants::check_entries(std::vector<std::string>& broken) {
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    const SliderInfo& info = kSliders[i];
    const int value = calc_.slider(static_cast<Slider>(i));
    if (value < info.minimum || value > info.maximum) {
      broken.push_back(std::string(info.name) + " outside its range: " + std::to_string(value));
    }
    if (info.paired == Field::txt_myInt) continue;  // its box has no handling
    const auto typed = read16(info.paired);
    // A reading outside the slider's range expects the nearest end. A text that does not convert
    // leaves just the range test above.
    if (typed && value != std::clamp<int>(*typed, info.minimum, info.maximum)) {
      broken.push_back(std::string(info.name) + " does not follow " + Quote(calc_, info.paired) +
                       ": " + std::to_string(value));
    }
  }
  for (std::size_t i = 0; i < kBonusBoxes.size(); ++i) {
    const BonusBox& box = kBonusBoxes[i];
    // A box can also change without a call to typed(). The bit stays set if the first text comes
    // back later, because by then the label must follow the box.
    if (calc_.text(box.entry) != info_of(box.entry).initial) {
      boxes_touched_ |= static_cast<std::uint8_t>(1u << i);
    }
    const auto typed = read16(box.entry);
    if (!typed) continue;  // the label keeps the last bonus that converted
    const bool untouched = (boxes_touched_ & (1u << i)) == 0;
    const std::string expected = std::to_string(PlainBonus(*typed, box.factor, box.extra));
    // A strength of 120 expects 36 + 5, so "41". An untouched box may still show "0", a label not
    // yet worked out from its first text.
    if (calc_.text(box.label) != expected && !(untouched && calc_.text(box.label) == "0")) {
      broken.push_back("bonus does not follow its box: " + Quote(calc_, box.entry) + " " +
                       Quote(calc_, box.label));
    }
  }
  const std::string_view lbj = calc_.text(Field::lbl_myLBJDMG);
  if (calc_.axe_flag() == 0 && lbj != "0") {
    broken.push_back("Lumberjacking counted outside the axe group: " +
                     Quote(calc_, Field::lbl_myLBJDMG));
  }
  const auto lumberjacking = read16(Field::txt_myLBJ);
  // With the flag at 1, a box of 100 expects 20 + 10, so "30". A box that does not convert leaves
  // the label unjudged.
  if (calc_.axe_flag() == 1 && lumberjacking &&
      lbj != std::to_string(PlainBonus(*lumberjacking, 0.2, 10))) {
    broken.push_back("Lumberjacking bonus does not follow its box: " +
                     Quote(calc_, Field::lbl_myLBJDMG));
  }
}

// A failure must point at an input the player can mend, and at the right one:
// either that box's own text does not convert, or the rules stop there.
void Invariants::check_failure(std::vector<std::string>& broken) const {
  if (!calc_.failure()) return;
  const std::string name(calc_.failure()->control());
  const std::optional<Field> field = find_field(name);
  // PlainRecalc() does not read txt_myInt, so the rules cannot stop there.
  const bool input =
      field && ((info_of(*field).kind == FieldKind::kEntry && *field != Field::txt_myInt) ||
                *field == Field::Combo1);
  if (!input) {
    broken.push_back("failure names no input control: \"" + name + "\"");
    return;
  }
  // A text that does not convert explains the failure by itself. One that converts must be where
  // the model stops: a speed that comes out as 0 is blamed on Combo1 although its text is a
  // number.
  if (PlainToInt16(calc_.text(*field))) {
    const ModelResult model = PlainRecalc(calc_);
    if (model.fails_at != field) {
      broken.push_back("failure blames " + Quote(calc_, *field) +
                       " whose text converts and "
                       "where the rules do not stop");
    }
  }
}

void Invariants::check_against_model(std::vector<std::string>& broken) {
  // Without a recalculation in this event the outputs may belong to earlier inputs, and a failed
  // one may have written just some of them.
  if (calc_.failure() || calc_.recalc_runs() == recalc_before_) return;
  const ModelResult model = PlainRecalc(calc_, [this](Field field) { return read16(field); });
  if (model.fails_at) {
    broken.push_back("a recalculation succeeded where the rules stop at " +
                     std::string(info_of(*model.fails_at).name));
    // The model's texts beyond its stop are empty, so comparing them would only add misleading
    // messages.
    return;
  }
  auto expect = [&](Field field, const std::string& text) {
    if (calc_.text(field) != text) {
      broken.push_back("after a clean recalculation " + Quote(calc_, field) + ", expected \"" +
                       text + "\"");
    }
  };
  // The model takes the strength, Tactics and Anatomy bonuses and the weapon labels as the
  // calculator shows them, so mistakes there are left to check_entries() and check_weapon().
  expect(Field::lbl_myLBJDMG, model.lbj_bonus);
  expect(Field::txt_myTotalDMG, model.total);
  expect(Field::lbl_myWepMinDMG2, model.min_damage);
  expect(Field::lbl_myWepMaxDMG2, model.max_damage);
  expect(Field::lbl_myWepSPD2, model.speed);
  for (int k = 0; k < 10; ++k) {
    expect(spd_field(k), model.stamina[static_cast<std::size_t>(k)]);
    expect(spd_at_field(k), model.seconds[static_cast<std::size_t>(k)]);
  }
}

}  // namespace tessaloom::test

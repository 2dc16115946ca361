#include "ui/session/stale.h"

#include <algorithm>
#include <string>

#include "calc/compare.h"
#include "calc/reasons.h"
#include "calc/speed.h"

namespace tessaloom::session {
namespace {

std::bitset<kFieldCount> set_of(std::initializer_list<Field> fields) {
  std::bitset<kFieldCount> set;
  for (Field field : fields) set.set(static_cast<std::size_t>(field));
  return set;
}

// The speed table's first columns, both rows.
std::bitset<kFieldCount> columns(int count) {
  std::bitset<kFieldCount> set;
  for (int column = 0; column < count; ++column) {
    set.set(static_cast<std::size_t>(spd_field(column)));
    set.set(static_cast<std::size_t>(spd_at_field(column)));
  }
  return set;
}

// Recalc's steps in their order; every step of a box's own handling comes before them.
constexpr std::array<Step, 6> kRecalcSteps = {Step::kLumberjacking, Step::kTotal,
                                              Step::kLowDamage,     Step::kHighDamage,
                                              Step::kAdjustedSpeed, Step::kBreakpoints};

// What the event would still have written from the step that failed on.
std::bitset<kFieldCount> left_from(Step stopped) {
  std::bitset<kFieldCount> left = results_of(stopped);
  // A box's own handling stopped: the whole of Recalc is left.
  bool after = std::find(kRecalcSteps.begin(), kRecalcSteps.end(), stopped) == kRecalcSteps.end();
  for (Step step : kRecalcSteps) {
    if (after) left |= results_of(step);
    if (step == stopped) after = true;
  }
  return left;
}

// The box the player mends, as the form's caption beside it names it.
struct BoxName {
  std::string_view japanese, english;
};
BoxName box_name(Field field) {
  // The six values' boxes are captioned with the game's own terms.
  switch (field) {
    case Field::txt_myStr:
      return {"STR", "STR"};
    case Field::txt_myDex:
      return {"DEX", "DEX"};
    case Field::txt_myInt:
      return {"INT", "INT"};
    case Field::txt_myTAC:
      return {"TAC", "TAC"};
    case Field::txt_myANA:
      return {"ANA", "ANA"};
    case Field::txt_myLBJ:
      return {"LBJ", "LBJ"};
    case Field::txt_myDMGup:
      return {"DMG増加", "flat damage increase (DMG増加)"};
    case Field::Combo1:
      return {"速度増加", "swing speed increase (速度増加)"};
    default:
      return {info_of(field).name, info_of(field).name};
  }
}

}  // namespace

std::bitset<kFieldCount> results_of(Step step) {
  switch (step) {
    case Step::kStrengthBonus:
      return set_of({Field::lbl_myStrDMG});
    case Step::kTacticsBonus:
      return set_of({Field::lbl_myTACDMG});
    case Step::kAnatomyBonus:
      return set_of({Field::lbl_myANADMG});
    case Step::kSlider:
      return {};
    case Step::kLumberjacking:
      return set_of({Field::lbl_myLBJDMG});
    case Step::kTotal:
      return set_of({Field::txt_myTotalDMG});
    case Step::kLowDamage:
      return set_of({Field::lbl_myWepMinDMG2});
    case Step::kHighDamage:
      return set_of({Field::lbl_myWepMaxDMG2});
    case Step::kAdjustedSpeed:
      return set_of({Field::lbl_myWepSPD2});
    case Step::kBreakpoints:
      return columns(kBreakpointColumns);
  }
  return {};
}

void StaleResults::take(const StepRecord& steps, const std::optional<Failure>& failure) {
  // Nearly every event: nothing stale before, nothing failed now. A result
  // has a reason only while it is stale, so there is nothing to clear.
  if (!failure && stale_.none()) return;
  std::bitset<kFieldCount> written;
  for (std::size_t i = 0; i < kStepCount; ++i) {
    if (steps.ran[i]) written |= results_of(static_cast<Step>(i));
  }
  if (steps.stopped == Step::kBreakpoints) written |= columns(steps.columns_cleared);
  std::bitset<kFieldCount> left;
  if (failure && steps.stopped) left = left_from(*steps.stopped) & ~written;
  stale_ &= ~written;
  stale_ |= left;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (left[i]) {
      causes_[i] = failure;
    } else if (!stale_[i]) {
      causes_[i].reset();
    }
  }
}

void StaleResults::rewritten(Field field) {
  stale_.reset(index(field));
  causes_[index(field)].reset();
}

std::string_view StaleResults::any_reason() const {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (stale_[i]) return reason(static_cast<Field>(i));
  }
  return {};
}

std::string_view japanese_reason(std::string_view reason) {
  struct Said {
    std::string_view english, japanese;
  };
  static constexpr std::array<Said, 6> kSaid = {{
      {reasons::kNotNumeric,
       "数値ではありません：半角の数字で入力してください（符号・小数点・指数も使えます）"},
      {reasons::kOutOfRange, "数値が -32768～32767 に収まりません"},
      {reasons::kTotalOverflow, "ダメージ増加率の合計が -32768～32767 を超えます"},
      {reasons::kDamageOverflow, "基本ダメージ×ダメージ増加率が -32768～32767 を超えます"},
      {reasons::kSpeedZero, "速度増加が -100% に近すぎて、武器の速度が 0 になります"},
      {kNoSwing, "この速度増加では武器の速度が 0 以下になり、振りの時間がありません"},
  }};
  for (const Said& said : kSaid) {
    if (said.english == reason) return said.japanese;
  }
  return reason;
}

std::string reason_words(std::string_view reason) {
  const std::string_view japanese = japanese_reason(reason);
  if (japanese == reason) return std::string(reason);
  return std::string(japanese) + "\n" + std::string(reason);
}

std::string failure_mark(std::string_view reason) {
  return reason_words(reason);
}

std::string stale_tooltip(const Failure& cause) {
  const BoxName name = box_name(cause.field);
  // A line for each sentence: a tooltip grows no wider than its longest.
  return "再計算されていません：「" + std::string(name.japanese) + "」の値で止まりました。\n" +
         std::string(japanese_reason(cause.reason)) + "\nnot recalculated: the " +
         std::string(name.english) + " box stopped it.\n" + std::string(cause.reason);
}

}  // namespace tessaloom::session

#include "ui/session/stale.h"

#include <algorithm>
#include <string>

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
      reasons_[i] = failure->reason;
    } else if (!stale_[i]) {
      reasons_[i] = {};
    }
  }
}

void StaleResults::rewritten(Field field) {
  stale_.reset(index(field));
  reasons_[index(field)] = {};
}

std::string_view StaleResults::any_reason() const {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (stale_[i]) return reasons_[i];
  }
  return {};
}

std::string stale_tooltip(std::string_view reason) {
  return "not recalculated: " + std::string(reason);
}

}  // namespace tessaloom::session

// Which results a failed event left as they were. After a failure, every
// result the event would have written and did not is stale until a later
// event writes it: the window shows it greyed, with the reason, and the
// copied summary marks it.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calculator.h"

namespace tessaloom::session {

class StaleResults {
 public:
  // After an event call of the core, with its steps and failure. Taking the
  // same call twice changes nothing more.
  void take(const StepRecord& steps, const std::optional<Failure>& failure);
  // The player typed field's text: it is no longer a result left behind.
  void rewritten(Field field);

  bool is_stale(Field field) const { return stale_[index(field)]; }
  // The failure that left field behind, none while it is fresh.
  const std::optional<Failure>& cause(Field field) const { return causes_[index(field)]; }
  std::string_view reason(Field field) const {
    return cause(field) ? cause(field)->reason : std::string_view();
  }
  // The first reason in field order, for a summary that names one; empty when nothing is stale.
  std::string_view any_reason() const;
  const std::bitset<kFieldCount>& fields() const { return stale_; }

 private:
  static std::size_t index(Field field) { return static_cast<std::size_t>(field); }

  std::bitset<kFieldCount> stale_;
  std::array<std::optional<Failure>, kFieldCount> causes_{};
};

// The results a step writes, as a set of fields.
std::bitset<kFieldCount> results_of(Step step);

// The tooltip of a stale result: in Japanese, then in English, that it was
// not recalculated and which box stopped the event, and on a line of its own why.
std::string stale_tooltip(const Failure& cause);

// The reason of a failure in Japanese; the English one for a sentence it does not know.
std::string_view japanese_reason(std::string_view reason);

// A reason of the core as the player reads it wherever it stands: in
// Japanese and then in English, each on a line of its own; the English alone
// for a sentence it does not know, and nothing for none.
std::string reason_words(std::string_view reason);

// The tooltip of the box whose text stopped an event: why, in both languages.
std::string failure_mark(std::string_view reason);

}  // namespace tessaloom::session

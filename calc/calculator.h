// The calculator's whole state and its reaction to every player event.
//
// A front-end turns each player action into one call here and shows the
// fields the observer reports changed; it never computes. Texts are UTF-8.
// An argument outside what a player can produce (a label written, a group or
// position outside the lists) throws std::invalid_argument or
// std::out_of_range: that is a programming error. A failure of the player's
// input never throws; it ends the event's remaining work and is reported by
// failure().
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "calc/breakpoints.h"
#include "calc/field_text.h"
#include "calc/fields.h"

namespace tessaloom {

// The fields and sliders whose value one event call changed: only those
// that end the call with another value than they started it with.
struct Changes {
  std::bitset<kFieldCount> fields;
  std::bitset<kSliderCount> sliders;

  bool empty() const { return fields.none() && sliders.none(); }
  bool contains(Field field) const { return fields[static_cast<std::size_t>(field)]; }
  bool contains(Slider slider) const { return sliders[static_cast<std::size_t>(slider)]; }
  bool operator==(const Changes&) const = default;
};

// The steps of an event's work that write results, in the order they run:
// a changed box's own handling first, then Recalc's. Lumberjacking is both
// (the box's handling and Recalc's first step write the same label).
enum class Step : std::uint8_t {
  kStrengthBonus,
  kTacticsBonus,
  kAnatomyBonus,
  kSlider,
  kLumberjacking,
  kTotal,
  kLowDamage,
  kHighDamage,
  kAdjustedSpeed,
  kBreakpoints,
};
inline constexpr std::size_t kStepCount = static_cast<std::size_t>(Step::kBreakpoints) + 1;

// How far the last event call's work got: the steps it ran to their end, and
// the one that failed. A window can tell from it which results the call left
// as they were.
struct StepRecord {
  std::bitset<kStepCount> ran;
  std::optional<Step> stopped;
  // The speed-table columns (both rows) the table cleared before it stopped.
  int columns_cleared = 0;

  bool has_run(Step step) const { return ran[static_cast<std::size_t>(step)]; }
  bool operator==(const StepRecord&) const = default;
};

struct Failure {
  Field field;              // the input the player can mend
  std::string_view reason;  // a short English sentence
  std::string_view control() const { return info_of(field).name; }
  bool operator==(const Failure&) const = default;
};

class Calculator {
 public:
  // Called at the end of every event call that changed something. It may
  // replace or clear itself; it must not start another event.
  using Observer = std::function<void(const Changes& changed)>;

  // The window's first state: nothing computed yet.
  Calculator();

  // Valid until the next event call.
  std::string_view text(Field field) const {
    const std::size_t i = index(field);
    if (i - kFirstCell < kCellCount && solved_speed_ != kNotSolved) {
      return solved_cell_text(shown(), static_cast<int>(i - kFirstCell));
    }
    return texts_[i].view();
  }
  int slider(Slider slider) const { return sliders_[index(slider)]; }

  // A write to a field the player can edit, by the player or the system. A
  // write into one of the six entry fields with change handling runs that
  // handling before returning, also when the text is unchanged.
  void write_text(Field field, std::string_view text);

  // The player moved the slider to value (clamped into its range).
  void scroll(Slider slider, int value);

  // The player picked entry position (0-based) of weapon group (1…8).
  void choose_weapon(int group, int position);
  // The player picked entry index of the speed-increase list.
  void choose_speed(int index);
  // The focus is about to leave the speed increase.
  void validate_speed();

  int axe_flag() const { return axe_flag_; }
  int stamina_counter() const { return stamina_counter_; }
  // How many recalculations have started since construction.
  std::uint64_t recalc_runs() const { return recalc_runs_; }

  // The failure of the last event call, cleared when the next one starts.
  const std::optional<Failure>& failure() const { return failure_; }
  // The steps of the last event call, reset when the next one starts.
  const StepRecord& steps() const { return steps_; }

  void set_observer(Observer observer);

  // By control name ("txt_myStr", "lbl_Spd(3)", "sld_myTAC"), for tests and
  // outside checks that follow the rules by name; an unknown name throws
  // std::invalid_argument. Nothing on the path of a window's event uses these.
  std::string_view text(std::string_view control) const;
  int slider(std::string_view name) const;
  void write_text(std::string_view control, std::string_view text);
  void scroll(std::string_view slider, int value);

 private:
  static constexpr std::size_t index(Field field) { return static_cast<std::size_t>(field); }
  static constexpr std::size_t index(Slider slider) { return static_cast<std::size_t>(slider); }

  template <typename Body>
  void run_event(Body&& body);
  void notify();
  [[gnu::noinline]] void call_observer(const Changes& changed) const;

  void write(Field field, std::string_view text);
  void set_text(Field field, const InlineText& text);
  void set_text(Field field, const NumberText& text);
  void set_number(Field field, std::int32_t value);
  // Stores a result's text, keeping the old one for the observer's check.
  void store(std::size_t i, const InlineText& text);
  void store(std::size_t i, std::string_view text);
  void store_long(std::size_t i, std::string_view text);
  void keep_before(std::size_t i);
  void store_cell(std::size_t i, std::string_view text);
  void save_table();
  std::uint64_t table_changes() const;
  void after_write(Field field);
  void set_slider(Slider slider, std::int32_t value);
  void on_entry_changed(Field field);
  std::int16_t read16(Field field, Field blame) const {
    const std::int32_t known = read_[index(field)];
    return known != kNotRead ? static_cast<std::int16_t>(known) : parse16(field, blame);
  }
  std::int16_t parse16(Field field, Field blame) const;

  void begin(Step step) { current_step_ = step; }
  void end(Step step) { steps_.ran.set(static_cast<std::size_t>(step)); }

  void Recalc();
  void lumberjacking_step();
  [[gnu::noinline]] void lumberjacking_bonus();
  [[gnu::noinline]] void total_step();
  [[gnu::noinline]] void damage_range_step();
  [[gnu::noinline]] void adjusted_speed_step();
  void BreakpointTable(std::int32_t adjusted_speed);

  std::array<FieldText, kFieldCount> texts_;
  // Each field's text as read16 last read it, until the text changes: most
  // recalculations read the same labels' unchanged texts again.
  static constexpr std::int32_t kNotRead = INT32_MIN;
  mutable std::array<std::int32_t, kFieldCount> read_{};
  std::array<std::int32_t, kSliderCount> sliders_{};
  std::int32_t axe_flag_ = 0;
  std::int32_t stamina_counter_ = 0;
  // The fields whose text changed (and, in the bit after theirs, whether the
  // axe flag did) since the step that reads them last ran to its end: a step
  // none of whose inputs changed would write what its results already hold,
  // so it hands on the value it found then. Every bit is set at first, so
  // that the first run of each step works.
  std::uint64_t unread_changes_ = ~std::uint64_t{0};
  std::int16_t total_ = 0;
  std::int32_t adjusted_speed_ = 0;
  // The group whose pick wrote every weapon box's text as it stands; 0 when
  // a box has been written since, or before the first pick.
  int captions_of_ = 0;
  std::uint64_t recalc_runs_ = 0;
  // The table's cells, fields kFirstCell on: the stamina row, then the
  // seconds row.
  static constexpr std::size_t kFirstCell = static_cast<std::size_t>(Field::lbl_Spd0);
  static constexpr std::size_t kCellCount = 2 * kBreakpointColumns;
  static_assert(static_cast<std::size_t>(Field::lbl_SPDat9) == kFirstCell + kCellCount - 1);
  // The positive speed whose solved columns the cells show: their texts are
  // read from them, and texts_ holds none of the cells. kNotSolved (no
  // 16-bit speed) when texts_ holds the cells. The columns of a speed past
  // the built ones are solved into solved_.
  static constexpr std::int32_t kNotSolved = INT32_MIN;
  std::int32_t solved_speed_ = kNotSolved;
  std::optional<SolvedBreakpoints> solved_;
  static const SolvedBreakpoints& columns_of(std::int32_t speed,
                                             const std::optional<SolvedBreakpoints>& solved) {
    const auto fitted = static_cast<std::int16_t>(speed);
    return is_tabled(fitted) ? tabled_breakpoints(fitted) : *solved;
  }
  const SolvedBreakpoints& shown() const { return columns_of(solved_speed_, solved_); }
  // The cells as the current event call found them, once the table changes
  // in it: the speed whose columns they showed (with those columns in
  // table_before_ where they were solved into solved_), or (when texts_ held
  // them) their texts in texts_before_. Nothing else writes the cells, so
  // they stay out of touched_fields_ and are compared as a whole at the end.
  bool table_saved_ = false;
  std::int32_t table_before_speed_ = kNotSolved;
  std::optional<SolvedBreakpoints> table_before_;
  std::optional<Failure> failure_;
  StepRecord steps_;
  Step current_step_ = Step::kSlider;
  // What the current event call touched, with each touched value as it was
  // before, so that a text written away and back again is no change. A
  // field written once has changed for sure (a write of its own text is
  // skipped); only one written again may have come back.
  static_assert(kFieldCount <= 64, "a field is a bit of one word");
  std::uint64_t touched_fields_ = 0;
  std::uint64_t rewritten_fields_ = 0;
  std::bitset<kSliderCount> touched_sliders_;
  std::array<FieldText, kFieldCount> texts_before_;
  std::array<std::int32_t, kSliderCount> sliders_before_{};
  // Shared, so that an observer that replaces itself stays alive until it returns.
  std::shared_ptr<const Observer> observer_;
  bool in_event_ = false;
};

}  // namespace tessaloom

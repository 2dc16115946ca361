// The calculator's whole state and its reaction to every player event.
//
// Front-ends turn each player action into one call here and copy the texts
// of the fields that changed into their widgets; they never compute.
// Texts are UTF-8. Controls are named as the window names them, array
// elements as "lbl_Spd(3)". An unknown name or an argument outside what a
// window can produce throws std::invalid_argument or std::out_of_range: that is
// a programming error. A failure of the player's input never throws; it ends
// the event's remaining work and is reported by failure().
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"

namespace tessaloom {

struct Failure {
  std::string control;  // the input the player can mend
  std::string reason;   // a short English sentence
  bool operator==(const Failure&) const = default;
};

class Calculator {
 public:
  // Called at the end of every event call that changed something, with the
  // names of the changed fields and sliders.
  using Observer = std::function<void(std::span<const std::string_view> changed)>;

  // The window's first state: nothing computed yet.
  Calculator();

  const std::string& text(std::string_view control) const;
  const std::string& text(Field field) const { return texts_[Index(field)]; }
  int slider(std::string_view name) const;
  int slider(Slider slider) const { return sliders_[Index(slider)]; }

  // A write to a text box or a combo box's text, by the player or the
  // system. A write into one of the six entry boxes with change handling runs
  // that handling before returning, also when the text is unchanged.
  void write_text(std::string_view control, std::string_view text);
  void write_text(Field field, std::string_view text);

  // The player moved the slider to value (clamped into its range).
  void scroll(std::string_view slider, int value);
  void scroll(Slider slider, int value);

  // The player picked entry position (0-based) of cmb_myWepon<group> (1…8).
  void choose_weapon(int group, int position);
  // The player picked entry index of Combo1's list.
  void choose_speed(int index);
  // The focus is about to leave Combo1.
  void validate_speed();

  int axe_flag() const { return axe_flag_; }
  int stamina_counter() const { return stamina_counter_; }
  // How many recalculations have started since construction.
  std::uint64_t recalc_runs() const { return recalc_runs_; }

  // The failure of the last event call, cleared when the next one starts.
  const std::optional<Failure>& failure() const { return failure_; }

  void set_observer(Observer observer) { observer_ = std::move(observer); }

 private:
  static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
  static std::size_t Index(Slider slider) { return static_cast<std::size_t>(slider); }

  template <typename Body>
  void RunEvent(Body&& body);
  void Notify();

  void Write(Field field, std::string_view text);
  void SetSlider(Slider slider, std::int32_t value);
  void OnEntryChanged(Field field);
  std::int16_t Read16(Field field, Field blame) const;

  void Recalc();
  void LumberjackingStep();
  void TotalStep();
  void DamageRangeStep();
  void BreakpointTable();

  std::array<std::string, kFieldCount> texts_;
  std::array<std::int32_t, kSliderCount> sliders_{};
  std::int32_t axe_flag_ = 0;
  std::int32_t stamina_counter_ = 0;
  std::uint64_t recalc_runs_ = 0;
  std::optional<Failure> failure_;
  std::bitset<kFieldCount> changed_fields_;
  std::bitset<kSliderCount> changed_sliders_;
  std::vector<std::string_view> changed_names_;
  Observer observer_;
  bool in_event_ = false;
};

}  // namespace tessaloom

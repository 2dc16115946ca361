// The comparison window's presenter: every weapon of the catalogue for the
// character in the calculator window, one row each, following every event of
// that window. It decides each cell's text, mark and tooltip, which rows are
// shown and in which order, the stamina used and the text its box shows,
// and what the plot shows; a comparison window makes its controls from
// layout::kCompareControls, draws what its CompareView is told and hands
// back the player's actions.
//
// It is handed what it reads of the calculator window (FormState) at each
// event, and never reaches back into that window's session.
//
// A comparison window, in either toolkit:
// - makes one control per row of layout::kCompareControls, with the words of
//   compare_control_words(row.name) and, for a list, group_filter_entries()
//   or hands_filter_entries(); places them with layout::compare_rects; keeps
//   the table one tab stop;
// - calls Session::open_comparison(view), then hands on: the stamina box's
//   text after each keystroke (type_stamina), its arrows (step_stamina), the
//   box left or Enter (leave_stamina); a header click (sort_by); the filters
//   (filter_name, filter_group, filter_hands, filter_wieldable); the
//   selection (select); Ctrl+C (copy);
// - shows what CompareView is told (rows in the order of show_rows), a
//   cell's tooltip as Comparison::tooltip gives it, and draws
//   session::picture(plot, width, height, dpi / 96, measure).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compare.h"
#include "calc/hands.h"
#include "ui/session/compare_plot.h"
#include "ui/session/compare_words.h"
#include "ui/session/stale.h"

namespace tessaloom::session {

enum class CompareColumn : std::uint8_t {
  kGroup,
  kHands,
  kName,
  kReq,
  kBaseDamage,
  kDamage,
  kPerSecond,  // beside the damage it divides, so that a damage key changes neighbours
  kBaseSpeed,
  kSpeed,
  kSwingTime,    // at the calculator's speed increase
  kSwingPlus10,  // at 10 % more, and so on
  kSwingPlus20,
  kSwingPlus30,
  kSwingAtCap,    // at the top of the calculator's speed-increase list
  kNextStep,      // the least stamina that swings faster
  kNextIncrease,  // the least further speed increase that swings faster
  kSpm1,
  kSpm2,
};
inline constexpr int kCompareColumnCount = 18;

struct CompareColumnInfo {
  std::string_view header;  // the same in both languages, as the form's "Req :" and "SPD :"
  Words tooltip;            // what the column holds, shown over its header
  bool numeric;             // right-aligned
};

// clang-format off
inline constexpr std::array<CompareColumnInfo, kCompareColumnCount> kCompareColumns = {{
    {"Group", {"武器の系統", "The weapon's group"}, false},
    {"Hands", {"片手か両手か", "One- or two-handed"}, false},
    {"Weapon", {"武器の名前", "The weapon's name"}, false},
    {"Req", {"必要STR", "Strength the weapon requires"}, true},
    {"Base DMG", {"武器そのもののダメージ", "The weapon's own damage range"}, true},
    {"DMG", {"計算機のダメージ増加率を加えたダメージ",
             "Damage after the total damage increase of the calculator"}, true},
    {"avg DMG / s", {"ダメージ範囲の平均を振りの秒数で割った値。命中率と防御は含まない見積もり",
                     "The mean of the damage range over the swing time: an estimate that "
                     "ignores hit chance and armour"}, true},
    {"Base SPD", {"武器そのものの速度", "The weapon's own speed"}, true},
    {"SPD", {"計算機の速度増加を加えた武器速度",
             "Weapon speed after the swing speed increase of the calculator"}, true},
    {"Swing s", {"上のスタミナでの1振りの秒数 (計算機の速度増加)",
                 "Seconds per swing at the stamina above, at the calculator's speed increase"},
     true},
    {"+10 %", {"速度増加をあと10%上げたときの秒数", "Seconds per swing with 10 % more speed increase"},
     true},
    {"+20 %", {"速度増加をあと20%上げたときの秒数", "Seconds per swing with 20 % more speed increase"},
     true},
    {"+30 %", {"速度増加をあと30%上げたときの秒数", "Seconds per swing with 30 % more speed increase"},
     true},
    {"75 %", {"速度増加75% (計算機の一覧の上限) での秒数",
              "Seconds per swing at 75 % speed increase, the top of the calculator's list"}, true},
    {"Next STA", {"これより速くなる最小のスタミナと、その秒数",
                  "The least stamina that swings faster, and its seconds"}, true},
    {"Next SSI", {"これより速くなる最小の追加速度増加 (%) と、その秒数",
                  "The least further speed increase, in percent, that swings faster, and its "
                  "seconds"}, true},
    {"Spm1", {"一つ目の特殊技", "The first special move"}, false},
    {"Spm2", {"二つ目の特殊技", "The second special move"}, false},
}};
// clang-format on

struct CompareCell;
// The columns that follow the speed increase and the stamina alone.
inline constexpr std::array<CompareColumn, 8> kSpeedColumns = {
    CompareColumn::kSpeed,       CompareColumn::kSwingTime,   CompareColumn::kSwingPlus10,
    CompareColumn::kSwingPlus20, CompareColumn::kSwingPlus30, CompareColumn::kSwingAtCap,
    CompareColumn::kNextStep,    CompareColumn::kNextIncrease};

struct CompareCell {
  std::string text;
  // Why a dash stands there, or what a mark means; empty for none. A window
  // shows Comparison::tooltip, which adds what is worked out on demand.
  std::string tooltip;
  bool marked = false;  // drawn in the warning colour
  bool operator==(const CompareCell&) const = default;
};

// The order of the rows shown: by a column, or the catalogue's.
struct CompareSort {
  std::optional<CompareColumn> column;  // empty: catalogue order
  bool descending = false;
  bool operator==(const CompareSort&) const = default;
};

// The entries of the two filter lists, in list order: index 0 takes every weapon.
std::vector<std::string> group_filter_entries();  // then the groups 1 to 8
std::vector<std::string> hands_filter_entries();  // then one-handed, two-handed

// The one range of the comparison's stamina, and how a typed text becomes a
// stamina: a number is kept within the range, anything else keeps before.
inline constexpr std::int32_t kLeastStamina = kFirstStamina;
inline constexpr std::int32_t kMostStamina = kLastStamina;
std::int32_t stamina_from_text(std::string_view text, std::int32_t before);

// A value as printf's "%.2f" rounds it, from the exact value.
std::string two_decimals(double value);

// What the comparison reads of the calculator window at each event.
struct FormState {
  const Calculator& calculator;
  std::optional<int> weapon_row;  // the catalogue row last chosen
  const StaleResults& stale;      // the bonuses a failed event left behind
};

class CompareView {
 public:
  virtual ~CompareView() = default;
  // row is the catalogue row, 0 to 51.
  virtual void show_cell(int row, CompareColumn column, const CompareCell& cell) = 0;
  // The event's cells have all been told: one redraw, one width check per
  // column whose texts changed.
  virtual void cells_done() = 0;
  // The rows shown, top to bottom, by catalogue row, and the order they follow
  // (for the header's sort mark).
  virtual void show_rows(std::span<const int> rows, const CompareSort& sort) = 0;
  // The row of the weapon chosen in the calculator, highlighted; -1 for none.
  virtual void show_form_row(int row) = 0;
  // The text of the stamina box, without raising anything.
  virtual void show_stamina(std::string_view text) = 0;
  virtual void show_plot(const Plot& plot) = 0;
  virtual void put_on_clipboard(std::string_view text) = 0;
};

class Comparison {
 public:
  // Tells view every cell, the rows, the stamina and the plot at once.
  Comparison(CompareView& view, const FormState& form);

  // The calculator window's event has ended: every changed cell is told again.
  void refresh(const FormState& form);

  // The stamina box: a text typed (used at once, shown as typed), an arrow
  // step, and the box left or Enter (it then shows the stamina used).
  void type_stamina(std::string_view text);
  void step_stamina(int steps);
  void leave_stamina();
  // The stamina set at once, kept within the range, and shown in the box.
  void set_stamina(int stamina);
  std::int32_t stamina() const { return stamina_; }

  // A click on a column's header: ascending first, then each click turns it.
  void sort_by(CompareColumn column);
  void sort_by(CompareColumn column, bool descending);
  const CompareSort& sort() const { return sort_; }

  // The filters beside the table: a name's plain text (no pattern), an
  // entry of each filter list, and "only what I can wield".
  void filter_name(std::string_view text);
  void filter_group(int entry);
  void filter_hands(int entry);
  void filter_wieldable(bool only);
  // The catalogue rows shown, top to bottom.
  const std::vector<int>& shown_rows() const { return shown_; }

  // The rows the player selected, drawn in the plot beside the form's weapon.
  void select(std::span<const int> rows);
  // Ctrl+C: the rows given, in the order given, as tab-separated text under
  // a header line; with none given, every row shown.
  void copy(std::span<const int> rows);
  std::string rows_text(std::span<const int> rows) const;

  const CompareCell& cell(int row, CompareColumn column) const;
  // What the cell's tooltip shows when the pointer rests on it: the cell's
  // own tooltip, and over the swing time every breakpoint of the row.
  std::string tooltip(int row, CompareColumn column) const;
  const WeaponComparison& weapons() const { return weapons_; }
  const Plot& plot() const { return plot_; }

 private:
  void show_row(int row, const std::optional<Failure>& stale);
  void speed_cells(const ComparedSpeed& w,
                   std::array<CompareCell, kSpeedColumns.size()>& out) const;
  void show_rows();
  void show_plot();
  void use_stamina(std::int32_t stamina);
  void set(int row, CompareColumn column, CompareCell cell);
  // The cell, with the mark of a weapon that cannot be wielded where marked.
  void set(int row, CompareColumn column, const CompareCell& cell, bool marked,
           std::string_view mark);
  bool passes(int row) const;
  // A numeric column's order; empty for a dash, which goes last both ways.
  std::optional<double> sort_value(int row, CompareColumn column) const;

  CompareView& view_;
  WeaponComparison weapons_;
  const Calculator* calculator_ = nullptr;  // of the last refresh, for a stamina change
  const StaleResults* stale_ = nullptr;
  std::int32_t stamina_ = kStartStamina;
  std::array<std::array<CompareCell, kCompareColumnCount>, kWeaponCount> cells_{};
  // What each row was last shown from, so that an unchanged row costs no texts.
  struct Shown {
    ComparedWeapon weapon;
    ComparedSpeed speed;
    std::optional<Failure> stale_bonus;
    bool cannot_wield;
    std::int32_t stamina;
  };
  std::array<std::optional<Shown>, kWeaponCount> shown_before_{};
  std::optional<std::int16_t> strength_;  // the STR on screen, for "only what I can wield"
  // The speed columns' cells by base speed, as worked out in the refresh of generation.
  struct SpeedCells {
    std::uint64_t generation = 0;
    std::array<CompareCell, kSpeedColumns.size()> cells;
  };
  std::array<SpeedCells, WeaponComparison::kMostBaseSpeed + 1> speed_cells_{};
  std::uint64_t generation_ = 0;
  int form_row_ = -1;
  std::vector<int> selected_;
  CompareSort sort_;
  std::string name_filter_;
  int group_filter_ = 0;
  int hands_filter_ = 0;
  bool wieldable_only_ = false;
  std::vector<int> shown_;
  Plot plot_;
};

}  // namespace tessaloom::session

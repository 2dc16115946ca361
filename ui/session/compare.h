// The comparison window's presenter: every weapon of the catalogue for the
// character in the calculator window, one row each, following every event of
// that window. It decides each cell's text, its order when sorted, its mark
// and its tooltip, and what the plot shows; a comparison window draws what
// its CompareView is told and hands back the player's stamina, selection and
// copy key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compare.h"

namespace tessaloom::session {

class Session;

enum class CompareColumn : std::uint8_t {
  kGroup,
  kName,
  kReq,
  kBaseDamage,
  kDamage,
  kBaseSpeed,
  kSpeed,
  kSwingTime,
  kNextStep,
  kPerSecond,
  kSpm1,
  kSpm2,
};
inline constexpr int kCompareColumnCount = 12;

struct CompareColumnInfo {
  std::string_view header;
  std::string_view tooltip;  // what the column holds, shown over its header
  bool numeric;              // sorted by the cells' sort values, and right-aligned
};

// clang-format off
inline constexpr std::array<CompareColumnInfo, kCompareColumnCount> kCompareColumns = {{
    {"Group", "The weapon's group and hands", false},
    {"Weapon", "The weapon's name", false},
    {"Req", "Strength the weapon requires", true},
    {"Base DMG", "The weapon's own damage range", true},
    {"DMG", "Damage after the total damage increase of the calculator", true},
    {"Base SPD", "The weapon's own speed", true},
    {"SPD", "Weapon speed after the swing speed increase of the calculator", true},
    {"Swing s", "Seconds per swing at the stamina above", true},
    {"Next step", "The stamina from which a swing is faster, and its seconds from there", true},
    {"DMG/s", "Average damage per second: the mean of the damage range over the swing time. "
              "An estimate that ignores hit chance and armour.", true},
    {"Spm1", "The first special move", false},
    {"Spm2", "The second special move", false},
}};
// clang-format on

inline constexpr std::int32_t kStartStamina = 100;

struct CompareCell {
  std::string text;
  double sort = 0;      // the order of a numeric column; a text column sorts by text
  std::string tooltip;  // why a dash stands there, or what a mark means; empty for none
  bool marked = false;  // drawn in the warning colour
  bool operator==(const CompareCell&) const = default;
};

struct PlotLine {
  std::string name;
  std::vector<Breakpoint> steps;  // the time from each stamina on, up to the next step
  std::uint32_t rgb;              // 0xRRGGBB
  bool form_weapon;               // drawn thicker
  bool operator==(const PlotLine&) const = default;
};

// Swing time against stamina, 10 to 299 across, 0 to top_tenths up.
struct Plot {
  std::vector<PlotLine> lines;
  std::int32_t stamina = kStartStamina;  // the marker
  std::int32_t top_tenths = 10;
  std::int32_t tick_tenths = 5;             // the time axis' step
  std::vector<std::int32_t> stamina_ticks;  // the stamina axis' labels
  bool operator==(const Plot&) const = default;
};

class CompareView {
 public:
  virtual ~CompareView() = default;
  // row is the catalogue row, 0 to 51; the window keeps its own order.
  virtual void show_cell(int row, CompareColumn column, const CompareCell& cell) = 0;
  // The row of the weapon chosen in the calculator, highlighted; -1 for none.
  virtual void show_form_row(int row) = 0;
  virtual void show_plot(const Plot& plot) = 0;
  virtual void put_on_clipboard(std::string_view text) = 0;
};

class Comparison {
 public:
  // Shows every cell at once.
  Comparison(const Session& form, CompareView& view);

  // The calculator window's event has ended: every changed cell is shown again.
  void refresh();
  // The comparison window's stamina, kept within 10 to 299.
  void set_stamina(int stamina);
  std::int32_t stamina() const { return stamina_; }
  // The rows the player selected, drawn in the plot beside the form's weapon.
  void select(std::span<const int> rows);
  // Ctrl+C: the rows given, in the order given, as tab-separated text under a header line.
  void copy(std::span<const int> rows);
  std::string rows_text(std::span<const int> rows) const;

  const CompareCell& cell(int row, CompareColumn column) const;
  const WeaponComparison& weapons() const { return weapons_; }

 private:
  void show_row(int row);
  void show_plot();
  void set(int row, CompareColumn column, CompareCell cell);

  const Session& form_;
  CompareView& view_;
  WeaponComparison weapons_;
  std::int32_t stamina_ = kStartStamina;
  std::array<std::array<CompareCell, kCompareColumnCount>, kWeaponCount> cells_{};
  // What each row was last shown from, so that an unchanged row costs no texts.
  struct Shown {
    ComparedWeapon weapon;
    std::optional<Failure> form_failure;
    std::optional<std::int16_t> strength;
  };
  std::array<std::optional<Shown>, kWeaponCount> shown_{};
  int form_row_ = -1;
  std::vector<int> selected_;
  Plot plot_;
};

}  // namespace tessaloom::session

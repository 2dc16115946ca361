// The comparison window's controls as plain data, shared by every front-end:
// a bar of filters across the top, the table of weapons below it and the
// plot under the table. The bar's controls keep their width in twips; the
// table and the plot share the rest of the window, three parts to two.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/layout/layout.h"

namespace tessaloom::layout {

enum class CompareKind : std::uint8_t {
  kLabel,     // a caption, the buddy of the control after it
  kSpinBox,   // a number box with arrows
  kTextBox,   // one line of plain text
  kCombo,     // a drop-down list the player cannot type into
  kCheckBox,  // on or off
  kTable,     // the rows of weapons: one tab stop
  kPlot,      // drawn by the window; no tab stop
};

enum class CompareList : std::uint8_t { kNone, kGroups, kHands };

// The words of a row are looked up by name in the session
// (session::compare_control_words), so the table holds none.
struct CompareControl {
  std::string_view name;
  CompareKind kind = CompareKind::kLabel;
  int width = 0;  // twips; 0 for the table and the plot, which stretch
  CompareList list = CompareList::kNone;
  int tab = -1;  // place in the tab order, -1 for none
};

// clang-format off
inline constexpr std::array<CompareControl, 9> kCompareControls = {{
    {"cmp_lblStamina", CompareKind::kLabel, 900},
    {"cmp_stamina", CompareKind::kSpinBox, 900, CompareList::kNone, 0},
    {"cmp_lblName", CompareKind::kLabel, 780},
    {"cmp_name", CompareKind::kTextBox, 1800, CompareList::kNone, 1},
    {"cmp_group", CompareKind::kCombo, 1500, CompareList::kGroups, 2},
    {"cmp_hands", CompareKind::kCombo, 1200, CompareList::kHands, 3},
    {"cmp_wieldable", CompareKind::kCheckBox, 2700, CompareList::kNone, 4},
    {"cmp_table", CompareKind::kTable, 0, CompareList::kNone, 5},
    {"cmp_plot", CompareKind::kPlot},
}};
// clang-format on

inline constexpr int kCompareMargin = 105;     // twips around the window's edges and between rows
inline constexpr int kCompareGap = 90;         // twips between two controls of the bar
inline constexpr int kCompareBarHeight = 330;  // twips
// The least client size at which the bar's controls, the table's header with
// a few rows and the plot's labels do not crowd (at 96 dpi).
inline constexpr int kCompareLeastWidth = 11 * 1000;
inline constexpr int kCompareLeastHeight = 7 * 1000;

// The row of a comparison control by name, or null.
const CompareControl* find_compare_control(std::string_view name);

// Every control's rectangle in a client area of width × height pixels, in
// kCompareControls' order, at twips_per_pixel (15 at 96 dpi, 7.5 at 192).
std::array<Rect, kCompareControls.size()> compare_rects(int width, int height,
                                                        double twips_per_pixel);

}  // namespace tessaloom::layout

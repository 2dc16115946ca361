/*
 * Looks up rows of the constant control table by name and turns their twips into pixel rectangles
 * for a given client size, keeping no state between calls.
 */
#include "ui/layout/compare_layout.h"

#include <algorithm>
#include <cmath>

namespace tessaloom::layout {

const CompareControl* find_compare_control(std::string_view name) {
  for (const CompareControl& control : kCompareControls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

std::array<Rect, kCompareControls.size()> compare_rects(int width, int height,
                                                        double twips_per_pixel) {
  const auto px = [twips_per_pixel](int twips) {
    // Each length is rounded on its own, so equal gaps stay equal in pixels wherever they fall
    // along the bar.
    return static_cast<int>(std::lround(twips / twips_per_pixel));
  };
  std::array<Rect, kCompareControls.size()> rects{};
  const int margin = px(kCompareMargin);
  const int bar = px(kCompareBarHeight);
  int left = margin;
  for (std::size_t k = 0; k < kCompareControls.size(); ++k) {
    const CompareControl& control = kCompareControls[k];
    if (control.width == 0) continue;
    rects[k] = {left, margin, px(control.width), bar};
    // A label sits close to the control it names.
    left +=
        px(control.width) + px(control.kind == CompareKind::kLabel ? kCompareGap / 3 : kCompareGap);
  }
  // The table takes three parts of what is left below the bar, the plot two.
  const int top = margin + bar + margin;
  // The two margins are the one between table and plot and the one under the plot. At height 467
  // and 15 twips a pixel, top is 36 and rest 417, split 250 to 167. Too short a window gives zero
  // heights, never negative ones.
  const int rest = std::max(0, height - top - 2 * margin);
  const int table = rest * 3 / 5;
  const int inner = std::max(0, width - 2 * margin);
  for (std::size_t k = 0; k < kCompareControls.size(); ++k) {
    if (kCompareControls[k].kind == CompareKind::kTable) rects[k] = {margin, top, inner, table};
    if (kCompareControls[k].kind == CompareKind::kPlot) {
      // Subtracting gives the plot the pixel lost to integer division, so both heights add up to
      // rest.
      rects[k] = {margin, top + table + margin, inner, rest - table};
    }
  }
  return rects;
}

}  // namespace tessaloom::layout

/*
 * Finds the font a control's text is drawn in by trying point sizes from the largest down and
 * then, at the floor size, narrower and narrower faces, taking the first whose measured width
 * fits.
 */
#include "ui/layout/fit.h"

#include "calc/speed.h"

namespace tessaloom::layout {
namespace {

bool is_cell(Field field, Field (*column_field)(int)) {
  for (int column = 0; column < kBreakpointColumns; ++column) {
    if (column_field(column) == field) return true;
  }
  return false;
}

}  // namespace

int reserved_twips(const Control& control) {
  if (!control.field) return 0;
  const bool cell = is_cell(*control.field, &spd_field) || is_cell(*control.field, &spd_at_field);
  return cell ? kColumnGapTwips : 0;
}

std::vector<double> point_steps(const Control& control) {
  std::vector<double> steps;
  for (double points = font_spec(control.font).points; points >= kFloorPoints;
       points -= kPointStep) {
    steps.push_back(points);
  }
  // Steps from 11.25 points end at 7.25 and miss the floor, so it is added; steps from 9 land on 7
  // exactly, and it is not added twice.
  if (steps.empty() || steps.back() > kFloorPoints) steps.push_back(kFloorPoints);
  return steps;
}

Fit fit_text(const Control& control, double drawable_width,
             const std::function<double(Fit fit)>& width_at) {
  for (double points : point_steps(control)) {
    if (width_at({points}) <= drawable_width) return {points};
  }
  // Tries 95, 90 and 85 percent; 80 is returned unmeasured, as nothing narrower is left.
  for (int stretch = 100 - kStretchStep; stretch > kNarrowestStretch; stretch -= kStretchStep) {
    if (width_at({kFloorPoints, stretch}) <= drawable_width) return {kFloorPoints, stretch};
  }
  return {kFloorPoints, kNarrowestStretch};
}

}  // namespace tessaloom::layout

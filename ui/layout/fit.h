// Drawing every text whole: the point size (at the floor, the narrowing) a
// text is drawn at so that it fits the control's drawable width. The decision lives here once; each
// front-end only measures with its toolkit and applies the font it is told.
#pragma once

#include <functional>
#include <vector>

#include "ui/layout/layout.h"

namespace tessaloom::layout {

// Below this a Gothic face stops being readable at 96 dpi.
inline constexpr double kFloorPoints = 7.0;
inline constexpr double kPointStep = 0.5;

// Neighbouring breakpoint cells touch; each keeps this much of its width
// free of text, so that two three-digit neighbours still read as columns
// (3 pixels at 96 dpi between their inks).
inline constexpr int kColumnGapTwips = 45;

// Twips of the control's width that its text must leave free.
int reserved_twips(const Control& control);

// The point sizes a text may take in the control, largest first: the
// control's own size, then down by kPointStep to the floor.
std::vector<double> point_steps(const Control& control);

// How a text is drawn: a point size, and a horizontal scale in percent.
struct Fit {
  double points = 0;
  int stretch = 100;
  bool operator==(const Fit&) const = default;
};

// Where the floor size is still too wide, the face may be narrowed this far.
inline constexpr int kNarrowestStretch = 80;
inline constexpr int kStretchStep = 5;

// The largest step at which width_at(fit), the text's width in the toolkit's
// units, is within drawable_width; at the floor, the least narrowing that
// fits; the narrowest floor font when nothing does. A text that fits is
// always drawn in the control's own font.
Fit fit_text(const Control& control, double drawable_width,
             const std::function<double(Fit fit)>& width_at);

}  // namespace tessaloom::layout

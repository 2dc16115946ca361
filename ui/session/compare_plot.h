// The comparison's plot of swing time against stamina, worked out once for
// both windows: what it shows (Plot), and where each stroke and label of it
// lies in a window of a given size (PlotPicture), measured with the
// toolkit's own font through a callback. A window fills the background and
// draws the picture's strokes and labels as they stand.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/breakpoints.h"

namespace tessaloom::session {

inline constexpr std::int32_t kStartStamina = 100;

struct PlotLine {
  std::string name;
  std::vector<Breakpoint> steps;  // the time from each stamina on, up to the next step
  std::uint32_t rgb;              // 0xRRGGBB, distinct among the lines of one plot
  bool form_weapon;               // drawn thicker
  bool operator==(const PlotLine&) const = default;
};

// Swing time against stamina, 10 to 299 across, 0 to top_tenths up. With no
// line, the picture shows a hint instead.
struct Plot {
  std::vector<PlotLine> lines;
  std::int32_t stamina = kStartStamina;  // the marker
  std::int32_t top_tenths = 10;
  std::int32_t tick_tenths = 5;             // the time axis' step
  std::vector<std::int32_t> stamina_ticks;  // the stamina axis' labels
  bool operator==(const Plot&) const = default;
};

// The colour of the n-th selected line (the form's weapon is black): the
// first ones from a fixed set, then further hues, all told apart.
std::uint32_t line_colour(std::size_t n);

// What a stroke or label is drawn with: the window's own text and grid
// colours, its highlight for the marker, or the line's rgb.
enum class Ink : std::uint8_t { kText, kGrid, kMarker, kLine };

struct PlotPoint {
  double x = 0, y = 0;
  bool operator==(const PlotPoint&) const = default;
};

struct PlotBox {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PlotBox&) const = default;
};

// A polyline through points, width in the window's pixels.
struct PlotStroke {
  std::vector<PlotPoint> points;
  Ink ink = Ink::kGrid;
  std::uint32_t rgb = 0;  // with Ink::kLine
  double width = 1;
  bool dashed = false;
  bool operator==(const PlotStroke&) const = default;
};

// A text drawn from the box's left edge, centred in its height; the box is
// as wide as the text measured.
struct PlotLabel {
  std::string text;
  PlotBox box;
  Ink ink = Ink::kText;
  bool operator==(const PlotLabel&) const = default;
};

struct PlotPicture {
  PlotBox frame;  // the plotting area, outlined in Ink::kGrid; empty when it does not fit
  std::vector<PlotStroke> strokes;  // in drawing order
  std::vector<PlotLabel> labels;
  bool operator==(const PlotPicture&) const = default;
};

struct TextSize {
  double width = 0, height = 0;
};
// The size of a text in the window's font, in the window's pixels.
using MeasureText = std::function<TextSize(std::string_view text)>;

// Where everything of plot lies in a window of width × height pixels. scale
// is the window's pixels per pixel at 96 dpi: lines and gaps grow with it.
PlotPicture picture(const Plot& plot, double width, double height, double scale,
                    const MeasureText& measure);

// The least size at which the labels of any plot do not crowd each other.
TextSize least_plot_size(double scale, const MeasureText& measure);

}  // namespace tessaloom::session

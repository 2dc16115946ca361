#include "ui/session/compare_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/catalogue.h"
#include "calc/compare.h"
#include "calc/numeric.h"
#include "ui/session/compare_words.h"

namespace tessaloom::session {
namespace {

// Told apart on a white ground and from the form weapon's black.
constexpr std::array<std::uint32_t, 10> kFirstColours = {0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd,
                                                         0xff7f0e, 0x8c564b, 0xe377c2, 0x17becf,
                                                         0xbcbd22, 0x7f7f7f};

constexpr double kLineWidth = 1.5;
constexpr double kFormLineWidth = 2.5;
constexpr double kMarkerWidth = 1.5;
// The least height a time label takes, in lines of text.
constexpr double kLabelSpacing = 1.2;
// The most time labels the least size must hold.
constexpr int kMostTimeTicks = 11;

std::string axis_name(Words words) {
  return std::string(words.japanese) + " " + std::string(words.english);
}

struct Metrics {
  double line, pad;
};
Metrics metrics(const MeasureText& measure) {
  const TextSize zero = measure("0");
  return {zero.height, zero.width};
}

// The colours after the first ones: a grid of five levels a channel, each
// kept only where it stands apart from every colour before it, from black
// (the form's weapon) and from the white ground.
constexpr std::size_t kMostColours = kWeaponCount + 1;
constexpr int kApart = 60;  // the least sum of the three channels' differences

constexpr int distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
    sum += d < 0 ? -d : d;
  }
  return sum;
}

constexpr auto kColours = [] {
  std::array<std::uint32_t, kMostColours> out{};
  std::size_t count = 0;
  for (const std::uint32_t c : kFirstColours) out[count++] = c;
  constexpr std::array<std::uint32_t, 5> kLevels = {0x00, 0xc0, 0x40, 0x80, 0xff};
  for (const std::uint32_t r : kLevels) {
    for (const std::uint32_t g : kLevels) {
      for (const std::uint32_t b : kLevels) {
        const std::uint32_t c = r << 16 | g << 8 | b;
        bool apart = count < kMostColours && distance(c, 0x000000) >= kApart &&
                     distance(c, 0xffffff) >= 3 * 0x55 + kApart;
        for (std::size_t k = 0; k < count && apart; ++k) apart = distance(c, out[k]) >= kApart;
        if (apart) out[count++] = c;
      }
    }
  }
  return std::pair{out, count};
}();
static_assert(kColours.second == kMostColours, "a colour of its own for every line");

}  // namespace

std::uint32_t line_colour(std::size_t n) {
  return kColours.first[n % kMostColours];
}

PlotPicture picture(const Plot& plot, double width, double height, double scale,
                    const MeasureText& measure) {
  PlotPicture out;
  const Metrics m = metrics(measure);
  const double line = m.line, pad = m.pad;
  const auto label = [&](std::string text, double left, double top, Ink ink = Ink::kText) {
    const double w = measure(text).width;
    out.labels.push_back({std::move(text), {left, top, w, line}, ink});
  };
  const auto stroke = [&](std::vector<PlotPoint> points, Ink ink, double w, bool dashed = false,
                          std::uint32_t rgb = 0) {
    out.strokes.push_back({std::move(points), ink, rgb, w * scale, dashed});
  };

  // The legend across the top, after the time axis' name, in as many rows as it needs.
  const std::string seconds = axis_name(compare_words::kSeconds);
  const double legend_left = pad + measure(seconds).width + 3 * pad;
  struct Entry {
    double left, top, text_width;
  };
  std::vector<Entry> entries;
  double left = legend_left;
  double top = 2;
  for (const PlotLine& l : plot.lines) {
    const double w = measure(l.name).width;
    const double takes = 2.5 * pad + w + 2 * pad;
    if (left > legend_left && left + takes > width - pad) {
      left = legend_left;
      top += line;
    }
    entries.push_back({left, top, w});
    left += takes;
  }
  const double legend_bottom = top + line;

  double label_width = 0;
  for (std::int32_t t = 0; t <= plot.top_tenths; t += plot.tick_tenths) {
    label_width = std::max(label_width, measure(tenths_text(t)).width);
  }
  const PlotBox area{label_width + 2 * pad, legend_bottom + line + pad,
                     width - label_width - 4 * pad, height - legend_bottom - 3 * line - 2 * pad};
  if (area.width <= 0 || area.height <= 0) return out;
  out.frame = area;
  const double right = area.left + area.width;
  const double bottom = area.top + area.height;
  const auto x_of = [&](double stamina) {
    return area.left + (stamina - kFirstStamina) * area.width / (kLastStamina - kFirstStamina);
  };
  const auto y_of = [&](double tenths) { return bottom - tenths * area.height / plot.top_tenths; };

  // Grid and time labels; where the height is short, every label is kept
  // one line and a little apart, and the grid lines between them stay.
  const double tick_height = plot.tick_tenths * area.height / plot.top_tenths;
  const int every = std::max(1, static_cast<int>(std::ceil(line * kLabelSpacing / tick_height)));
  int tick = 0;
  for (std::int32_t t = 0; t <= plot.top_tenths; t += plot.tick_tenths, ++tick) {
    const double y = y_of(t);
    stroke({{area.left, y}, {right, y}}, Ink::kGrid, 1);
    if (tick % every != 0) continue;
    const std::string text = tenths_text(t);
    label(text, pad + label_width - measure(text).width, y - line / 2);
  }
  for (const std::int32_t s : plot.stamina_ticks) {
    const double x = x_of(s);
    stroke({{x, area.top}, {x, bottom}}, Ink::kGrid, 1);
    const std::string text = number_text(s);
    label(text, x - measure(text).width / 2, bottom + 2 * scale);
  }
  const std::string stamina = axis_name(compare_words::kStaminaAxis);
  label(stamina, right - measure(stamina).width, bottom + 2 * scale + line);

  // One step line per weapon: each time holds from its stamina to the next step.
  for (const PlotLine& l : plot.lines) {
    std::vector<PlotPoint> points;
    for (std::size_t k = 0; k < l.steps.size(); ++k) {
      const double y = y_of(l.steps[k].tenths);
      const double to = x_of(k + 1 < l.steps.size() ? l.steps[k + 1].stamina : kLastStamina);
      points.push_back({x_of(l.steps[k].stamina), y});
      points.push_back({to, y});
    }
    stroke(std::move(points), Ink::kLine, l.form_weapon ? kFormLineWidth : kLineWidth, false,
           l.rgb);
  }

  // The stamina marker, its number on whichever side has room.
  const double marker = x_of(plot.stamina);
  stroke({{marker, area.top}, {marker, bottom}}, Ink::kMarker, kMarkerWidth, true);
  const std::string at = number_text(plot.stamina);
  const double at_width = measure(at).width;
  label(at, marker + at_width + pad > right ? marker - at_width - pad / 2 : marker + pad / 2,
        area.top - line);

  label(seconds, pad, 2);
  for (std::size_t k = 0; k < plot.lines.size(); ++k) {
    const PlotLine& l = plot.lines[k];
    const Entry& e = entries[k];
    const double y = e.top + line / 2;
    stroke({{e.left, y}, {e.left + 2 * pad, y}}, Ink::kLine,
           l.form_weapon ? kFormLineWidth : kLineWidth, false, l.rgb);
    label(l.name, e.left + 2.5 * pad, e.top);
  }
  if (plot.lines.empty()) {
    // Nothing chosen, nothing selected: the plot says how to fill it.
    const Words& hint = compare_words::kEmptyPlot;
    const double middle = area.top + area.height / 2;
    for (const auto& [text, y] :
         {std::pair{hint.japanese, middle - line}, std::pair{hint.english, middle}}) {
      const double w = measure(text).width;
      label(std::string(text), area.left + std::max(0.0, (area.width - w) / 2), y);
    }
  }
  return out;
}

TextSize least_plot_size(double scale, const MeasureText& measure) {
  const Metrics m = metrics(measure);
  const double line = m.line, pad = m.pad;
  // The stamina labels 250 and 299 stand closest, 49 staminas apart, and must
  // not touch; the time labels need a line each, up to the most a plot has.
  const double label = measure("000").width + pad;
  const double across = label * (kLastStamina - kFirstStamina) / 49.0;
  const double time_label = measure("000.0").width;
  const double hint = std::max(measure(compare_words::kEmptyPlot.japanese).width,
                               measure(compare_words::kEmptyPlot.english).width);
  const double width = std::max(across, hint) + time_label + 4 * pad;
  const double height = kMostTimeTicks * line * kLabelSpacing + 5 * line + 2 * pad + 4 * scale;
  return {width, height};
}

}  // namespace tessaloom::session

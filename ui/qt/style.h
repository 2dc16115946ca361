// The window's look: the platform's own style, except that boxes, bordered
// labels and sliders take the straight edges the Win32 window gives them,
// and so do the edits of the combo boxes.
#pragma once

#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <array>
#include <map>
#include <vector>

namespace tessaloom::qt {

// A box's sunken edge is two one-pixel rings, a flat border one ring, each
// filled in four rectangles, and a slider a channel, a thumb and its ticks
// drawn the same way. The platform styles stroke anti-aliased rounded paths
// and gradients instead, and every slider step repaints a slider and boxes.
class WindowStyle : public QProxyStyle {
 public:
  // Over the style of that name: the one the player chose (-style,
  // QT_STYLE_OVERRIDE) or the platform's.
  explicit WindowStyle(const QString& base) : QProxyStyle(base) {}
  // Over that style, which it takes.
  explicit WindowStyle(QStyle* base) : QProxyStyle(base) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;

  // A slider's background, channel and ticks, which no step changes, drawn
  // once for each size, range and palette: copying them costs a step less
  // than a dozen fills.
  using GroundKey = std::array<qint64, 8>;
  using Grounds = std::map<GroundKey, QPixmap>;

  // The palette a combo box is drawn with, one for each set of colours.
  // A widget's palette takes a new cache key at every setPalette, even back
  // to colours it had before, and the platform style names the pictures it
  // caches by that key: a box marked and cleared again and again would be
  // drawn afresh each time, and Qt 6.4 keeps the name of every picture it
  // ever cached, long after the picture. Equal colours keep one key here.
  const QPalette& shared_palette(const QPalette& palette) const;

 private:
  mutable Grounds grounds_;
  mutable std::vector<QPalette> palettes_;
};

}  // namespace tessaloom::qt

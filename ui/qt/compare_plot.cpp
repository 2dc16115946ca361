/*
 * Paints the session's plot with QPainter. show_plot keeps a copy and asks for a repaint; each
 * paint then has the session lay the picture out anew for the current size and font, so nothing is
 * cached that a resize could make stale. The size hints use the same text measure as the picture.
 */
#include "ui/qt/compare_plot.h"

#include <QPainter>
#include <QPolygonF>

#include "ui/qt/text.h"

namespace tessaloom::qt {

ComparePlot::ComparePlot(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background before a paint, so paintEvent has to fill the whole widget
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ComparePlot::show_plot(const session::Plot& plot) {
  plot_ = plot;
  update();
}

session::MeasureText ComparePlot::measure() const {
  // The metrics are captured by value, so the function keeps measuring in the font the widget had
  // when it was made.
  return [metrics = QFontMetricsF(font())](std::string_view text) {
    return session::TextSize{metrics.horizontalAdvance(to_qstring(text)), metrics.height()};
  };
}

session::PlotPicture ComparePlot::picture() const {
  // Qt's pixels are already scaled to the screen: the picture's scale is 1.
  return session::picture(plot_, width(), height(), 1.0, measure());
}

QSize ComparePlot::minimumSizeHint() const {
  const session::TextSize least = session::least_plot_size(1.0, measure());
  return {static_cast<int>(least.width), static_cast<int>(least.height)};
}

QSize ComparePlot::sizeHint() const {
  // Multiplied before it is divided, for one and a half times the least size; 3 / 2 by itself
  // would be 1.
  return minimumSizeHint() * 3 / 2;
}

void ComparePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setRenderHint(QPainter::Antialiasing);
  const auto colour = [this](session::Ink ink, std::uint32_t rgb) {
    switch (ink) {
      case session::Ink::kText:
        return palette().color(QPalette::Text);
      case session::Ink::kGrid:
        return palette().color(QPalette::Mid);
      case session::Ink::kMarker:
        return palette().color(QPalette::Highlight);
      case session::Ink::kLine:
        break;
    }
    // Only lines carry their own colour, red in the high byte: 0x336699 gives 51, 102, 153. The
    // other inks follow the palette.
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
  };
  const session::PlotPicture drawn = picture();
  for (const session::PlotStroke& stroke : drawn.strokes) {
    painter.setPen(QPen(colour(stroke.ink, stroke.rgb), stroke.width,
                        stroke.dashed ? Qt::DashLine : Qt::SolidLine));
    QPolygonF points;
    for (const session::PlotPoint& p : stroke.points) points << QPointF(p.x, p.y);
    painter.drawPolyline(points);
  }
  for (const session::PlotLabel& label : drawn.labels) {
    painter.setPen(colour(label.ink, 0));
    const session::PlotBox& b = label.box;
    painter.drawText(QRectF(b.left, b.top, b.width + 2, b.height), Qt::AlignLeft | Qt::AlignVCenter,
                     to_qstring(label.text));
  }
  const session::PlotBox& f = drawn.frame;
  painter.setPen(colour(session::Ink::kGrid, 0));
  painter.setBrush(Qt::NoBrush);
  // Drawn last, so the frame lies over the strokes that touch it; a frame without width is left
  // out.
  if (f.width > 0) painter.drawRect(QRectF(f.left, f.top, f.width, f.height));
}

}  // namespace tessaloom::qt

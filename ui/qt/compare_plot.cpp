#include "ui/qt/compare_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "calc/numeric.h"
#include "ui/qt/controls.h"
#include "ui/qt/text.h"

namespace tessaloom::qt {
namespace {

QColor colour_of(std::uint32_t rgb) {
  return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

}  // namespace

ComparePlot::ComparePlot(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName("plot");
}

void ComparePlot::show_plot(const session::Plot& plot) {
  plot_ = plot;
  update();
}

QSize ComparePlot::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance('0') * 60, metrics.height() * 9};
}

QSize ComparePlot::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance('0') * 100, metrics.height() * 14};
}

void ComparePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  const int pad = metrics.horizontalAdvance('0');

  // Room for the widest time label on the left, the legend on top, the
  // stamina labels and the axis' name below.
  int label_width = 0;
  for (std::int32_t t = 0; t <= plot_.top_tenths; t += plot_.tick_tenths) {
    label_width = std::max(label_width, metrics.horizontalAdvance(to_qstring(tenths_text(t))));
  }
  const QRect area(label_width + 2 * pad, line * 2 + pad, width() - label_width - 4 * pad,
                   height() - line * 4 - 2 * pad);
  if (area.width() <= 0 || area.height() <= 0) return;
  const auto x_of = [&](double stamina) {
    return area.left() + (stamina - kFirstStamina) * area.width() / (kLastStamina - kFirstStamina);
  };
  const auto y_of = [&](double tenths) {
    return area.bottom() - tenths * area.height() / plot_.top_tenths;
  };

  const QColor text = palette().color(QPalette::Text);
  const QColor grid = palette().color(QPalette::Mid);
  painter.setPen(QPen(grid, 1));
  for (std::int32_t t = 0; t <= plot_.top_tenths; t += plot_.tick_tenths) {
    const double y = y_of(t);
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(text);
    const QString label = to_qstring(tenths_text(t));
    painter.drawText(QRectF(pad, y - line / 2.0, label_width, line),
                     Qt::AlignRight | Qt::AlignVCenter, label);
    painter.setPen(QPen(grid, 1));
  }
  for (const std::int32_t s : plot_.stamina_ticks) {
    const double x = x_of(s);
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    painter.setPen(text);
    const QString label = QString::number(s);
    const int w = metrics.horizontalAdvance(label);
    painter.drawText(QRectF(x - w / 2.0 - 1, area.bottom() + 2, w + 2, line), Qt::AlignCenter,
                     label);
    painter.setPen(QPen(grid, 1));
  }
  painter.setPen(text);
  painter.drawText(QRectF(area.left(), area.bottom() + 2 + line, area.width(), line),
                   Qt::AlignRight | Qt::AlignVCenter, "stamina");

  // One step line per weapon: each time holds from its stamina to the next step.
  for (const session::PlotLine& l : plot_.lines) {
    QPainterPath path;
    for (std::size_t k = 0; k < l.steps.size(); ++k) {
      const double y = y_of(l.steps[k].tenths);
      const double from = x_of(l.steps[k].stamina);
      const double to = k + 1 < l.steps.size() ? x_of(l.steps[k + 1].stamina) : x_of(kLastStamina);
      if (k == 0) {
        path.moveTo(from, y);
      } else {
        path.lineTo(from, y);
      }
      path.lineTo(to, y);
    }
    painter.setPen(QPen(colour_of(l.rgb), l.form_weapon ? 2.5 : 1.5));
    painter.drawPath(path);
  }

  // The stamina marker, and its number beside it.
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5, Qt::DashLine));
  const double marker = x_of(plot_.stamina);
  painter.drawLine(QPointF(marker, area.top()), QPointF(marker, area.bottom()));
  const QString at = QString("stamina %1").arg(plot_.stamina);
  const int at_width = metrics.horizontalAdvance(at);
  const double at_left =
      marker + at_width + pad > area.right() ? marker - at_width - pad : marker + pad / 2.0;
  painter.setPen(text);
  painter.drawText(QRectF(at_left, area.top(), at_width + 2, line),
                   Qt::AlignLeft | Qt::AlignVCenter, at);

  // The time axis' name, then the legend across the top, a swatch before each name.
  const QString seconds = "seconds";
  painter.drawText(QRectF(pad, 2, metrics.horizontalAdvance(seconds) + 2, line),
                   Qt::AlignLeft | Qt::AlignVCenter, seconds);
  double left = std::max<double>(area.left(), pad + metrics.horizontalAdvance(seconds) + 3 * pad);
  for (const session::PlotLine& l : plot_.lines) {
    const QString name = to_qstring(l.name);
    painter.setPen(QPen(colour_of(l.rgb), l.form_weapon ? 2.5 : 1.5));
    painter.drawLine(QPointF(left, line / 2.0 + 2), QPointF(left + 2 * pad, line / 2.0 + 2));
    painter.setPen(text);
    const int w = metrics.horizontalAdvance(name);
    painter.drawText(QRectF(left + 2.5 * pad, 2, w + 2, line), Qt::AlignLeft | Qt::AlignVCenter,
                     name);
    left += 2.5 * pad + w + 2 * pad;
  }
  painter.setPen(grid);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
}

}  // namespace tessaloom::qt

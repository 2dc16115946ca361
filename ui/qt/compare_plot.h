// Swing time against stamina for the weapons the comparison picks: the
// session's picture of the plot, drawn with QPainter.
#pragma once

#include <QWidget>

#include "ui/session/compare_plot.h"

namespace tessaloom::qt {

class ComparePlot final : public QWidget {
 public:
  explicit ComparePlot(QWidget* parent);
  void show_plot(const session::Plot& plot);
  const session::Plot& plot() const { return plot_; }
  // The picture at the widget's size, in its font.
  session::PlotPicture picture() const;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  session::MeasureText measure() const;
  session::Plot plot_;
};

}  // namespace tessaloom::qt

// Swing time against stamina for the weapons the comparison picks, drawn
// with QPainter: one step line each, the breakpoints as its steps, and the
// comparison's stamina as a vertical marker.
#pragma once

#include <QWidget>

#include "ui/session/compare.h"

namespace tessaloom::qt {

class ComparePlot final : public QWidget {
 public:
  explicit ComparePlot(QWidget* parent);
  void show_plot(const session::Plot& plot);
  const session::Plot& plot() const { return plot_; }
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  session::Plot plot_;
};

}  // namespace tessaloom::qt

// The calculator's one window: built from the layout table, mirroring the
// core. Each handled widget event becomes one call on the Calculator; the
// core's observer copies every changed text and slider value back into the
// widgets with their signals blocked, so nothing the program writes comes
// back in as a player's event.
#pragma once

#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

#include "calc/calculator.h"
#include "ui/layout/layout.h"

namespace tessaloom::assist {
class AssistLink;
}

namespace tessaloom::qt {

class MainWindow : public QWidget {
 public:
  // Runs the assistant lookup once the controls exist, before the first show.
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  const Calculator& calculator() const { return calculator_; }
  // The widget of a control, by its layout name; null for unknown names.
  QWidget* control(std::string_view name) const;
  // The control marked as the cause of the last failure, or null.
  QWidget* marked() const { return marked_; }

 private:
  struct Bound {
    layout::Kind kind;
    QWidget* widget;
  };

  void Build();
  void Bind(const layout::Control& control, QWidget* widget);
  void BindTabOrder();

  // Runs one player event on the core and shows how it ended.
  template <typename Call>
  void Run(Call&& call);
  void Mirror(const Changes& changed);
  void Mark(QWidget* widget, const QString& reason);
  void Unmark();

  void DataGet();
  void OnFocusChanged(QWidget* old, QWidget* now);

  Calculator calculator_;
  std::unique_ptr<assist::AssistLink> link_;
  std::unordered_map<std::string_view, Bound> widgets_;
  QWidget* speed_box_ = nullptr;

  QPointer<QWidget> marked_;
  QPalette marked_palette_;
  QString marked_tooltip_;
  bool marked_fill_ = false;
};

}  // namespace tessaloom::qt

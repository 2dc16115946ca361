// The calculator's one window, built from the layout table. It turns each
// player action on a widget into one call on the shared session and draws
// what the session tells it; it decides nothing itself.
#pragma once

#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/layout/layout.h"
#include "ui/qt/compare_window.h"
#include "ui/session/session.h"
#include "ui/session/view.h"

namespace tessaloom::assist {
class Transport;
}

namespace tessaloom::qt {

class MainWindow : public QWidget, private session::View {
 public:
  // Looks the assistant up through the platform's own transport.
  explicit MainWindow(QWidget* parent = nullptr);
  // Through transport instead; null for a window whose assistant is never found.
  MainWindow(std::unique_ptr<assist::Transport> transport, QWidget* parent);
  ~MainWindow() override;

  const session::Session& session() const { return session_; }
  const Calculator& calculator() const { return session_.calculator(); }
  // The help window, once it has been opened.
  QWidget* help_window() const { return help_; }
  // The comparison window while it is open, else null.
  CompareWindow* comparison_window() const { return compare_; }
  // The window's menu, as the right mouse button opens it.
  void fill_menu(QMenu& menu);
  // The widget of a control, by its layout name; null for unknown names.
  QWidget* control(std::string_view name) const;
  // The widget marked as the cause of the last failure, or null.
  QWidget* marked() const;
  // What a marked widget's background is painted in.
  static constexpr QRgb kFailureTint = qRgb(255, 200, 200);
  // The note beside "data get": shown at once and until the next event, in
  // a tip window of its own below the calculator.
  const QLabel* note_label() const { return note_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void build();
  void bind(const layout::Control& control, QWidget* widget);
  void bind_tab_order();
  QWidget* widget_of(const layout::Control& control) const;
  const layout::Control* control_of(const QWidget* widget) const;
  void on_focus_changed(QWidget* old, QWidget* now);
  void place_note();

  // session::View
  void show_text(const layout::Control& control, std::string_view text) override;
  void show_slider(const layout::Control& control, int value) override;
  void show_mark(const layout::Control& control, std::string_view reason) override;
  void show_stale(const layout::Control& control, std::string_view tooltip) override;
  void show_note(const layout::Control* beside, std::string_view note) override;
  void show_message(std::string_view caption, std::string_view text) override;
  void show_busy(const layout::Control& control, bool busy) override;
  void focus_and_select(const layout::Control& control) override;
  void show_hint(const layout::Control& control, std::string_view hint) override;
  void put_on_clipboard(std::string_view text) override;
  void show_on_top(bool on_top) override;
  void show_help(std::string_view caption, std::string_view text) override;
  void show_comparison() override;

  std::vector<QWidget*> widgets_;  // by row of layout::kControls; null for hidden rows
  std::unordered_map<const QWidget*, const layout::Control*> rows_;
  session::Session session_;

  // What the session has a widget show besides its text: each drawn from
  // the widget's own palette and hint, so that a mark and a stale result
  // on one widget never undo each other.
  struct Shown {
    QPalette palette;
    bool fill = false;
    QString hint, mark, stale;
  };
  Shown& shown(QWidget* widget);
  void redraw(QWidget* widget, const Shown& shown);
  std::unordered_map<const QWidget*, Shown> shown_;
  QLabel* note_ = nullptr;
  QWidget* note_beside_ = nullptr;  // the control the note is shown for; null while none
  QPointer<QWidget> busy_;
  QPointer<QWidget> help_;
  QPointer<CompareWindow> compare_;
};

}  // namespace tessaloom::qt

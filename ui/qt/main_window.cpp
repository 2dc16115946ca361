#include "ui/qt/main_window.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "assist/platform_transport.h"
#include "ui/qt/compare_window.h"
#include "ui/qt/controls.h"
#include "ui/qt/entry_validator.h"
#include "ui/qt/fit.h"
#include "ui/qt/fonts.h"
#include "ui/qt/style.h"
#include "ui/qt/text.h"
#include "ui/qt/windows_keys.h"

namespace tessaloom::qt {
namespace {

using layout::Kind;

// Text boxes and combo boxes show the tint in their editing area, labels
// and buttons behind their text.
QPalette::ColorRole tint_role(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)) {
    return QPalette::Base;
  }
  if (qobject_cast<const QPushButton*>(widget)) return QPalette::Button;
  return QPalette::Window;
}

// As wide as the Win32 window lets its tips grow before they wrap.
constexpr int kNoteMaxWidth = 320;

// A message box centred on the window it belongs to, with or without a
// window manager. Qt places a dialog before the box has worked out its size
// (it does that as it is shown), and without a window manager it guesses the
// frame: the box came out off centre. Placed once its size is known, with
// the calculator's own frame for the box's, and kept on the screen.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (over == nullptr) return;
    const QRect outer = over->frameGeometry();
    const QSize frame = size() + (outer.size() - over->geometry().size());
    QPoint top_left(outer.x() + (outer.width() - frame.width()) / 2,
                    outer.y() + (outer.height() - frame.height()) / 2);
    if (const QScreen* where = over->screen()) {
      const QRect room = where->availableGeometry();
      top_left.setX(std::clamp(top_left.x(), room.left(),
                               std::max(room.left(), room.right() + 1 - frame.width())));
      top_left.setY(std::clamp(top_left.y(), room.top(),
                               std::max(room.top(), room.bottom() + 1 - frame.height())));
    }
    move(top_left);
  }
};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(assist::make_platform_transport(), parent) {}

MainWindow::MainWindow(std::unique_ptr<assist::Transport> transport, QWidget* parent)
    : QWidget(parent), widgets_(layout::kControls.size()), session_(*this, std::move(transport)) {
  // The platform's look with the Win32 window's edges, for this window and
  // its dialogs; set before the first widget so that nothing is polished twice.
  if (!dynamic_cast<WindowStyle*>(QApplication::style())) {
    QApplication::setStyle(new WindowStyle(QApplication::style()->name()));
  }
  setWindowTitle(to_qstring(layout::kCaption));
  setObjectName(to_qstring(layout::kWindowName));
  setFont(font_for(layout::FontMark::kWindow));
  // Sizable, but the controls keep their places: there is no layout manager.
  resize(to_pixels(layout::kClientWidth), to_pixels(layout::kClientHeight));
  build();
  bind_tab_order();
  connect(qApp, &QApplication::focusChanged, this, &MainWindow::on_focus_changed);
  // Ctrl+C, F1 and F2 are the window's wherever the focus is in it.
  qApp->installEventFilter(this);
  // The window's Load: the controls exist, the window is not shown yet.
  session_.load();
}

MainWindow::~MainWindow() {
  // The comparison follows the session, which goes before the child windows do.
  delete compare_;
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
}

QWidget* MainWindow::control(std::string_view name) const {
  const layout::Control* row = layout::find_control(name);
  return row == nullptr ? nullptr : widget_of(*row);
}

QWidget* MainWindow::marked() const {
  return session_.marked() ? widget_of(*session_.marked()) : nullptr;
}

QWidget* MainWindow::widget_of(const layout::Control& control) const {
  return widgets_[layout::row_index(control)];
}

const layout::Control* MainWindow::control_of(const QWidget* widget) const {
  const auto it = rows_.find(widget);
  return it == rows_.end() ? nullptr : it->second;
}

void MainWindow::build() {
  // Made in the layout's drawing order, frames first, each widget over those
  // made before it: neighbours in the table overlap by a pixel or two, and a
  // widget under a neighbour's corner would have its text drawn span by span.
  // Raising each into that order afterwards moved every widget once more.
  for (const layout::Control* row : layout::drawing_order()) {
    const layout::Control& c = *row;
    QWidget* parent = c.frame.empty() ? this : control(c.frame);
    QWidget* widget = make_widget(c, parent);
    if (widget == nullptr) continue;
    widgets_[layout::row_index(c)] = widget;
    rows_.emplace(widget, &c);
    bind(c, widget);
  }
}

void MainWindow::bind(const layout::Control& c, QWidget* widget) {
  switch (c.kind) {
    case Kind::kTextBox:
      // textEdited, not textChanged: only the player's edits are events.
      connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this,
              [this, &c](const QString& text) { session_.type(c, to_utf8(text)); });
      break;
    case Kind::kSlider: {
      auto* slider = static_cast<QSlider*>(widget);
      connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider, &c](int action) {
        if (action == QAbstractSlider::SliderNoAction) return;
        // value() still holds the old value while the action is announced.
        session_.slide(c, slider->sliderPosition());
      });
      break;
    }
    case Kind::kCombo: {
      auto* combo = static_cast<QComboBox*>(widget);
      connect(combo->lineEdit(), &QLineEdit::textEdited, this,
              [this, &c](const QString& text) { session_.type(c, to_utf8(text)); });
      new ComboKeys(combo, [this, &c](int index) { session_.pick(c, index); });
      // A wheel turned over a box the player is not in must not pick for him.
      combo->setFocusPolicy(Qt::StrongFocus);
      break;
    }
    case Kind::kButton: {
      auto* button = static_cast<QPushButton*>(widget);
      // Return presses the focused button, as Space does.
      button->setAutoDefault(true);
      connect(button, &QPushButton::clicked, this, [this, &c] { session_.press(c); });
      break;
    }
    case Kind::kFrame:
    case Kind::kLabel:
    case Kind::kList:
      widget->setFocusPolicy(Qt::NoFocus);
      break;
  }
}

void MainWindow::bind_tab_order() {
  QWidget* previous = nullptr;
  for (std::string_view name : layout::kTabOrder) {
    QWidget* next = control(name);
    if (previous != nullptr) setTabOrder(previous, next);
    previous = next;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Every event of the application passes here, a few thousand before the
  // first frame: only wheels, keys and clicks are looked at further.
  switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      break;
    default:
      return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(widget)) {
    return !widget->hasFocus();
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only keys with Ctrl can be Copy: the other keys of a step skip the
    // standard key lookup.
    if (key->key() == Qt::Key_F1) {
      session_.choose(session::Command::kHelp);
      return true;
    }
    if (key->key() == Qt::Key_F2) {
      session_.choose(session::Command::kCompare);
      return true;
    }
    if (key->matches(QKeySequence::Paste)) {
      if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        const layout::Control* row = control_of(box);
        if (row == nullptr) row = control_of(box->parentWidget());  // a combo box's edit
        if (row != nullptr) return paste_first_line(box, row->max_length);
      }
    }
    if ((key->modifiers() & Qt::ControlModifier) && key->matches(QKeySequence::Copy)) {
      // A box with selected text copies that itself; anywhere else the results go.
      const auto* box = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
      if (box == nullptr) {
        if (const auto* combo = qobject_cast<const QComboBox*>(QApplication::focusWidget())) {
          box = combo->lineEdit();
        }
      }
      return session_.copy_shortcut(box != nullptr && box->hasSelectedText());
    }
  }
  // While a press runs, the clicks and keys that reach the button are not
  // new presses: they are dropped when the press ends.
  if (widget == busy_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  fill_menu(menu);
  menu.exec(event->globalPos());
}

void MainWindow::fill_menu(QMenu& menu) {
  for (const session::MenuEntry& entry : session::kMenu) {
    QAction* action = menu.addAction(to_qstring(entry.label));
    if (!entry.shortcut.empty()) action->setShortcut(QKeySequence(to_qstring(entry.shortcut)));
    action->setCheckable(entry.checkable);
    if (entry.command == session::Command::kKeepOnTop) action->setChecked(session_.on_top());
    const session::Command command = entry.command;
    connect(action, &QAction::triggered, this, [this, command] { session_.choose(command); });
  }
}

void MainWindow::on_focus_changed(QWidget* old, QWidget* now) {
  // The combo's own popup takes the focus into another window: that is not
  // leaving the box.
  if (old == nullptr || now == nullptr || now->window() != this) return;
  if (const layout::Control* left = control_of(old)) session_.leave(*left);
}

void MainWindow::show_text(const layout::Control& c, std::string_view text) {
  QWidget* widget = widget_of(c);
  if (widget == nullptr) return;
  const QString shown = to_qstring(text);
  const QSignalBlocker quiet(widget);
  switch (c.kind) {
    case Kind::kLabel:
      qt::show_text(static_cast<QLabel*>(widget), c, shown);
      break;
    case Kind::kTextBox:
      qt::show_text(static_cast<QLineEdit*>(widget), c, shown);
      break;
    case Kind::kCombo: {
      auto* combo = static_cast<QComboBox*>(widget);
      if (combo->currentText() != shown) {
        // Choosing none clears the edit: the text is set after it.
        const int entry = session::chosen_entry(c, text);
        if (combo->currentIndex() != entry) combo->setCurrentIndex(entry);
      }
      qt::show_text(combo, c, shown);
      break;
    }
    case Kind::kSlider:
    case Kind::kFrame:
    case Kind::kButton:
    case Kind::kList:
      break;
  }
}

void MainWindow::show_slider(const layout::Control& c, int value) {
  auto* slider = static_cast<QSlider*>(widget_of(c));
  // Mostly the slider the player moved, already there.
  if (slider->value() == value) return;
  const QSignalBlocker quiet(slider);
  slider->setValue(value);
}

MainWindow::Shown& MainWindow::shown(QWidget* widget) {
  const auto [it, added] = shown_.try_emplace(widget);
  if (added) {
    it->second.palette = widget->palette();
    it->second.fill = widget->autoFillBackground();
    it->second.hint = widget->toolTip();
  }
  return it->second;
}

void MainWindow::redraw(QWidget* widget, const Shown& s) {
  QPalette palette = s.palette;
  if (!s.mark.isEmpty()) palette.setColor(tint_role(widget), QColor(kFailureTint));
  if (!s.stale.isEmpty()) {
    // The platform's colour for text that does not count now.
    const QPalette::ColorRole ink = widget->foregroundRole();
    const QColor grey = QApplication::palette(widget).color(QPalette::Disabled, ink);
    palette.setColor(QPalette::Active, ink, grey);
    palette.setColor(QPalette::Inactive, ink, grey);
  }
  widget->setPalette(palette);
  widget->setAutoFillBackground(s.fill ||
                                (!s.mark.isEmpty() && tint_role(widget) == QPalette::Window));
  widget->setToolTip(!s.mark.isEmpty() ? s.mark : !s.stale.isEmpty() ? s.stale : s.hint);
}

void MainWindow::show_mark(const layout::Control& c, std::string_view reason) {
  QWidget* widget = widget_of(c);
  if (widget == nullptr) return;
  Shown& s = shown(widget);
  s.mark = to_qstring(reason);
  redraw(widget, s);
}

void MainWindow::show_stale(const layout::Control& c, std::string_view tooltip) {
  QWidget* widget = widget_of(c);
  if (widget == nullptr) return;
  Shown& s = shown(widget);
  s.stale = to_qstring(tooltip);
  redraw(widget, s);
}

void MainWindow::show_note(const layout::Control* beside, std::string_view note) {
  QWidget* widget = beside ? widget_of(*beside) : nullptr;
  note_beside_ = note.empty() ? nullptr : widget;
  if (note_beside_ == nullptr) {
    if (note_ != nullptr) note_->hide();
    return;
  }
  if (note_ == nullptr) {
    // The platform's balloon, as the Win32 window shows it: a tip window of
    // its own that hangs below the calculator, so that it covers no result,
    // and stays until the next event (a tooltip goes as the pointer moves).
    note_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    note_->setObjectName("note");
    note_->setWindowTitle(QStringLiteral("note"));
    note_->setAttribute(Qt::WA_ShowWithoutActivating);
    note_->setWordWrap(true);
    note_->setFrameStyle(QFrame::Box | QFrame::Plain);
    note_->setLineWidth(1);
    note_->setMargin(3);
    note_->setAutoFillBackground(true);
    note_->setFocusPolicy(Qt::NoFocus);
    QPalette palette = note_->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    note_->setPalette(palette);
    note_->setFont(font_for(layout::FontMark::kWindow));
  }
  note_->setText(to_qstring(note));
  place_note();
}

void MainWindow::place_note() {
  if (note_ == nullptr || note_beside_ == nullptr || !isVisible() || isMinimized()) {
    if (note_ != nullptr) note_->hide();
    return;
  }
  // As wide as the Win32 window's tips, as high as the wrapped text needs:
  // the whole note is drawn. It hangs from the window's lower edge under the
  // button, or from its upper edge when the screen has no room below, and
  // never leaves the screen.
  const int frame = 2 * (note_->margin() + note_->frameWidth());
  const int natural = note_->fontMetrics().horizontalAdvance(note_->text()) + frame;
  const int width = std::min(natural, kNoteMaxWidth);
  const int height = note_->heightForWidth(width);
  const QRect outer = frameGeometry();
  const QRect button(note_beside_->mapToGlobal(QPoint(0, 0)), note_beside_->size());
  const QScreen* where = screen();
  const QRect room =
      where != nullptr ? where->availableGeometry() : outer.adjusted(0, 0, 0, height);
  int top = outer.bottom() + 1;
  if (top + height > room.bottom() + 1) top = std::max(room.top(), outer.top() - 1 - height);
  const int left = std::clamp(button.center().x() - width / 2, room.left(),
                              std::max(room.left(), room.right() + 1 - width));
  note_->setGeometry(left, top, width, height);
  note_->show();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  place_note();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  place_note();
}

void MainWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (note_ != nullptr) note_->hide();
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) place_note();
}

void MainWindow::show_message(std::string_view caption, std::string_view text) {
  CentredMessageBox box(QMessageBox::NoIcon, to_qstring(caption), to_qstring(text), QMessageBox::Ok,
                        this);
  box.exec();
}

void MainWindow::show_busy(const layout::Control& c, bool busy) {
  QWidget* widget = widget_of(c);
  if (busy) {
    busy_ = widget;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setDown(true);
    return;
  }
  // Clicks and keys that arrived meanwhile are delivered now, to a button
  // that still drops them.
  QApplication::processEvents();
  if (auto* button = qobject_cast<QPushButton*>(widget)) button->setDown(false);
  QApplication::restoreOverrideCursor();
  busy_ = nullptr;
}

void MainWindow::focus_and_select(const layout::Control& c) {
  QWidget* widget = widget_of(c);
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* box = qobject_cast<QLineEdit*>(widget)) box->selectAll();
}

void MainWindow::show_hint(const layout::Control& c, std::string_view hint) {
  QWidget* widget = widget_of(c);
  if (widget == nullptr) return;
  Shown& s = shown(widget);
  s.hint = to_qstring(hint);
  redraw(widget, s);
}

void MainWindow::put_on_clipboard(std::string_view text) {
  QGuiApplication::clipboard()->setText(to_qstring(text));
}

void MainWindow::show_on_top(bool on_top) {
  // Changing a window's flags hides it; it comes back where it was.
  const QRect where = geometry();
  setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
  setGeometry(where);
  show();
}

void MainWindow::show_help(std::string_view caption, std::string_view text) {
  if (help_ == nullptr) {
    auto* dialog = new QDialog(this);
    dialog->setObjectName("help");
    auto* page = new QPlainTextEdit(dialog);
    page->setReadOnly(true);
    // IPAGothic's own hinting, which the window's fonts ask for, draws "_"
    // with no ink at 7 to 12 pt; the help page, made only when asked
    // for, can afford FreeType's light hinting, which draws every character.
    QFont font = font_for(layout::FontMark::G9);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    page->setFont(font);
    page->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(page);
    dialog->resize(720, 560);
    help_ = dialog;
  }
  help_->setWindowTitle(to_qstring(caption));
  help_->findChild<QPlainTextEdit*>()->setPlainText(to_qstring(text));
  help_->show();
  help_->raise();
}

void MainWindow::show_comparison() {
  // Made when first asked for, so that the calculator alone costs nothing more.
  if (compare_ == nullptr) compare_ = new CompareWindow(session_, this);
  compare_->show();
  compare_->raise();
  compare_->activateWindow();
}

}  // namespace tessaloom::qt

// The behaviour suite's hands on the Qt window: QTest events on the real
// widgets, offscreen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <unordered_map>

#include "tests/behaviour/driver.h"
#include "ui/layout/compare_layout.h"
#include "ui/layout/layout.h"
#include "ui/qt/compare_plot.h"
#include "ui/qt/main_window.h"

namespace tessaloom::test {
namespace {

// The view need not end in a null byte, so its length goes along with the pointer. The bytes are
// read as UTF-8, which turns the two bytes of "é" into one QChar.
QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Drives one real MainWindow through layout names. Actions turn a name into a widget with widget()
// and send events to it; readings look at the widgets afresh, apart from messages_, which
// closing_boxes() fills while an action runs. Clicks and keys that may open a modal box have to
// run inside closing_boxes(), since such a box holds up the call until it is closed.
class QtDriver final : public Driver {
 public:
  explicit QtDriver(std::unique_ptr<assist::Transport> transport)
      : window_(std::move(transport), nullptr) {
    // Builds the way back from widget to name that name_of() climbs through. A layout entry
    // without a widget in this window is passed over.
    for (const layout::Control& c : layout::kControls) {
      if (QWidget* w = window_.control(c.name)) names_.emplace(w, std::string(c.name));
    }
    window_.show();
    // Qt reports no focus widget while none of its windows is active, so focused() and
    // key_target() depend on this activation. The wait lets the event loop deliver it before the
    // first action.
    QApplication::setActiveWindow(&window_);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  void type(std::string_view box, std::string_view characters) override {
    QWidget* w = widget(box);
    w->setFocus();
    // Selecting everything makes the first typed character replace the old text. With no
    // characters to type, the old text stays, selected.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    send_text(w, characters);
  }

  void type_here(std::string_view characters) override { send_text(key_target(), characters); }

  static void send_text(QWidget* target, std::string_view characters) {
    for (const QChar c : q(characters)) {
      // ASCII goes as a real key press, so 'a' (0x61) passes through the widget's key handling.
      // 'é' (0xE9) has no such key here and takes the other branch.
      if (c.unicode() < 0x80) {
        QTest::keyClick(target, c.toLatin1());
      } else {
        // What an input method hands over once the player commits a character.
        QInputMethodEvent committed;
        committed.setCommitString(QString(c));
        // sendEvent() delivers before it returns, so the event can live on the stack.
        QApplication::sendEvent(target, &committed);
      }
    }
  }

  void key(std::string_view control, Key key) override {
    widget(control)->setFocus();
    // The parameter hides the method's name, hence this->. The target is looked up again from the
    // focus just set, unless a popup is open, which then gets the key instead.
    this->key(key);
  }

  void key(Key key) override {
    QWidget* target = key_target();
    // qt_key() gives only the bare key, C or V or Backtab, so the modifier that completes the
    // combination is chosen here.
    const Qt::KeyboardModifiers modifiers = key == Key::kCopy || key == Key::kPaste
                                                ? Qt::ControlModifier
                                            : key == Key::kBackTab ? Qt::ShiftModifier
                                                                   : Qt::NoModifier;
    // Return or Space can press a button whose work opens a modal box, and keyClick() would then
    // not return until that box is closed.
    closing_boxes([&] { QTest::keyClick(target, qt_key(target, key), modifiers); });
  }

  void wheel(std::string_view control) override {
    // The wheel goes to the widget under the pointer: in a combo box, its edit.
    QWidget* over = widget(control);
    const QPoint centre = over->rect().center();
    // childAt() gives null where no child lies under the point, and then the control itself takes
    // the wheel. The position is mapped into whichever widget was chosen, because a wheel event
    // carries coordinates local to its receiver.
    QWidget* target = over->childAt(centre) ? over->childAt(centre) : over;
    const QPoint local = target->mapFrom(over, centre);
    // The angle of 120 is one notch, and its positive sign means away from the player. No focus is
    // set on the way.
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }

  void drag(std::string_view slider, int position) override {
    auto* s = as<QSlider>(slider);
    // While the slider is held down, a new position counts as a move by hand and is signalled as
    // one. Letting go signals the release and hands over a position that a slider without tracking
    // has held back. A position beyond the range is clamped to its nearest end.
    s->setSliderDown(true);
    s->setSliderPosition(position);  // what a drag does to the position
    s->setSliderDown(false);
  }

  void pick(std::string_view combo, int index) override {
    auto* box = as<QComboBox>(combo);
    box->setFocus();  // as the click that opens the list gives it
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The list is a window of its own. Until it is exposed, its entries may not be laid out, and
    // the click below would miss.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex entry = view->model()->index(index, 0);
    // An entry further down a long list has its rectangle outside the viewport, so it is scrolled
    // into view before its centre is taken.
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
  }

  void click(std::string_view control) override {
    QWidget* w = widget(control);
    closing_boxes([&] { QTest::mouseClick(w, Qt::LeftButton); });
  }

  void double_click(std::string_view button) override {
    // The second click waits in the queue while the first one's press runs,
    // as the window system's would.
    QWidget* w = widget(button);
    const QPointF at = QRectF(w->rect()).center();
    // The second click is posted before the first is sent. If the first one's work lets events
    // through, the pair arrives in the middle of it; otherwise it waits for processEvents() below.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // postEvent() takes ownership and deletes the event after delivery, so it has to come from
      // the heap. The buttons argument is the state after the event: left held after the press,
      // nothing held after the release.
      QCoreApplication::postEvent(
          w, new QMouseEvent(type, at, w->mapToGlobal(at), Qt::LeftButton,
                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                             Qt::NoModifier));
    }
    closing_boxes([&] {
      QTest::mouseClick(w, Qt::LeftButton);
      // Delivers the second click if it is still queued. It happens inside closing_boxes() so that
      // a box opened by that click is closed and noted too.
      QApplication::processEvents();
    });
  }

  void focus(std::string_view control) override { widget(control)->setFocus(); }

  void pointer_away() override {
    // Two hundred pixels past the lower right corner: for a window of 400 by 300 the point is
    // (600, 500) in its own coordinates.
    QCursor::setPos(window_.mapToGlobal(QPoint(window_.width() + 200, window_.height() + 200)));
  }

  void set_clipboard(std::string_view text) override {
    QGuiApplication::clipboard()->setText(q(text));
  }

  bool list_open(std::string_view combo) const override {
    return as<QComboBox>(combo)->view()->isVisible();
  }

  void paste(std::string_view box, std::string_view text) override {
    // The text stays on the clipboard afterwards, so clipboard() returns it until something else
    // is copied.
    QGuiApplication::clipboard()->setText(q(text));
    QWidget* w = widget(box);
    // The keys go straight to the combo box's edit, which exists only in an editable combo box.
    if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  }

  void menu(session::Command command) override {
    // The right button over a label: the label has no menu of its own.
    QWidget* over = widget("lbl_myWepName");
    std::string label;
    // The menu entry is found by its label, so the action's text has to equal the label in kMenu
    // exactly, including any mnemonic sign.
    for (const session::MenuEntry& entry : session::kMenu) {
      if (entry.command == command) label = entry.label;
    }
    QTimer chooser;
    chooser.setInterval(10);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
      auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // A tick that comes before the menu is up does nothing, and the next one tries again.
      if (open == nullptr) return;
      for (QAction* action : open->actions()) {
        if (action->text().toStdString() == label) {
          // Return triggers the active entry and closes the menu, which ends the menu's own event
          // loop.
          open->setActiveAction(action);
          QTest::keyClick(open, Qt::Key_Return);
          return;
        }
      }
      // Closing the menu after the failure lets the test go on; left open, it would hold the call
      // below and fail again at each tick.
      ADD_FAILURE() << "no menu entry " << label;
      open->close();
    });
    // The timer has to run before the event is sent. The choice is made from inside the menu's
    // event loop while sendEvent() waits; chooser ends with this method, so it can't act on a menu
    // that outlives the call.
    chooser.start();
    const QPoint at = over->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, over->mapToGlobal(at));
    QApplication::sendEvent(over, &event);
    // Popups and windows opened by the command can take the activation, and the next action
    // expects the calculator's window to have it.
    QApplication::setActiveWindow(&window_);
  }

  std::string shown(std::string_view control) const override {
    const QWidget* w = widget(control);
    // Stays empty for a control that is no label, box or combo box, such as a slider, whose value
    // position() reads.
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) text = box->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) text = combo->currentText();
    return text.toStdString();
  }

  int position(std::string_view slider) const override { return as<QSlider>(slider)->value(); }

  std::string focused() const override { return name_of(QApplication::focusWidget()); }

  std::string selected(std::string_view box) const override {
    const QWidget* w = widget(box);
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) w = combo->lineEdit();
    return qobject_cast<const QLineEdit*>(w)->selectedText().toStdString();
  }

  // Read from the widgets: the one whose palette paints its background in
  // the mark's tint, and its tooltip.
  std::string marked() const override { return name_of(marked_widget()); }
  std::string marked_reason() const override {
    const QWidget* w = marked_widget();
    return w ? w->toolTip().toStdString() : "";
  }
  std::string mark_of(std::string_view control) const override {
    const QWidget* w = widget(control);
    // Boxes are tinted in their editing area.
    const QPalette::ColorRole role =
        qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ? QPalette::Base
                                                                               : QPalette::Window;
    // Compared with the application's palette for this kind of widget, so a tint of any colour
    // counts as a mark. marked_widget(), in contrast, looks for the failure tint alone.
    if (w->palette().color(role) == QApplication::palette(w).color(role)) return "";
    return w->toolTip().toStdString();
  }
  // Greyed as the window draws it while it is active and while another
  // window is: a text that stops greying when the window loses the focus
  // would read as a fresh result.
  bool greyed(std::string_view control) const override {
    const QWidget* w = widget(control);
    const QPalette::ColorRole ink = w->foregroundRole();
    // Takes the disabled colour for the very role this widget writes with, since labels and boxes
    // use different ones.
    const QColor grey = QApplication::palette(w).color(QPalette::Disabled, ink);
    const bool active = w->palette().color(QPalette::Active, ink) == grey;
    const bool inactive = w->palette().color(QPalette::Inactive, ink) == grey;
    // A text grey in one state only fails the test and is then reported as not greyed.
    if (active != inactive) {
      ADD_FAILURE() << control << " is greyed only while the window is "
                    << (active ? "active" : "inactive");
    }
    return active && inactive;
  }
  std::string tooltip(std::string_view control) const override {
    return widget(control)->toolTip().toStdString();
  }
  std::string note() const override {
    const QLabel* note = window_.note_label();
    // A hidden label keeps its text, so visibility decides whether there is a note.
    return note != nullptr && note->isVisible() ? note->text().toStdString() : "";
  }
  std::vector<SeenMessage> messages() const override { return messages_; }
  const Calculator& core() const override { return window_.calculator(); }
  std::string clipboard() const override {
    return QGuiApplication::clipboard()->text().toStdString();
  }
  bool on_top() const override {
    // Qt hides a window when its flags change, so the flag alone would also hold for a window that
    // was never shown again.
    return window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && window_.isVisible();
  }
  bool comparison_open() const override {
    return window_.comparison_window() != nullptr && window_.comparison_window()->isVisible();
  }
  std::vector<std::vector<std::string>> comparison_rows() const override {
    std::vector<std::vector<std::string>> rows;
    // Reads the model the table itself shows, so the order here is the one that the position
    // arguments of the other comparison methods count in. The comparison has to be open.
    const QAbstractItemModel* shown = window_.comparison_window()->table()->model();
    for (int r = 0; r < shown->rowCount(); ++r) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int c = 0; c < shown->columnCount(); ++c) {
        row.push_back(shown->index(r, c).data().toString().toStdString());
      }
    }
    return rows;
  }
  void sort_comparison(session::CompareColumn column) override {
    QHeaderView* header = window_.comparison_window()->table()->horizontalHeader();
    // The column's enum value doubles as its section and model index, so the enumerators have to
    // follow the table's column order.
    const int section = static_cast<int>(column);
    // The middle of the section keeps clear of the edges, where a press would resize the column. A
    // section at 120 that is 80 wide is clicked at x = 160.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  void comparison_stamina(int stamina) override {
    comparison_type_stamina(std::to_string(stamina));
  }
  void comparison_type_stamina(std::string_view characters) override {
    qt::StaminaBox* box = compare()->stamina_box();
    // Comes before setFocus(), because a widget in an inactive window gets the keyboard only once
    // that window is active.
    activate_comparison();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    send_text(box, characters);
    // Leaving the box ends the edit, so what was typed is taken over before the calculator is
    // active again.
    QTest::keyClick(box, Qt::Key_Tab);
    back_to_calculator();
  }
  void comparison_filter_name(std::string_view characters) override {
    QLineEdit* box = compare()->filter_box();
    activate_comparison();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Typing nothing would leave the selected text standing. Filtering by "" after "axe" therefore
    // needs a Delete to empty the box.
    if (characters.empty()) QTest::keyClick(box, Qt::Key_Delete);
    send_text(box, characters);
    back_to_calculator();
  }
  void comparison_pick(std::string_view combo, int index) override {
    auto* box = qobject_cast<QComboBox*>(compare()->control(combo));
    // ASSERT_NE returns at once on a null box, which works only in a void method; those that
    // return a value use EXPECT or ADD_FAILURE.
    ASSERT_NE(box, nullptr) << combo;
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex entry = view->model()->index(index, 0);
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    back_to_calculator();
  }
  void comparison_click(std::string_view check_box) override {
    QWidget* w = compare()->control(check_box);
    ASSERT_NE(w, nullptr) << check_box;
    // On the box itself, at the left.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->height() / 2, w->height() / 2));
    back_to_calculator();
  }
  void comparison_key(Key key) override {
    activate_comparison();
    // A window remembers its focus widget while it is inactive. A control chosen with
    // comparison_focus() thus still gets the key, and the table is only the start when nothing was
    // chosen.
    if (compare()->focusWidget() == nullptr) compare()->table()->setFocus();
    this->key(key);
    // A window closed by the key goes as the event loop would let it go.
    if (!compare()->isVisible())
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    back_to_calculator();
  }
  void comparison_focus(std::string_view control) override {
    activate_comparison();
    compare()->control(control)->setFocus();
    back_to_calculator();
  }
  std::string comparison_focused() const override {
    if (compare() == nullptr) return "";
    // The focus may sit on an inner part of a control, so the climb goes on through the parents
    // until one matches a layout name.
    for (QWidget* w = compare()->focusWidget(); w != nullptr; w = w->parentWidget()) {
      for (const layout::CompareControl& c : layout::kCompareControls) {
        if (compare()->control(c.name) == w) return std::string(c.name);
      }
    }
    return "";
  }
  std::string comparison_shown(std::string_view control) const override {
    QWidget* w = compare()->control(control);
    // Casting a null widget gives null, so an unknown name falls through each case to the empty
    // string.
    if (auto* box = qobject_cast<QAbstractSpinBox*>(w)) return box->text().toStdString();
    if (auto* box = qobject_cast<QComboBox*>(w)) return box->currentText().toStdString();
    if (auto* box = qobject_cast<QCheckBox*>(w)) return box->isChecked() ? "1" : "0";
    if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text().toStdString();
    return "";
  }
  std::string comparison_header(session::CompareColumn column) const override {
    return compare()
        ->table()
        ->model()
        ->headerData(static_cast<int>(column), Qt::Horizontal)
        .toString()
        .toStdString();
  }
  int comparison_sort_mark(session::CompareColumn column) const override {
    const QHeaderView* header = compare()->table()->horizontalHeader();
    // The header keeps its sort section even while the indicator is hidden, so both are checked
    // before an order is reported.
    if (!header->isSortIndicatorShown() ||
        header->sortIndicatorSection() != static_cast<int>(column))
      return 0;
    return header->sortIndicatorOrder() == Qt::AscendingOrder ? 1 : -1;
  }
  bool comparison_marked(int position, session::CompareColumn column) const override {
    const QAbstractItemModel* shown = compare()->table()->model();
    const QVariant colour =
        shown->index(position, static_cast<int>(column)).data(Qt::ForegroundRole);
    // A cell without a colour of its own, or with the table's ordinary text colour, counts as
    // unmarked.
    return colour.isValid() &&
           colour.value<QColor>() != compare()->table()->palette().color(QPalette::Text);
  }
  session::Plot comparison_plot() const override { return compare()->plot()->plot(); }
  std::string comparison_tooltip(int position, session::CompareColumn column) const override {
    const QAbstractItemModel* shown = window_.comparison_window()->table()->model();
    return shown->index(position, static_cast<int>(column))
        .data(Qt::ToolTipRole)
        .toString()
        .toStdString();
  }
  void copy_comparison() override {
    QTableView* table = window_.comparison_window()->table();
    table->setFocus();
    // The key is sent to the table directly, so the comparison need not be the active window. The
    // focus set above stays remembered there, and a later comparison_key() starts from the table.
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  }
  std::string help() const override {
    const QWidget* help = window_.help_window();
    if (help == nullptr || !help->isVisible()) return "";
    return help->findChild<QPlainTextEdit*>()->toPlainText().toStdString();
  }

 private:
  // Asked for afresh at each use, because a key or a menu command can close or open the window in
  // between.
  qt::CompareWindow* compare() const { return window_.comparison_window(); }
  // The player works in the comparison window, and clicks back into the
  // calculator afterwards: each action on the comparison ends with the
  // calculator's window active again, whose focus is where it was.
  void activate_comparison() {
    QApplication::setActiveWindow(compare());
    EXPECT_TRUE(QTest::qWaitForWindowActive(compare()));
  }
  void back_to_calculator() {
    // With the comparison gone or hidden there is nothing to switch back from, and the activation
    // stays as it is. comparison_key() comes here this way after a key that closed the window.
    if (compare() == nullptr || !compare()->isVisible()) return;
    QApplication::setActiveWindow(&window_);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  QWidget* widget(std::string_view name) const {
    QWidget* w = window_.control(name);
    // A wrong name fails the test with that name in the message, and null is still returned. as()
    // gives null too when the control has another type than T.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  template <typename T>
  T* as(std::string_view name) const {
    return qobject_cast<T*>(widget(name));
  }

  // Returns the first tinted control in layout order, looking only at entries flagged as fields
  // that this window has.
  const QWidget* marked_widget() const {
    for (const layout::Control& c : layout::kControls) {
      const QWidget* w = window_.control(c.name);
      if (!c.field || w == nullptr) continue;
      // Which role paints the background depends on the kind of widget, so all three are tried:
      // Base for boxes, Window for labels, Button for buttons.
      for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        if (w->palette().color(role) == QColor(qt::MainWindow::kFailureTint)) return w;
      }
    }
    return nullptr;
  }

  // The control a widget belongs to (a combo box for its edit), or "".
  std::string name_of(const QWidget* w) const {
    // A null widget skips the loop, so no focus and no mark both come out as "".
    for (; w != nullptr; w = w->parentWidget()) {
      const auto it = names_.find(w);
      if (it != names_.end()) return it->second;
    }
    return "";
  }

  // Where the keyboard's keys go: an open list's, else the focused widget.
  static QWidget* key_target() {
    // An open popup takes the keyboard ahead of the focused widget. One with no focus widget
    // inside receives the keys itself.
    if (QWidget* popup = QApplication::activePopupWidget()) {
      return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    return QApplication::focusWidget();
  }

  static Qt::Key qt_key(const QWidget* target, Key key) {
    // Decided by the widget that really gets the key: kStepUp is Right on a slider, but Up in a
    // box or an open list.
    const bool slider = qobject_cast<const QSlider*>(target) != nullptr;
    switch (key) {
      case Key::kStepUp:
        return slider ? Qt::Key_Right : Qt::Key_Up;
      case Key::kStepDown:
        return slider ? Qt::Key_Left : Qt::Key_Down;
      case Key::kPageRaise:
        return Qt::Key_PageUp;
      case Key::kPageLower:
        return Qt::Key_PageDown;
      case Key::kHome:
        return Qt::Key_Home;
      case Key::kEnd:
        return Qt::Key_End;
      case Key::kTab:
        return Qt::Key_Tab;
      case Key::kBackTab:
        // Qt reports Shift+Tab as a key of its own, and key() adds the Shift to it.
        return Qt::Key_Backtab;
      case Key::kReturn:
        return Qt::Key_Return;
      case Key::kSpace:
        return Qt::Key_Space;
      case Key::kCopy:
        return Qt::Key_C;
      case Key::kHelp:
        return Qt::Key_F1;
      case Key::kOpenList:
        return Qt::Key_F4;
      case Key::kEscape:
        return Qt::Key_Escape;
      case Key::kPageDown:
        return Qt::Key_PageDown;
      case Key::kPaste:
        return Qt::Key_V;
    }
    // Reached only by a value with no case above. Without a default label, the compiler can warn
    // when a new Key is left out.
    return Qt::Key_unknown;
  }

  // Runs action and closes with OK whatever modal box it opens, noting it.
  template <typename Action>
  void closing_boxes(Action&& action) {
    // A modal box runs its own event loop inside action, and this timer keeps ticking there. That
    // is how the box is closed while action has yet to return. Several boxes in a row are each met
    // by a later tick.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
      EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
      // Centred on the window, to a pixel of rounding.
      const QPoint off = box->frameGeometry().center() - window_.frameGeometry().center();
      // Noted before the click, since the box may be gone after it. The offset sums both axes: (1,
      // 1) gives 2 and still counts as centred, (2, 1) gives 3 and does not.
      messages_.push_back({box->windowTitle().toStdString(), box->text().toStdString(),
                           off.manhattanLength() <= 2});
      box->button(QMessageBox::Ok)->click();
    });
    closer.start();
    action();
    // The window system gives the focus back to the window when its modal box closes.
    if (!messages_.empty()) QApplication::setActiveWindow(&window_);
  }

  // Declared first, so it exists before names_ is filled and is destroyed after it.
  qt::MainWindow window_;
  // The keys are borrowed pointers to widgets the window owns, and they are only compared, never
  // followed.
  std::unordered_map<const QWidget*, std::string> names_;
  // Grows over the driver's whole life in the order the boxes appeared; nothing empties it between
  // actions.
  std::vector<SeenMessage> messages_;
};

}  // namespace

// A QApplication has to exist already, because the driver creates a widget at once. The window
// goes away with the returned driver.
std::unique_ptr<Driver> open_window(std::unique_ptr<assist::Transport> transport) {
  return std::make_unique<QtDriver>(std::move(transport));
}

}  // namespace tessaloom::test

#include "ui/qt/windows_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>

#include "ui/qt/combo_box.h"

namespace tessaloom::qt {

ComboKeys::ComboKeys(QComboBox* combo, std::function<void(int)> pick)
    : QObject(combo), combo_(combo), pick_(std::move(pick)) {
  combo_->installEventFilter(this);
  combo_->lineEdit()->installEventFilter(this);
  connect(combo_, &QComboBox::activated, this, [this](int index) {
    if (!stepping_) pick_(index);
  });
  // The list's keys matter only once it opens; asking for it makes it.
  if (auto* box = dynamic_cast<ComboBox*>(combo)) {
    box->before_first_popup([this] { watch_list(); });
  } else {
    watch_list();
  }
}

void ComboKeys::watch_list() {
  view_ = combo_->view();
  list_ = view_->window();
  // Installed after the list's own container: this filter sees its keys first.
  view_->installEventFilter(this);
  list_->installEventFilter(this);
  watching_list_ = true;
}

bool ComboKeys::eventFilter(QObject* watched, QEvent* event) {
  // Only a shown list and keys matter. The box and its list send other events
  // while they are destroyed, when a typed pointer to them must not be
  // formed: read nothing before the event's type says they are whole.
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
    return false;
  }
  if (watched == nullptr) return false;
  if (watching_list_ && (view_ == nullptr || list_ == nullptr)) return false;
  if (watched == list_ && type == QEvent::Show) {
    // Opened on the entry the text begins, as Windows' box opens.
    stepped_ = -1;
    // Ahead of the list's own filter, which the box installs again as it opens.
    view_->installEventFilter(this);
    const int match = combo_->findText(combo_->currentText(), Qt::MatchStartsWith);
    view_->setCurrentIndex(match < 0 ? QModelIndex() : combo_->model()->index(match, 0));
    return false;
  }
  const bool shortcut = type == QEvent::ShortcutOverride;
  if (type == QEvent::Show) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (shortcut) {
    // The list chooses its entry on Return as the key is offered as a shortcut, before it is
    // pressed.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return watched == view_ && enter && list_key(key->key());
  }
  if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  if (watched == view_) return list_key(key->key());
  if (watched == combo_ || watched == combo_->lineEdit()) return closed_key(key->key());
  return false;
}

bool ComboKeys::list_key(int key) {
  const int count = combo_->count();
  const QModelIndex current = view_->currentIndex();
  const int row = current.isValid() ? current.row() : -1;
  const int last = count - 1;
  switch (key) {
    case Qt::Key_Up:
      step_to(row < 0 ? 0 : std::max(row - 1, 0));
      return true;
    case Qt::Key_Down:
      step_to(row < 0 ? 0 : std::min(row + 1, last));
      return true;
    case Qt::Key_PageUp:
      step_to(0);
      return true;
    case Qt::Key_PageDown:
      step_to(row < 0 ? 0 : last);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // On no entry, or on the one the keys already picked: the list only closes.
      if (row < 0 || row == stepped_) {
        combo_->hidePopup();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool ComboKeys::closed_key(int key) {
  if (key != Qt::Key_PageUp && key != Qt::Key_PageDown) return false;
  const int row = combo_->currentIndex();
  const int to = row < 0 || key == Qt::Key_PageUp ? 0 : combo_->count() - 1;
  if (to != row && to >= 0) {
    combo_->setCurrentIndex(to);
    pick_(to);
  }
  return true;
}

void ComboKeys::step_to(int row) {
  if (row < 0 || row >= combo_->count()) return;
  const QModelIndex current = view_->currentIndex();
  if (current.isValid() && current.row() == row) return;
  // Moving the list's current entry can raise activated itself: the step is one pick.
  stepping_ = true;
  view_->setCurrentIndex(combo_->model()->index(row, 0));
  combo_->setCurrentIndex(row);
  stepping_ = false;
  stepped_ = row;
  pick_(row);
}

bool paste_first_line(QLineEdit* box, int max_length) {
  QString text = QGuiApplication::clipboard()->text();
  // Cut to the room the box has before it is handed over: Qt's own insert
  // copies the rest of a longer text once for each character it keeps, which
  // made a long paste take a tenth of a second (QLineEdit's own paste does).
  // The line's end is looked for only where the box has room.
  const qsizetype kept = box->text().size() - box->selectedText().size();
  const qsizetype limit =
      max_length > 0 ? std::min(max_length, box->maxLength()) : box->maxLength();
  const qsizetype room = std::max<qsizetype>(0, limit - kept);
  const qsizetype end =
      QStringView(text).first(std::min(text.size(), room + 1)).indexOf(QLatin1Char('\n'));
  if (end >= 0) text.truncate(end > 0 && text[end - 1] == QLatin1Char('\r') ? end - 1 : end);
  text.truncate(room);
  if (!text.isEmpty() || box->hasSelectedText()) box->insert(text);
  return true;
}

}  // namespace tessaloom::qt

#include "ui/qt/combo_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <utility>

namespace tessaloom::qt {

void ComboBox::showPopup() {
  if (before_first_popup_) std::exchange(before_first_popup_, nullptr)();
  QComboBox::showPopup();
}

void ComboBox::changeEvent(QEvent* event) {
  // Qt hands a new font on to the list, and makes the list to do so. A list
  // made later takes the box's font then, as it follows the box's font and
  // palette like a child widget; the edit inside has its font already.
  if (event->type() == QEvent::FontChange && findChild<QAbstractItemView*>() == nullptr) {
    QWidget::changeEvent(event);
    return;
  }
  QComboBox::changeEvent(event);
}

}  // namespace tessaloom::qt

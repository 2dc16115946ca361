// The few keys Qt's editable combo box and line edit take otherwise than
// Windows' own drop-down box and edit, taken the Windows way, so that the
// two windows do the same for the same keys (docs/windows.md lists what
// remains different).
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <functional>

namespace tessaloom::qt {

// Watches one editable combo box and its list. pick is the player's pick of
// an entry, by index, raised for:
// - a click or Return on an entry of the open list, Up or Down on the closed
//   box (Qt's own activated);
// - each Up, Down, Page Up and Page Down in the open list, which moves to the
//   entry and shows it; Return then closes the list on it without a second
//   pick (a click on it is one more);
// - Page Up and Page Down on the closed box: the first entry when none is
//   chosen, else a whole list's page, which holds every entry.
// The list opens on the first entry that begins with the box's text, or on
// none, and Return on none only closes it.
class ComboKeys : public QObject {
 public:
  ComboKeys(QComboBox* combo, std::function<void(int)> pick);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch_list();
  bool list_key(int key);
  bool closed_key(int key);
  void step_to(int row);

  QComboBox* combo_;
  // Kept: while the box is destroyed, its list goes before this filter.
  QPointer<QAbstractItemView> view_;
  QPointer<QWidget> list_;
  bool watching_list_ = false;  // and not only the closed box
  std::function<void(int)> pick_;
  int stepped_ = -1;  // the entry the keys last moved to in the open list
  bool stepping_ = false;
};

// Ctrl+V into box as a Windows edit takes it: the clipboard's first line,
// and of it no more than max_length (0: any length) leaves room for. True
// when the key was such a paste.
bool paste_first_line(QLineEdit* box, int max_length);

}  // namespace tessaloom::qt

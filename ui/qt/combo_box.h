// The window's editable drop-down box: Qt's own, whose list (a popup window
// with its view, delegate and selection model) is made only when it first
// opens, not when the box takes its font. The first frame never shows it.
#pragma once

#include <QComboBox>
#include <functional>

namespace tessaloom::qt {

class ComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

  // Called once, as the list is first about to open, before Qt makes or
  // shows it.
  void before_first_popup(std::function<void()> call) { before_first_popup_ = std::move(call); }

  void showPopup() override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  std::function<void()> before_first_popup_;
};

}  // namespace tessaloom::qt

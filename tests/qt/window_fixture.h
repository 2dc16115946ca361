// A shown window and a bare core driven alongside it: after the same player
// actions every widget must show what the bare core holds.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <memory>
#include <string>

#include "calc/calculator.h"
#include "ui/layout/layout.h"
#include "ui/qt/main_window.h"

namespace tessaloom::qt::testing {

// What a widget shows, whatever its kind.
inline std::string Shown(const QWidget* widget) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  if (const auto* box = qobject_cast<const QLineEdit*>(widget)) text = box->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) text = combo->currentText();
  return text.toStdString();
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  void TearDown() override { window_.reset(); }

  QWidget* widget(std::string_view name) const {
    QWidget* w = window_->control(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  template <typename T>
  T* as(std::string_view name) const {
    return qobject_cast<T*>(widget(name));
  }

  // Replaces a box's text the way a player does: select all, then type.
  void Type(std::string_view name, const QString& keys) {
    QWidget* w = widget(name);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, keys);
  }

  // Every field and slider of the window against the reference core, and
  // the window's own core against it too.
  void ExpectMirrors(const Calculator& reference) const {
    for (const FieldInfo& info : kFields) {
      EXPECT_EQ(Shown(widget(info.name)), reference.text(info.name)) << info.name;
      EXPECT_EQ(window_->calculator().text(info.name), reference.text(info.name)) << info.name;
    }
    for (const SliderInfo& info : kSliders) {
      EXPECT_EQ(as<QSlider>(info.name)->value(), reference.slider(info.name)) << info.name;
    }
    EXPECT_EQ(window_->calculator().recalc_runs(), reference.recalc_runs());
  }

  std::unique_ptr<MainWindow> window_;
};

}  // namespace tessaloom::qt::testing

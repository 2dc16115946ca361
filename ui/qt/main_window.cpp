#include "ui/qt/main_window.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolTip>

#include "ui/qt/controls.h"
#include "ui/qt/entry_validator.h"
#include "ui/qt/fit.h"
#include "ui/qt/fonts.h"

#if TESSALOOM_HAVE_ASSIST
#include "assist/link.h"
#endif

namespace tessaloom::qt {
namespace {

using layout::Kind;

std::string Utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Text boxes and combo boxes show the tint in their editing area, labels
// and buttons behind their text.
QPalette::ColorRole TintRole(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)) {
    return QPalette::Base;
  }
  if (qobject_cast<const QPushButton*>(widget)) return QPalette::Button;
  return QPalette::Window;
}

const QColor kFailureTint(255, 200, 200);

#if TESSALOOM_HAVE_ASSIST
using assist::kMessageCaption;
using assist::kNotRunningMessage;
#else
// A build without the link behaves as if the assistant was never found.
constexpr const char* kMessageCaption = "TSLMP";
constexpr const char* kNotRunningMessage = "UOAが起動していません";
#endif

void ShowMessageBox(QWidget* parent, const char* text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageCaption), QString::fromUtf8(text),
                  QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(Q(layout::kCaption));
  setObjectName(Q(layout::kWindowName));
  setFont(FontFor(layout::FontMark::kWindow));
  // Sizable, but the controls keep their places: there is no layout manager.
  resize(Px(layout::kClientWidth), Px(layout::kClientHeight));
  Build();
  BindTabOrder();
  calculator_.set_observer([this](std::span<const std::string_view> changed) { Mirror(changed); });
  connect(qApp, &QApplication::focusChanged, this, &MainWindow::OnFocusChanged);
  control("txt_myStr")->setFocus(Qt::OtherFocusReason);
#if TESSALOOM_HAVE_ASSIST
  link_ = std::make_unique<assist::AssistLink>();
  link_->lookup();
#endif
}

MainWindow::~MainWindow() {
  // The observer captures this; nothing may call it while members go.
  calculator_.set_observer(nullptr);
  disconnect(qApp, nullptr, this, nullptr);
}

QWidget* MainWindow::control(std::string_view name) const {
  const auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second.widget;
}

void MainWindow::Build() {
  for (const layout::Control& c : layout::kControls) {
    QWidget* parent = c.frame.empty() ? this : control(c.frame);
    QWidget* widget = MakeWidget(c, parent);
    if (widget == nullptr) continue;
    widgets_.emplace(c.name, Bound{c.kind, widget});
    Bind(c, widget);
  }
}

void MainWindow::Bind(const layout::Control& c, QWidget* widget) {
  const std::string_view name = c.name;
  switch (c.kind) {
    case Kind::kTextBox:
      // textEdited, not textChanged: only the player's edits are events.
      connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this,
              [this, name](const QString& text) {
                Run([&] { calculator_.write_text(name, Utf8(text)); });
              });
      break;
    case Kind::kSlider: {
      auto* slider = static_cast<QSlider*>(widget);
      const Slider which = *c.slider;
      connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider, which](int action) {
        if (action == QAbstractSlider::SliderNoAction) return;
        // value() still holds the old value while the action is announced.
        const int value = slider->sliderPosition();
        Run([&] { calculator_.scroll(which, value); });
      });
      break;
    }
    case Kind::kCombo: {
      auto* combo = static_cast<QComboBox*>(widget);
      connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, name](const QString& text) {
        Run([&] { calculator_.write_text(name, Utf8(text)); });
      });
      if (c.list == layout::ListSource::kWeaponGroup) {
        const int group = c.list_arg;
        connect(combo, &QComboBox::activated, this, [this, group](int index) {
          Run([&] { calculator_.choose_weapon(group, index); });
        });
      } else {
        speed_box_ = combo;
        connect(combo, &QComboBox::activated, this,
                [this](int index) { Run([&] { calculator_.choose_speed(index); }); });
      }
      break;
    }
    case Kind::kButton:
      connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, &MainWindow::DataGet);
      break;
    case Kind::kFrame:
    case Kind::kLabel:
    case Kind::kList:
      widget->setFocusPolicy(Qt::NoFocus);
      break;
  }
}

void MainWindow::BindTabOrder() {
  QWidget* previous = nullptr;
  for (std::string_view name : layout::kTabOrder) {
    QWidget* next = control(name);
    if (previous != nullptr) setTabOrder(previous, next);
    previous = next;
  }
}

template <typename Call>
void MainWindow::Run(Call&& call) {
  call();
  if (const auto& failure = calculator_.failure()) {
    Mark(control(failure->control), Q(failure->reason));
  } else {
    Unmark();
  }
}

void MainWindow::Mirror(std::span<const std::string_view> changed) {
  for (std::string_view name : changed) {
    const auto it = widgets_.find(name);
    if (it == widgets_.end()) continue;
    QWidget* widget = it->second.widget;
    const QSignalBlocker quiet(widget);
    if (const auto slider = FindSlider(name)) {
      static_cast<QSlider*>(widget)->setValue(calculator_.slider(*slider));
      continue;
    }
    const QString text = Q(calculator_.text(name));
    switch (it->second.kind) {
      case Kind::kLabel:
        show_text(static_cast<QLabel*>(widget), *layout::Find(name), text);
        break;
      case Kind::kTextBox:
        show_text(static_cast<QLineEdit*>(widget), *layout::Find(name), text);
        break;
      case Kind::kCombo:
        show_text(static_cast<QComboBox*>(widget), *layout::Find(name), text);
        break;
      case Kind::kSlider:
      case Kind::kFrame:
      case Kind::kButton:
      case Kind::kList:
        break;
    }
  }
}

void MainWindow::Mark(QWidget* widget, const QString& reason) {
  if (widget != marked_) Unmark();
  if (widget == nullptr) return;
  if (marked_ == nullptr) {
    marked_ = widget;
    marked_palette_ = widget->palette();
    marked_tooltip_ = widget->toolTip();
    marked_fill_ = widget->autoFillBackground();
  }
  QPalette tinted = marked_palette_;
  tinted.setColor(TintRole(widget), kFailureTint);
  widget->setPalette(tinted);
  widget->setAutoFillBackground(marked_fill_ || TintRole(widget) == QPalette::Window);
  widget->setToolTip(reason);
}

void MainWindow::Unmark() {
  if (marked_ == nullptr) return;
  marked_->setPalette(marked_palette_);
  marked_->setAutoFillBackground(marked_fill_);
  marked_->setToolTip(marked_tooltip_);
  marked_ = nullptr;
}

void MainWindow::DataGet() {
#if TESSALOOM_HAVE_ASSIST
  assist::PressResult result;
  Run([&] { result = link_->data_get(calculator_); });
  using assist::PressOutcome;
  switch (result.outcome) {
    case PressOutcome::kDone:
      return;
    case PressOutcome::kNotRunning:
      ShowMessageBox(this, kNotRunningMessage);
      return;
    case PressOutcome::kStoppedByFailure:
      // The failing entry box is marked already; the button says why it stopped.
      if (marked_ != nullptr) break;
      [[fallthrough]];
    case PressOutcome::kNoAnswer:
    case PressOutcome::kUndecodable:
      Mark(control("Command1"), Q(result.message));
      break;
  }
  // A tooltip, not a dialog: the player may be typing already.
  QWidget* button = control("Command1");
  QToolTip::showText(button->mapToGlobal(QPoint(0, button->height())), Q(result.message), button);
#else
  ShowMessageBox(this, kNotRunningMessage);
#endif
}

void MainWindow::OnFocusChanged(QWidget* old, QWidget* now) {
  // The combo's own popup takes the focus into another window: that is not
  // leaving the box. The focus always moves on; the check only recalculates.
  if (old == nullptr || old != speed_box_ || now == nullptr || now->window() != this) return;
  Run([&] { calculator_.validate_speed(); });
}

}  // namespace tessaloom::qt

#include "ui/qt/controls.h"

#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <cmath>

#include "ui/qt/combo_box.h"
#include "ui/qt/entry_validator.h"
#include "ui/qt/fit.h"
#include "ui/qt/fonts.h"
#include "ui/qt/text.h"

namespace tessaloom::qt {
namespace {

using layout::Align;
using layout::Colour;
using layout::Control;
using layout::Kind;

Qt::Alignment alignment_of(const Control& c) {
  switch (c.align) {
    case Align::kRight:
      return Qt::AlignRight;
    case Align::kCentre:
      return Qt::AlignHCenter;
    case Align::kLeft:
      break;
  }
  return Qt::AlignLeft;
}

void paint(QWidget* widget, QPalette::ColorRole role, Colour colour) {
  QPalette palette = widget->palette();
  switch (colour) {
    case Colour::kNormal:
      return;
    case Colour::kWindow:
      palette.setColor(role, palette.color(QPalette::Base));
      break;
    case Colour::kWindowText:
      palette.setColor(role, palette.color(QPalette::Text));
      break;
    case Colour::kPureRed:
      palette.setColor(role, QColor(255, 0, 0));
      break;
  }
  widget->setPalette(palette);
}

QWidget* make_label(const Control& c, QWidget* parent) {
  auto* label = new QLabel(to_qstring(c.text), parent);
  // Labels show their text from the top, as captions do on the original
  // platform, not centred in their height.
  label->setAlignment(alignment_of(c) | Qt::AlignTop);
  label->setWordWrap(c.wraps);
  if (c.border == layout::Border::kFlat) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
  }
  if (c.back != Colour::kNormal) {
    label->setAutoFillBackground(true);
    paint(label, QPalette::Window, c.back);
  }
  paint(label, QPalette::WindowText, c.fore);
  return label;
}

// The text comes once the box has its font and size: a box lays its text
// out whenever either changes.
QWidget* make_text_box(const Control& c, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setAlignment(alignment_of(c) | Qt::AlignVCenter);
  box->setTextMargins(0, 0, 0, 0);
  box->setFrame(c.border != layout::Border::kNone);
  if (c.max_length > 0) {
    box->setValidator(new EntryValidator(box, c.max_length));
  } else {
    box->setMaxLength(layout::kBoxLimitForToolkit);
  }
  return box;
}

QWidget* make_slider(const Control& c, QWidget* parent) {
  const SliderInfo& info = info_of(*c.slider);
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(info.minimum, info.maximum);
  slider->setValue(info.initial);
  slider->setSingleStep(info.small_step);
  slider->setPageStep(info.large_step);
  slider->setTickInterval(info.tick_every);
  slider->setTickPosition(QSlider::TicksBelow);
  return slider;
}

QWidget* make_combo(const Control& c, QWidget* parent) {
  auto* combo = new ComboBox(parent);
  // The box's font and entries before its edit: the edit is made in that
  // font and lays out only the caption, not first the window's font, then
  // the first entry, which addItems makes current, and then nothing.
  combo->setFont(font_for(c.font));
  QStringList entries;
  for (std::string_view entry : layout::list_entries(c)) entries << to_qstring(entry);
  combo->addItems(entries);
  // The opening caption is no entry at all.
  combo->setCurrentIndex(-1);
  // An edit of its own makes the box editable: setEditable(true) would also
  // build the list's popup, which the first frame never shows and the box
  // builds when it is first opened, and a completer over the list, which is
  // dropped below. The box makes that completer only for an edit without
  // one, so the edit comes with an empty one, far cheaper, that stays unused.
  auto* edit = new QLineEdit(combo);
  // The empty completer is only there while the box takes the edit, and is
  // taken away again below: one serves every box of the window.
  QWidget* window = parent->window();
  auto* placeholder = window->findChild<QCompleter*>(QStringLiteral("completer placeholder"),
                                                     Qt::FindDirectChildrenOnly);
  if (!placeholder) {
    placeholder = new QCompleter(window);
    placeholder->setObjectName(QStringLiteral("completer placeholder"));
  }
  edit->setCompleter(placeholder);
  combo->setLineEdit(edit);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  edit->setMaxLength(layout::kBoxLimitForToolkit);
  combo->setEditText(to_qstring(c.text));
  // Typing an entry's exact text and leaving would otherwise count as a pick.
  QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
  combo->setMaxVisibleItems(12);
  return combo;
}

QWidget* make_frame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  return frame;
}

}  // namespace

int to_pixels(int twips) {
  return static_cast<int>(std::lround(twips / static_cast<double>(layout::kTwipsPerPixel)));
}

QWidget* make_widget(const Control& c, QWidget* parent) {
  if (!c.visible) return nullptr;
  QWidget* widget = nullptr;
  switch (c.kind) {
    case Kind::kFrame:
      widget = make_frame(parent);
      break;
    case Kind::kLabel:
      widget = make_label(c, parent);
      break;
    case Kind::kTextBox:
      widget = make_text_box(c, parent);
      break;
    case Kind::kSlider:
      widget = make_slider(c, parent);
      break;
    case Kind::kCombo:
      widget = make_combo(c, parent);
      break;
    case Kind::kButton:
      widget = new QPushButton(to_qstring(c.text), parent);
      break;
    case Kind::kList:
      return nullptr;
  }
  widget->setObjectName(to_qstring(c.name));
  if (c.kind != Kind::kFrame) widget->setFont(font_for(c.font));
  // A control that covers its own rectangle is repainted alone; otherwise
  // every change repaints its frame and the window behind it first. A box
  // fills all of itself (ui/qt/style.h), the others have their background
  // filled for them. A caption lies beneath every control that changes and
  // changes only when it is marked, which fills it: it is drawn over its
  // frame's background, and spares the first frame a fill and the region
  // sums of one more covering widget.
  const bool caption = c.kind == Kind::kLabel && !c.field;
  if (c.kind == Kind::kTextBox) {
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
  } else if (c.kind != Kind::kFrame && !caption) {
    widget->setAutoFillBackground(true);
  }
  if (!c.hint.empty()) widget->setToolTip(to_qstring(c.hint));
  const layout::Rect& r = c.rect;
  widget->setGeometry(to_pixels(r.left), to_pixels(r.top), to_pixels(r.width), to_pixels(r.height));
  if (auto* box = qobject_cast<QLineEdit*>(widget)) {
    show_text(box, c, to_qstring(c.text));
  } else if (c.field) {
    fit_current_text(widget, c);
  }
  return widget;
}

}  // namespace tessaloom::qt

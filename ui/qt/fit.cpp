#include "ui/qt/fit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "ui/layout/fit.h"
#include "ui/qt/entry_validator.h"
#include "ui/qt/fonts.h"

namespace tessaloom::qt {
namespace {

QPaintDevice* device(const QWidget* widget) {
  return const_cast<QWidget*>(widget);
}

double advance(const QWidget* widget, const QFont& font, const QString& text) {
  return QFontMetricsF(font, device(widget)).horizontalAdvance(text);
}

// A bordered label without an indent of its own keeps half an "x" clear on
// its aligned side.
int label_indent(const QLabel* label, const QFont& font) {
  if (label->indent() >= 0) return label->indent();
  if (label->frameWidth() == 0) return 0;
  const int indent =
      QFontMetrics(font, device(label)).horizontalAdvance(u'x') / 2 - label->margin();
  return label->alignment() & (Qt::AlignLeft | Qt::AlignRight) ? std::max(indent, 0) : 0;
}

// A label clips its text's ink, which can reach past the advance.
double label_needed(const QWidget* widget, const QFont& font, const QString& text) {
  const auto* label = static_cast<const QLabel*>(widget);
  const QFontMetricsF metrics(font, device(widget));
  const QRectF ink = metrics.tightBoundingRect(text);
  const double width =
      std::max(metrics.horizontalAdvance(text), ink.right()) - std::min(0.0, ink.left());
  return std::ceil(width) + label_indent(label, font);
}

// QLineEdit scrolls its text unless the text and one pixel for the cursor
// fit between its two-pixel side margins.
constexpr int kLineEditSideMargin = 2;

double box_needed(const QWidget* widget, const QFont& font, const QString& text) {
  return std::round(advance(widget, font, text)) + 1;
}

double box_drawable(const QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.rect = box->rect();
  option.lineWidth =
      box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
  return contents.width() - 2 * kLineEditSideMargin;
}

// A combo box lays its edit out only once it is shown; the style says now
// where the edit will stand. The edit itself has no frame.
double combo_drawable(const QComboBox* combo) {
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  option.frame = combo->hasFrame();
  option.subControls = QStyle::SC_All;
  const QRect edit = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, combo);
  return edit.width() - 2 * kLineEditSideMargin;
}

void apply(QWidget* widget, const QFont& font) {
  if (widget->font() != font) widget->setFont(font);
}

}  // namespace

TextRoom room_for(const QWidget* widget, const layout::Control& control) {
  const double reserved = layout::reserved_twips(control) / double{layout::kTwipsPerPixel};
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    return {combo->lineEdit(), combo_drawable(combo) - reserved, &box_needed};
  }
  if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
    return {box, box_drawable(box) - reserved, &box_needed};
  }
  const auto* label = qobject_cast<const QLabel*>(widget);
  const double margins = label ? 2.0 * label->margin() : 0.0;
  return {widget, widget->contentsRect().width() - margins - reserved,
          label ? &label_needed : &advance};
}

namespace {

// The characters of the texts a step writes: numbers, a decimal point, a
// minus and the "-" of an empty cell.
constexpr std::u16string_view kNumberChars = u"0123456789.- ";

bool number_text(const QString& text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return kNumberChars.find(c.unicode()) != kNumberChars.npos; });
}

// What a font's metrics say of those characters: the widest, and how far
// ink reaches past the advances. Most controls share one of a few fonts, and
// measuring a character loads and hints its glyph.
struct NumberExtent {
  double widest = 0;
  double overhang = 0;
};

NumberExtent number_extent(const QWidget* widget, const QFont& font) {
  static QHash<QString, NumberExtent> known;
  const QString key = font.key() + QString::number(widget->devicePixelRatioF());
  if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
  const QFontMetricsF metrics(font, device(widget));
  NumberExtent extent;
  for (const char16_t c : kNumberChars) {
    extent.widest = std::max(extent.widest, metrics.horizontalAdvance(QChar(c)));
  }
  extent.overhang =
      std::max(0.0, -metrics.minLeftBearing()) + std::max(0.0, -metrics.minRightBearing());
  return *known.insert(key, extent);
}

// What is measured once per widget: the control's own font, and how many
// characters of a number it certainly holds in that font, worked out at the
// first number it shows. A step mostly writes short numbers, and this
// spares them the measuring.
struct Quick {
  QFont own;
  int certain_chars = -1;
  // The fonts already worked out for other texts; a control holds a bounded
  // set of texts, and a step mostly writes one it has shown before.
  QHash<QString, QFont> fitted;
};
constexpr qsizetype kFittedKept = 1024;
// Far more characters than the widest control holds in its smallest font.
constexpr qsizetype kMeasuredFirst = 256;

// Looked up for every text a step writes, so kept by widget, and forgotten
// when the widget goes.
std::unordered_map<const QWidget*, Quick>& quick_cache() {
  static std::unordered_map<const QWidget*, Quick> cache;
  return cache;
}

Quick& quick_for(const QWidget* widget, const layout::Control& control) {
  auto& cache = quick_cache();
  if (const auto it = cache.find(widget); it != cache.end()) return it->second;
  Quick& quick = cache[widget];
  QObject::connect(widget, &QObject::destroyed, [widget] { quick_cache().erase(widget); });
  quick.own = font_for(control.font);
  return quick;
}

int certain_chars(Quick& quick, const QWidget* widget, const layout::Control& control) {
  if (quick.certain_chars >= 0) return quick.certain_chars;
  const TextRoom room = room_for(widget, control);
  const NumberExtent extent = number_extent(room.widget, quick.own);
  // A text's width is at most its characters' advances, kerning aside (half a
  // pixel each), plus the ink that reaches past the first and last advance,
  // the rounding up, a bordered label's indent and an edit's cursor pixel.
  const auto* label = qobject_cast<const QLabel*>(room.widget);
  const double slack = extent.overhang + 2 + (label ? label_indent(label, quick.own) : 0);
  quick.certain_chars =
      std::max(0, static_cast<int>(std::floor((room.drawable - slack) / (extent.widest + 0.5))));
  return quick.certain_chars;
}

}  // namespace

QFont fitting_font(const QWidget* widget, const layout::Control& control, const QString& text) {
  Quick& quick = quick_for(widget, control);
  // Not before the window is first shown: working out what a font certainly
  // holds measures thirteen glyphs, which the first frame mostly never draws,
  // while the window's opening texts are measured once each anyway.
  if (widget->isVisible() && number_text(text) &&
      text.size() <= certain_chars(quick, widget, control)) {
    return quick.own;
  }
  if (const auto it = quick.fitted.constFind(text); it != quick.fitted.constEnd()) return *it;
  const TextRoom room = room_for(widget, control);
  const QFont& own = quick.own;
  auto font_for = [&](layout::Fit fit) {
    // The own font itself, not an equal copy: a copy finds its face again
    // in Qt's font cache at its first measuring and drawing.
    if (fit.points == own.pointSizeF() && fit.stretch == own.stretch()) return own;
    QFont font = own;
    font.setPointSizeF(fit.points);
    font.setStretch(fit.stretch);
    return font;
  };
  // A long text (a paste) is measured by its first characters first: where
  // they are too wide already, so is the whole text, and a text of tens of
  // thousands of characters is not laid out once for every candidate size.
  const bool long_text = text.size() > kMeasuredFirst;
  const QString first = long_text ? text.first(kMeasuredFirst) : QString();
  const layout::Fit fit = layout::fit_text(control, room.drawable, [&](layout::Fit candidate) {
    const QFont font = font_for(candidate);
    if (long_text) {
      const double start = room.needed(room.widget, font, first);
      if (start > room.drawable) return start;
    }
    return room.needed(room.widget, font, text);
  });
  // Nor is such a text kept: the few a control shows again are short.
  if (long_text) return font_for(fit);
  if (quick.fitted.size() >= kFittedKept) quick.fitted.clear();
  return *quick.fitted.insert(text, font_for(fit));
}

void show_text(QLabel* label, const layout::Control& control, const QString& text) {
  apply(label, fitting_font(label, control, text));
  label->setText(text);
}

void show_text(QLineEdit* box, const layout::Control& control, const QString& text) {
  apply(box, fitting_font(box, control, text));
  // Rewriting an equal text would throw the player's cursor to the end.
  if (box->text() == text) return;
  if (auto* entry = dynamic_cast<EntryValidator*>(const_cast<QValidator*>(box->validator()))) {
    entry->write(text);
  } else {
    box->setText(text);
  }
}

void show_text(QComboBox* combo, const layout::Control& control, const QString& text) {
  // The edit alone: the open list keeps the box's own font.
  apply(combo->lineEdit(), fitting_font(combo, control, text));
  if (combo->currentText() != text) combo->setEditText(text);
}

void fit_current_text(QWidget* widget, const layout::Control& control) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    show_text(label, control, label->text());
  } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
    show_text(box, control, box->text());
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    show_text(combo, control, combo->currentText());
  }
}

}  // namespace tessaloom::qt

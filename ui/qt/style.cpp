#include "ui/qt/style.h"

#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <algorithm>

namespace tessaloom::qt {
namespace {

// One ring of width 1 just inside rect: top and left in one colour, bottom
// and right in the other.
void ring(QPainter* painter, const QRect& rect, const QColor& top_left,
          const QColor& bottom_right) {
  const int l = rect.left(), t = rect.top(), w = rect.width(), h = rect.height();
  painter->fillRect(l, t, w - 1, 1, top_left);
  painter->fillRect(l, t + 1, 1, h - 2, top_left);
  painter->fillRect(l, t + h - 1, w, 1, bottom_right);
  painter->fillRect(l + w - 1, t, 1, h - 1, bottom_right);
}

// The two rings of a Win32 edge, each a colour for its top and left and one
// for its bottom and right.
struct EdgeColours {
  QColor outer_top_left, outer_bottom_right, inner_top_left, inner_bottom_right;
};

// The Win32 edges in the palette's roles: a sunken edge is shadow over
// dark shadow at the top and left, highlight over light at the bottom and
// right; a raised one the other way round.
EdgeColours sunken(const QPalette& palette) {
  return {palette.color(QPalette::Dark), palette.color(QPalette::Light),
          palette.color(QPalette::Shadow), palette.color(QPalette::Midlight)};
}

EdgeColours raised(const QPalette& palette) {
  return {palette.color(QPalette::Midlight), palette.color(QPalette::Shadow),
          palette.color(QPalette::Light), palette.color(QPalette::Dark)};
}

// An edge round rect, in four overlapping fills (each fill costs far more
// than its pixels): every later fill leaves the bottom and right line of the
// one before it showing. The middle is left to the caller, to fill.
void edge(QPainter* painter, const QRect& rect, const EdgeColours& colours) {
  painter->fillRect(rect, colours.outer_bottom_right);
  painter->fillRect(rect.adjusted(0, 0, -1, -1), colours.outer_top_left);
  painter->fillRect(rect.adjusted(1, 1, -1, -1), colours.inner_bottom_right);
  painter->fillRect(rect.adjusted(1, 1, -2, -2), colours.inner_top_left);
}

// The same edge as two rings, round a middle already drawn.
void edge_round(QPainter* painter, const QRect& rect, const EdgeColours& colours) {
  ring(painter, rect, colours.outer_top_left, colours.outer_bottom_right);
  ring(painter, rect.adjusted(1, 1, -1, -1), colours.inner_top_left, colours.inner_bottom_right);
}

// A sunken box of one line, the frames' etched edge, in the pixels Qt's
// shaded rectangle gives it at one device pixel a pixel: a dark ring one
// pixel short of the bottom right, a light one inside it and along the
// outer bottom and right. Qt strokes those as lines, which costs the first
// frame more than filling them.
void etched_box(QPainter* painter, const QRect& rect, const QPalette& palette) {
  const int l = rect.left(), t = rect.top(), w = rect.width(), h = rect.height();
  const QColor dark = palette.color(QPalette::Dark), light = palette.color(QPalette::Light);
  painter->fillRect(l, t, w - 1, 1, dark);
  painter->fillRect(l, t + h - 2, w - 1, 1, dark);
  painter->fillRect(l, t + 1, 1, h - 3, dark);
  painter->fillRect(l + w - 2, t + 1, 1, h - 3, dark);
  painter->fillRect(l + 1, t + 1, w - 3, 1, light);
  painter->fillRect(l + 1, t + 2, 1, h - 4, light);
  painter->fillRect(l, t + h - 1, w, 1, light);
  painter->fillRect(l + w - 1, t, 1, h - 1, light);
}

void raised_button(QPainter* painter, const QRect& rect, const QPalette& palette) {
  edge(painter, rect, raised(palette));
  painter->fillRect(rect.adjusted(2, 2, -2, -2), palette.color(QPalette::Button));
}

// What a slider shows whatever its value: its background, the channel and
// the ticks.
const QPixmap& trackbar_ground(WindowStyle::Grounds& drawn, const QStyle& style,
                               const QStyleOptionSlider& slider, const QWidget* widget, int tick,
                               const QRect& thumb) {
  const QRect& whole = slider.rect;
  const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
  const WindowStyle::GroundKey key{whole.width(),  whole.height(),           qRound(ratio * 100),
                                   slider.minimum, slider.maximum,           slider.tickInterval,
                                   tick,           slider.palette.cacheKey()};
  if (const auto it = drawn.find(key); it != drawn.end()) return it->second;
  // A new palette makes new grounds; the old ones are not drawn again.
  constexpr std::size_t kGroundsKept = 32;
  if (drawn.size() >= kGroundsKept) drawn.clear();
  QPixmap ground(whole.size() * ratio);
  ground.setDevicePixelRatio(ratio);
  ground.fill(slider.palette.color(QPalette::Window));
  QPainter painter(&ground);
  const QRect groove =
      style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove, widget)
          .translated(-whole.topLeft());
  constexpr int kChannel = 4;
  edge(&painter,
       QRect(groove.left(), thumb.center().y() - whole.top() - kChannel / 2 + 1, groove.width(),
             kChannel),
       sunken(slider.palette));
  if (tick > 0) {
    const int length = style.pixelMetric(QStyle::PM_SliderLength, &slider, widget);
    const QColor ink = slider.palette.color(QPalette::WindowText);
    for (qint64 v = slider.minimum; v <= slider.maximum; v += slider.tickInterval) {
      const int x = QStyle::sliderPositionFromValue(slider.minimum, slider.maximum,
                                                    static_cast<int>(v), whole.width() - length) +
                    length / 2;
      painter.fillRect(x, whole.height() - tick + 1, 1, tick - 1, ink);
    }
  }
  painter.end();
  return drawn.emplace(key, ground).first->second;
}

// A Win32 trackbar: a sunken channel through the groove, a raised thumb
// where the platform style puts its handle (so a drag grabs what is drawn),
// and a tick below at every tick interval.
void trackbar(WindowStyle::Grounds& grounds, const QStyle& style, const QStyleOptionSlider& slider,
              QPainter* painter, const QWidget* widget) {
  const QPalette& palette = slider.palette;
  const QRect& whole = slider.rect;
  const bool ticks = slider.tickInterval > 0 && (slider.tickPosition & QSlider::TicksBelow);
  // The ticks' band under the thumb, whatever room the platform style would
  // give its own ticks (some give none).
  constexpr int kTickBand = 4;
  const int tick = ticks ? kTickBand : 0;
  QRect thumb = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle, widget);
  thumb.setTop(whole.top() + 1);
  thumb.setBottom(whole.bottom() - tick);
  painter->drawPixmap(whole.topLeft(),
                      trackbar_ground(grounds, style, slider, widget, tick, thumb));
  raised_button(painter, thumb, palette);
  if (slider.state & QStyle::State_HasFocus) {
    const QColor focus = palette.color(QPalette::Highlight);
    ring(painter, whole, focus, focus);
  }
}

}  // namespace

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
  if (element == PE_PanelLineEdit && frame) {
    const bool framed = frame->lineWidth > 0;
    if (framed) edge(painter, option->rect, sunken(option->palette));
    painter->fillRect(framed ? option->rect.adjusted(2, 2, -2, -2) : option->rect,
                      option->palette.brush(QPalette::Base));
    return;
  }
  if (element == PE_FrameLineEdit) {
    // The edge alone, round an edit a combo box has drawn inside it.
    edge_round(painter, option->rect, sunken(option->palette));
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void WindowStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
  if (element == CE_ShapedFrame && frame && frame->frameShape == QFrame::Box &&
      !(frame->state & (State_Sunken | State_Raised))) {
    const QColor ink = option->palette.color(QPalette::WindowText);
    QRect rect = option->rect;
    for (int i = 0; i < frame->lineWidth; ++i, rect.adjust(1, 1, -1, -1)) {
      ring(painter, rect, ink, ink);
    }
    return;
  }
  // Scaled, Qt's own lines, whose corners differ from these scaled.
  if (element == CE_ShapedFrame && frame && frame->frameShape == QFrame::Box &&
      (frame->state & State_Sunken) && frame->lineWidth == 1 && frame->midLineWidth == 0 &&
      painter->device()->devicePixelRatio() == 1 && option->rect.width() > 3 &&
      option->rect.height() > 3) {
    etched_box(painter, option->rect, option->palette);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

const QPalette& WindowStyle::shared_palette(const QPalette& palette) const {
  const auto it = std::find(palettes_.begin(), palettes_.end(), palette);
  if (it != palettes_.end()) return *it;
  // A window has a handful: each box's own, tinted, greyed, both. Past that
  // something else varies the colours, and keeping them all would be a leak
  // of its own.
  constexpr std::size_t kPalettesKept = 64;
  if (palettes_.size() >= kPalettesKept) palettes_.clear();
  return palettes_.emplace_back(palette);
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control == CC_Slider && slider && slider->orientation == Qt::Horizontal) {
    trackbar(grounds_, *this, *slider, painter, widget);
    return;
  }
  if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
      control == CC_ComboBox && combo) {
    QStyleOptionComboBox shared = *combo;
    shared.palette = shared_palette(combo->palette);
    QProxyStyle::drawComplexControl(control, &shared, painter, widget);
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace tessaloom::qt

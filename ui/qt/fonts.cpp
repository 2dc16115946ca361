#include "ui/qt/fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace tessaloom::qt {
namespace {

QString to_qstring(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void install_font_substitutes() {
  // Without these Qt picks a Latin face and draws the kana through fallback,
  // with Latin and Japanese glyphs of different widths side by side.
  QFont::insertSubstitutions(to_qstring(layout::kGothic),
                             {"IPAGothic", "Noto Sans Mono CJK JP", "monospace"});
  QFont::insertSubstitutions(to_qstring(layout::kPGothic),
                             {"IPAPGothic", "Noto Sans CJK JP", "sans-serif"});
  // The IPA faces have no bold: Qt emboldens their glyphs, by a stroke it
  // sizes for the unscaled font. On a scaled screen it draws cached glyphs
  // through the scale, so the stroke is halved at 2x and bold reads as
  // regular. Glyphs drawn as outlines are emboldened at their real size.
  const auto screens = QGuiApplication::screens();
  const bool scaled = std::any_of(screens.begin(), screens.end(),
                                  [](const QScreen* s) { return s->devicePixelRatio() != 1.0; });
  if (scaled && !qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE")) {
    qputenv("QT_MAX_CACHED_GLYPH_SIZE", "1");
  }
}

QFont font_for(layout::FontMark mark) {
  const layout::FontSpec& request = layout::font_spec(mark);
  QFont font(to_qstring(request.face));
  font.setPointSizeF(request.points);
  font.setWeight(request.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setStyleHint(request.face == layout::kGothic ? QFont::TypeWriter : QFont::SansSerif);
  // Every text the window shows is digits, Latin and kana, which the IPA
  // faces draw glyph for character: shaping them only costs, at every step.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

}  // namespace tessaloom::qt

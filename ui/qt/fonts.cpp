#include "ui/qt/fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace tessaloom::qt {
namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void InstallFontSubstitutes() {
  // Without these Qt picks a Latin face and draws the kana through fallback,
  // with Latin and Japanese glyphs of different widths side by side.
  QFont::insertSubstitutions(Q(layout::kGothic),
                             {"IPAGothic", "Noto Sans Mono CJK JP", "monospace"});
  QFont::insertSubstitutions(Q(layout::kPGothic), {"IPAPGothic", "Noto Sans CJK JP", "sans-serif"});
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

QFont FontFor(layout::FontMark mark) {
  const layout::FontSpec& request = layout::Font(mark);
  QFont font(Q(request.face));
  font.setPointSizeF(request.points);
  font.setWeight(request.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setStyleHint(request.face == layout::kGothic ? QFont::TypeWriter : QFont::SansSerif);
  return font;
}

}  // namespace tessaloom::qt

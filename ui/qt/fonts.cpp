#include "ui/qt/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>

#include "ui/qt/text.h"

namespace tessaloom::qt {
namespace {

// The first of the faces the system has, else the generic family, which
// fontconfig resolves. Without a Japanese face Qt picks a Latin one and
// draws the kana through fallback, with Latin and Japanese glyphs of
// different widths side by side.
QString first_installed(const QStringList& faces, const QString& generic) {
  for (const QString& face : faces) {
    if (QFontDatabase::hasFamily(face)) return face;
  }
  return generic;
}

// The family that draws a Windows face, worked out once: a font asked for
// by a family the system lacks is matched again through its substitutes for
// every size and weight the window loads.
const QString& family_for(std::string_view face) {
  static const QString gothic = first_installed(
      {to_qstring(layout::kGothic), "IPAGothic", "Noto Sans Mono CJK JP"}, "monospace");
  static const QString pgothic = first_installed(
      {to_qstring(layout::kPGothic), "IPAPGothic", "Noto Sans CJK JP"}, "sans-serif");
  return face == layout::kGothic ? gothic : pgothic;
}

}  // namespace

void prepare_fonts() {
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
  // The window's own face for whatever Qt draws without a font of ours: the
  // tooltips, the message box, and every widget while it is being made.
  // Otherwise a third face, the desktop's, is loaded for them alone.
  QGuiApplication::setFont(font_for(layout::FontMark::kWindow));
}

namespace {

QFont make_font(layout::FontMark mark) {
  const layout::FontSpec& request = layout::font_spec(mark);
  QFont font(family_for(request.face));
  font.setPointSizeF(request.points);
  font.setWeight(request.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setStyleHint(request.face == layout::kGothic ? QFont::TypeWriter : QFont::SansSerif);
  // The width a fitted font keeps when it only takes a smaller size: one
  // font, not a second of the same face and size that differs only in
  // asking for any width, each loaded and cached on its own.
  font.setStretch(QFont::Unstretched);
  // Every text the window shows is digits, Latin, kana and kanji, which the IPA
  // faces draw glyph for character: shaping them only costs, at every step.
  font.setStyleStrategy(QFont::PreferNoShaping);
  // Hinted by the faces' own instructions, as Windows draws them, not by
  // FreeType's auto-hinter: before its first glyph the auto-hinter measures
  // a hundred reference glyphs across each face, which maps 1.4 MB of each
  // font file and costs the start-up its slowest step.
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace

QFont font_for(layout::FontMark mark) {
  // One font a mark, shared by every widget and measure of that mark: each
  // font of its own looks its face up again in Qt's font cache.
  static const auto fonts = [] {
    std::array<QFont, layout::kFonts.size()> made;
    for (const layout::FontSpec& font : layout::kFonts) {
      made[static_cast<std::size_t>(font.mark)] = make_font(font.mark);
    }
    return made;
  }();
  return fonts[static_cast<std::size_t>(mark)];
}

}  // namespace tessaloom::qt

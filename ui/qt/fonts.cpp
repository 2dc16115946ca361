#include "ui/qt/fonts.h"

#include <QString>
#include <QStringList>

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

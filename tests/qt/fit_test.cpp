// Every text a control can hold, measured with the control's real font
// against the width it draws in: at the window's own size where it fits, at
// a smaller step no lower than the floor where it does not. Run at scale 1
// (96 dpi), 1.5 (144 dpi) and 2.
#include "ui/layout/fit.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <set>

#include "calc/speed.h"
#include "tests/qt/window_fixture.h"
#include "tests/support/held_texts.h"
#include "ui/qt/fit.h"
#include "ui/qt/fonts.h"

namespace tessaloom::qt::testing {
namespace {

std::string utf8_name(const QWidget* widget) {
  return widget->objectName().toStdString();
}

std::vector<const layout::Control*> controls_with_texts() {
  std::vector<const layout::Control*> rows;
  for (const layout::Control& c : layout::kControls) {
    if (!test::held_texts(c).empty()) rows.push_back(&c);
  }
  return rows;
}

class FitTest : public WindowTest, public ::testing::WithParamInterface<const layout::Control*> {};
}  // namespace
}  // namespace tessaloom::qt::testing

namespace tessaloom::layout {
void PrintTo(const Control* c, std::ostream* os) {
  *os << c->name;
}
}  // namespace tessaloom::layout

namespace tessaloom::qt::testing {
namespace {

TEST_P(FitTest, EveryTextTheControlCanHoldIsDrawnWhole) {
  const layout::Control& c = *GetParam();
  const QWidget* w = widget(c.name);
  const TextRoom room = room_for(w, c);
  std::vector<std::string> cut;
  std::vector<std::pair<double, QString>> tightest;
  double widest = 0;
  for (const std::string& utf8 : test::held_texts(c)) {
    const QString text = QString::fromStdString(utf8);
    const QFont font = fitting_font(w, c, text);
    const double needed = room.needed(room.widget, font, text);
    widest = std::max(widest, needed);
    if (font.pointSizeF() < layout::kFloorPoints || needed > room.drawable) {
      cut.push_back('"' + utf8 + "\" " + std::to_string(needed));
    }
    tightest.emplace_back(needed / font.pointSizeF(), text);
  }
  EXPECT_TRUE(cut.empty()) << c.name << ": " << cut.size() << " texts cut in " << room.drawable
                           << " px (widest " << widest << "), first " << cut.front() << ", last "
                           << cut.back();
  auto* edit = qobject_cast<QLineEdit*>(const_cast<QWidget*>(room.widget));
  if (edit == nullptr) return;
  // A line edit scrolls a text it cannot hold: shown, the widest texts have
  // their first character at the edit's left and their last at its right.
  std::sort(tightest.begin(), tightest.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < tightest.size() && i < 3; ++i) {
    const QString& text = tightest[i].second;
    if (auto* combo = qobject_cast<QComboBox*>(widget(c.name))) {
      show_text(combo, c, text);
    } else {
      show_text(edit, c, text);
    }
    edit->grab();  // lays the text out as a paint does
    const QRect inside = edit->contentsRect();
    const int middle = inside.center().y();
    EXPECT_EQ(edit->cursorPositionAt({inside.left(), middle}), 0) << text.toStdString();
    EXPECT_EQ(edit->cursorPositionAt({inside.right(), middle}), text.size()) << text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, FitTest, ::testing::ValuesIn(controls_with_texts()),
                         [](const auto& info) {
                           std::string name(info.param->name);
                           std::erase_if(name, [](char ch) { return ch == '(' || ch == ')'; });
                           return name;
                         });

// The font steps down for the one text that needs it and back up for the next.
TEST_F(WindowTest, AFontStepsDownForAWideTextAndBackUpForTheNext) {
  struct Case {
    const char* control;
    const char* wide;
    const char* narrow;
  };
  for (const Case& k :
       {Case{"txt_myStr", "-32768", "75"}, Case{"lbl_myWepName", "double bladed staff", "axe"},
        Case{"lbl_myWepSPD2", "-19600", "46"}}) {
    const layout::Control& c = *layout::find_control(k.control);
    QWidget* w = widget(k.control);
    const QFont own = font_for(c.font);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      show_text(label, c, k.wide);
      EXPECT_LT(label->font().pointSizeF(), own.pointSizeF()) << k.control;
      show_text(label, c, k.narrow);
    } else {
      auto* box = qobject_cast<QLineEdit*>(w);
      show_text(box, c, k.wide);
      EXPECT_LT(box->font().pointSizeF(), own.pointSizeF()) << k.control;
      show_text(box, c, k.narrow);
    }
    EXPECT_EQ(w->font().pointSizeF(), own.pointSizeF()) << k.control;
    EXPECT_EQ(Shown(w), k.narrow);
  }
}

// The window shows the core's results through the fit: a large flat increase
// gives a five-digit total, which only a smaller size holds.
TEST_F(WindowTest, TheWindowShowsALargeTotalAtTheSizeThatHoldsIt) {
  const layout::Control& c = *layout::find_control("txt_myTotalDMG");
  auto* total = as<QLineEdit>("txt_myTotalDMG");
  Type("txt_myDMGup", "3e4");
  ASSERT_EQ(Shown(total), "30100");
  EXPECT_LT(total->font().pointSizeF(), layout::font_spec(c.font).points);
  const TextRoom room = room_for(total, c);
  EXPECT_LE(room.needed(total, total->font(), total->text()), room.drawable);
  Type("txt_myDMGup", "0");
  EXPECT_EQ(Shown(total), "100");
  EXPECT_EQ(total->font().pointSizeF(), layout::font_spec(c.font).points);
}

// The total reads with its "%" beside it, never run into it: between the
// last digit's ink and the sign's a column stays clear, whatever the total.
TEST_F(WindowTest, TheTotalKeepsClearOfItsPercentSign) {
  const layout::Control& c = *layout::find_control("txt_myTotalDMG");
  auto* total = as<QLineEdit>("txt_myTotalDMG");
  QWidget* percent = widget("Label2");
  const QRect area = QRect(total->geometry().topLeft(), percent->geometry().bottomRight())
                         .intersected(percent->geometry().united(total->geometry()));
  for (const char* text : {"100", "-395", "1292", "30522"}) {
    show_text(total, c, text);
    const QImage image = total->parentWidget()->grab(area).toImage();
    const double scale = image.devicePixelRatio();
    auto inked = [&](int x) {
      for (int y = 0; y < image.height(); ++y) {
        if (qGray(image.pixel(x, y)) < 96) return true;
      }
      return false;
    };
    // From the right: the sign's ink, then clear columns, then the digits'.
    int x = image.width() - 1;
    while (x >= 0 && !inked(x)) --x;
    while (x >= 0 && inked(x)) --x;
    int clear = 0;
    while (x >= 0 && !inked(x)) --x, ++clear;
    EXPECT_GE(clear / scale, 1.0) << text;
  }
}

// The speed box holds two typed characters at its own size and a third only
// smaller: the font follows the typing, both ways.
TEST_F(WindowTest, TypingIntoTheSpeedBoxRefitsItsFont) {
  auto* edit = as<QComboBox>("Combo1")->lineEdit();
  const double own = layout::font_spec(layout::find_control("Combo1")->font).points;
  Type("Combo1", "-98");
  EXPECT_LT(edit->font().pointSizeF(), own);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(Shown(widget("Combo1")), "-9");
  EXPECT_EQ(edit->font().pointSizeF(), own);
}

// Ink, not advance: where the glyphs of a cell's text really stand, at the
// size the fit gives that text.
struct Ink {
  double left, right;
};
Ink ink_of(const QLabel* cell, const QString& text) {
  const QFont font = fitting_font(cell, *layout::find_control(utf8_name(cell)), text);
  const QFontMetricsF metrics(font, const_cast<QLabel*>(cell));
  const QRectF ink = metrics.tightBoundingRect(text);
  const double start = cell->x() + (cell->width() - metrics.horizontalAdvance(text)) / 2;
  return {start + ink.left(), start + ink.right()};
}

// A negative time stands only in column 0, with "-" in every other column.
bool is_alone(const QString& text) {
  return text.startsWith('-') && text != "-";
}

// The texts of a cell whose ink is widest at the size each is drawn.
std::vector<QString> widest_inks(const QLabel* cell, bool alone) {
  std::vector<std::pair<double, QString>> inks;
  for (const std::string& t : test::held_texts(*layout::find_control(utf8_name(cell)))) {
    const QString text = QString::fromStdString(t);
    if (is_alone(text) != alone) continue;
    const Ink ink = ink_of(cell, text);
    inks.emplace_back(ink.right - ink.left, text);
  }
  std::sort(inks.begin(), inks.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<QString> widest;
  for (std::size_t i = 0; i < inks.size() && i < 8; ++i) widest.push_back(inks[i].second);
  return widest;
}

// The breakpoint table reads as columns even when neighbouring cells hold
// their widest texts: three-digit staminas ("299" beside "288"), times like
// 99.5 beside 98.5; a negative time in column 0 beside a "-".
TEST_F(WindowTest, NeighbouringBreakpointCellsKeepAVisibleGap) {
  for (Field (*row)(int) : {&spd_field, &spd_at_field}) {
    for (int i = 0; i + 1 < kBreakpointColumns; ++i) {
      auto* left = as<QLabel>(info_of(row(i)).name);
      auto* right = as<QLabel>(info_of(row(i + 1)).name);
      const auto pairs = {std::pair{widest_inks(left, false), widest_inks(right, false)},
                          std::pair{widest_inks(left, true), std::vector<QString>{"-"}}};
      for (const auto& [left_texts, right_texts] : pairs) {
        for (const QString& a : left_texts) {
          for (const QString& b : right_texts) {
            const double gap = ink_of(right, b).left - ink_of(left, a).right;
            EXPECT_GE(gap, 3.0) << info_of(row(i)).name << " \"" << a.toStdString()
                                << "\" beside \"" << b.toStdString() << '"';
          }
        }
      }
    }
  }
}

// How much ink a label's text lays down, in unscaled pixels of full black.
double ink_of(const QFont& font) {
  QLabel label("ダメージ増加率 1292");
  label.setFont(font);
  label.resize(240, 40);
  const QImage image = label.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
  double ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
  }
  return ink / 255 / (image.devicePixelRatio() * image.devicePixelRatio());
}

// The bold faces have no bold file: the emboldening must not thin out when
// the screen is scaled. At scale 1 the bold marks lay down 18 to 35 % more
// ink than the same face regular; drawn through a scale of 2 that fell to
// 9 to 17 %, at 1.5 to 12 to 23 %.
TEST(BoldFaces, KeepTheirWeightAtEveryScale) {
  struct Case {
    layout::FontMark mark;
    double more_ink;
  };
  for (const Case& k : {Case{layout::FontMark::G15B, 1.3}, Case{layout::FontMark::P14B, 1.27},
                        Case{layout::FontMark::P11B, 1.21}, Case{layout::FontMark::P9B, 1.15}}) {
    const QFont bold = font_for(k.mark);
    QFont regular = bold;
    regular.setWeight(QFont::Normal);
    EXPECT_GE(ink_of(bold) / ink_of(regular), k.more_ink)
        << layout::font_spec(k.mark).points << " pt";
  }
}

// Every character of the help page leaves ink in the page's own font, at
// least a pixel's worth: with the faces' full hinting IPAGothic drew "_" with
// none at 7 to 12 pt, and the page read "tessaloom relay.exe".
TEST_F(WindowTest, EveryCharacterOfTheHelpPageIsDrawn) {
  QTest::keyClick(window_.get(), Qt::Key_F1);
  auto* dialog = window_->findChild<QDialog*>("help");
  ASSERT_NE(dialog, nullptr);
  const auto* page = dialog->findChild<QPlainTextEdit*>();
  ASSERT_NE(page, nullptr);
  std::set<QChar> seen;
  std::string faint;
  for (const QChar ch : page->toPlainText()) {
    if (ch.isSpace() || !seen.insert(ch).second) continue;
    // Black on white, at the page's device pixel ratio, with room around it.
    const qreal ratio = page->devicePixelRatioF();
    const QFontMetrics metrics(page->font());
    QImage image(QSize(metrics.maxWidth() + 8, metrics.height() + 8) * ratio,
                 QImage::Format_Grayscale8);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setFont(page->font());
      painter.setPen(Qt::black);
      painter.drawText(QPointF(4, 4 + metrics.ascent()), QString(ch));
    }
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
    }
    ink /= 255 * image.devicePixelRatio() * image.devicePixelRatio();
    if (ink < 1) faint += QString(ch).toStdString() + " (" + std::to_string(ink) + " pixels) ";
  }
  EXPECT_GT(seen.size(), 100u);
  EXPECT_EQ(faint, "") << "in " << page->font().family().toStdString() << " "
                       << page->font().pointSizeF() << " pt";
}

TEST_F(WindowTest, BreakpointRowsExplainThemselvesInEnglish) {
  for (int i = 0; i < kBreakpointColumns; ++i) {
    EXPECT_EQ(widget(info_of(spd_field(i)).name)->toolTip(), "stamina");
    EXPECT_EQ(widget(info_of(spd_at_field(i)).name)->toolTip(), "swing time in seconds");
  }
}

}  // namespace
}  // namespace tessaloom::qt::testing

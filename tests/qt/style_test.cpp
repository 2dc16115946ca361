// The window draws its boxes, bordered labels and sliders with the Win32
// window's straight edges, and a slider's thumb where a drag grabs it.
#include "ui/qt/style.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <memory>

#include "tests/qt/window_fixture.h"

namespace tessaloom::qt::testing {
namespace {

class StyleTest : public WindowTest {
 protected:
  QImage Drawn(std::string_view name) const {
    return widget(name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QRgb Role(std::string_view name, QPalette::ColorRole role) const {
    return widget(name)->palette().color(role).rgb();
  }
};

// The platform style under the window's, noting the palette each combo box
// is drawn with: it names the pictures it keeps by that palette's key.
class PaletteNoting : public QProxyStyle {
 public:
  explicit PaletteNoting(QSet<qint64>& keys)
      : QProxyStyle(QStyleFactory::create("Fusion")), keys_(keys) {}
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    if (control == CC_ComboBox) keys_.insert(option->palette.cacheKey());
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
  QSet<qint64>& keys_;
};

// A box marked and cleared a thousand times must not leave a thousand sets of
// pictures behind: every tint it takes is a new palette to Qt.
TEST(StylePaletteTest, AComboBoxIsDrawnWithOnePalettePerSetOfColours) {
  QSet<qint64> keys;
  WindowStyle style(new PaletteNoting(keys));
  QComboBox box;
  box.setEditable(true);
  box.resize(120, 22);
  QImage image(box.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  auto draw = [&](const QPalette& palette) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = true;
    option.palette = palette;
    style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &box);
  };
  auto tinted = [](QColor tint) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, tint);
    return palette;
  };
  for (int i = 0; i < 5; ++i) {
    draw(tinted(QColor(255, 200, 200)));
    draw(QApplication::palette());
  }
  EXPECT_EQ(keys.size(), 2);
  draw(tinted(QColor(200, 255, 200)));
  EXPECT_EQ(keys.size(), 3) << "other colours are drawn in their own";
}

TEST_F(StyleTest, ABoxHasTheSunkenEdgeOfAWin32Box) {
  for (const char* name : {"txt_myStr", "txt_myDMGup"}) {
    SCOPED_TRACE(name);
    const QImage image = Drawn(name);
    const int r = image.width() - 1, b = image.height() - 1;
    struct Pixel {
      int x, y;
      QPalette::ColorRole role;
    };
    const Pixel pixels[] = {
        {0, 0, QPalette::Dark},         {r - 1, 0, QPalette::Dark},
        {0, b - 1, QPalette::Dark},     {r, 0, QPalette::Light},
        {0, b, QPalette::Light},        {r, b, QPalette::Light},
        {1, 1, QPalette::Shadow},       {r - 2, 1, QPalette::Shadow},
        {r - 1, 1, QPalette::Midlight}, {1, b - 1, QPalette::Midlight},
        {2, 2, QPalette::Base},         {r - 2, b - 2, QPalette::Base},
    };
    for (const Pixel& p : pixels) {
      EXPECT_EQ(image.pixel(p.x, p.y), Role(name, p.role)) << p.x << "," << p.y;
    }
  }
}

TEST_F(StyleTest, ABorderedLabelHasAOnePixelRingInItsTextColour) {
  const QImage image = Drawn("lbl_myTACDMG");
  const QRgb ink = Role("lbl_myTACDMG", QPalette::WindowText);
  const int r = image.width() - 1, b = image.height() - 1;
  for (const QPoint p :
       {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b), QPoint(r / 2, 0)}) {
    EXPECT_EQ(image.pixel(p), ink) << p.x() << "," << p.y();
  }
  EXPECT_EQ(image.pixel(1, 1), Role("lbl_myTACDMG", QPalette::Window));
}

// Where a colour runs along one row of a drawing.
std::pair<int, int> Columns(const QImage& image, int row, QRgb colour) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (image.pixel(x, row) != colour) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

// The frames' etched edge is filled, not stroked, in the very pixels the
// platform style strokes: a table of sizes, the smallest a frame can be
// among them.
TEST(WindowStyleFrames, AFrameIsDrawnInThePlatformStylesOwnPixels) {
  WindowStyle window_style(QStyleFactory::create("Fusion"));
  const std::unique_ptr<QStyle> platform(QStyleFactory::create("Fusion"));
  for (const QSize size : {QSize(169, 217), QSize(137, 65), QSize(5, 5), QSize(4, 9)}) {
    QFrame frame;
    frame.setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame.resize(size);
    auto drawn = [&](QStyle& style) {
      QImage image(size, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      QStyleOptionFrame option;
      option.initFrom(&frame);
      option.frameShape = QFrame::Box;
      option.state |= QStyle::State_Sunken;
      option.lineWidth = 1;
      option.midLineWidth = 0;
      style.drawControl(QStyle::CE_ShapedFrame, &option, &painter, &frame);
      return image;
    };
    EXPECT_EQ(drawn(window_style), drawn(*platform)) << size.width() << "x" << size.height();
  }
}

TEST_F(StyleTest, ASliderDrawsItsThumbWhereTheStyleLetsADragGrabIt) {
  auto* slider = as<QSlider>("sld_myTAC");
  for (const int value : {slider->minimum(), 60, slider->maximum()}) {
    SCOPED_TRACE(value);
    slider->setValue(value);
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = value;
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_All;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    const QImage image = Drawn("sld_myTAC");
    // The thumb's inner highlight, just under its top: nothing else on
    // that row is drawn in it.
    const auto [first, last] = Columns(image, 2, Role("sld_myTAC", QPalette::Light));
    EXPECT_EQ(first, handle.left() + 1);
    EXPECT_EQ(last, handle.right() - 2);
  }
}

// Over whichever style the player chose, a slider has a tick at every tick
// interval: some styles leave no room for their own ticks.
TEST(WindowStyleTicks, ASliderShowsEveryTickOverAnyPlatformStyle) {
  for (const char* base : {"fusion", "windows"}) {
    SCOPED_TRACE(base);
    WindowStyle style{QString::fromLatin1(base)};
    QSlider slider(Qt::Horizontal);
    slider.setStyle(&style);
    slider.setRange(0, 120);
    slider.setTickInterval(20);
    slider.setTickPosition(QSlider::TicksBelow);
    slider.resize(65, 17);
    const QImage image = slider.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ink = slider.palette().color(QPalette::WindowText).rgb();
    int ticks = 0;
    for (int x = 0; x < image.width(); ++x) ticks += image.pixel(x, image.height() - 1) == ink;
    EXPECT_EQ(ticks, 7);
  }
}

}  // namespace
}  // namespace tessaloom::qt::testing

// Twips and points to pixels: where rounding lands for the sizes the window uses.
#include "ui/win32/geometry.h"

#include <gtest/gtest.h>

#include "ui/win32/fonts.h"

namespace tessaloom::win32 {
namespace {

struct FontHeightCase {
  const char* name;
  double points;
  int dpi;
  int pixels;  // character height, as CreateFontW's negative height
};

class FontHeightTest : public ::testing::TestWithParam<FontHeightCase> {};

TEST_P(FontHeightTest, RoundsTheExactPointSizeOnce) {
  EXPECT_EQ(font_height(GetParam().points, GetParam().dpi), -GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FontHeightTest,
    ::testing::Values(FontHeightCase{"NinePointsAt96", 9, 96, 12},
                      // 15.75 pt is exactly 21 px; rounding the points first would give 21.33.
                      FontHeightCase{"FractionalPointsExactAt96", 15.75, 96, 21},
                      FontHeightCase{"ElevenQuarterAt96", 11.25, 96, 15},
                      FontHeightCase{"FourteenQuarterAt96", 14.25, 96, 19},
                      // 14.25 pt at 120 dpi is 23.75 px.
                      FontHeightCase{"NearestPixelAt120", 14.25, 120, 24},
                      // 15.75 pt at 144 dpi is 31.5 px: the half goes up.
                      FontHeightCase{"HalfPixelAt144GoesUp", 15.75, 144, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TwipsToPixels, NeighboursThatTouchInTwipsTouchInPixelsAtAnyDpi) {
  // frm(2) ends where nothing begins, frm(0) starts 105 twips further; at
  // 144 dpi 2535 twips is 253.5 px: both edges must round alike.
  for (int dpi : {96, 120, 144, 168, 192}) {
    const RECT left = twips_to_pixels(layout::Rect{0, 0, 2535, 3255}, dpi);
    const RECT right = twips_to_pixels(layout::Rect{2535, 0, 105, 3255}, dpi);
    EXPECT_EQ(left.right, right.left) << dpi;
  }
  EXPECT_EQ(twips_to_pixels(6660, 96), 444);
  EXPECT_EQ(twips_to_pixels(3270, 96), 218);
  EXPECT_EQ(twips_to_pixels(2535, 144), 254);  // 253.5
}

}  // namespace
}  // namespace tessaloom::win32

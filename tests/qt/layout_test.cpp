// Facts of the layout table that a front-end relies on without checking.
#include "ui/layout/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/support/held_texts.h"
#include "ui/layout/fit.h"

namespace tessaloom::layout {
namespace {

bool lies_inside(const Rect& inner, int width, int height) {
  return inner.left >= 0 && inner.top >= 0 && inner.left + inner.width <= width &&
         inner.top + inner.height <= height;
}

bool takes_focus(const Control& c) {
  return c.visible && (c.kind == Kind::kTextBox || c.kind == Kind::kSlider ||
                       c.kind == Kind::kCombo || c.kind == Kind::kButton);
}

TEST(LayoutTable, NamesAreUnique) {
  std::set<std::string_view> names;
  for (const Control& c : kControls) EXPECT_TRUE(names.insert(c.name).second) << c.name;
}

TEST(LayoutTable, EveryCalculatorFieldIsShownOnceWithTheCoresFirstText) {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const auto field = static_cast<Field>(i);
    const auto count = std::count_if(kControls.begin(), kControls.end(),
                                     [field](const Control& c) { return c.field == field; });
    ASSERT_EQ(count, 1) << info_of(field).name;
    const Control& c = control_for(field);
    EXPECT_EQ(c.name, info_of(field).name);
    EXPECT_EQ(c.text, info_of(field).initial) << c.name;
  }
}

TEST(LayoutTable, EverySliderIsShownOnceWithItsCoreName) {
  for (const SliderInfo& info : kSliders) {
    const Control* c = find_control(info.name);
    ASSERT_NE(c, nullptr) << info.name;
    EXPECT_EQ(c->kind, Kind::kSlider);
    ASSERT_TRUE(c->slider.has_value());
    EXPECT_EQ(info_of(*c->slider).name, info.name);
  }
  EXPECT_EQ(std::count_if(kControls.begin(), kControls.end(),
                          [](const Control& c) { return c.kind == Kind::kSlider; }),
            static_cast<long>(kSliderCount));
}

TEST(LayoutTable, TabOrderVisitsEveryFocusableControlOnce) {
  std::set<std::string_view> in_order(kTabOrder.begin(), kTabOrder.end());
  EXPECT_EQ(in_order.size(), kTabOrder.size()) << "a control is visited twice";
  for (const Control& c : kControls) {
    EXPECT_EQ(takes_focus(c), in_order.count(c.name) == 1) << c.name;
  }
}

// The moves a player notices: the weapon boxes out of their stacking order,
// the wrap from the last stop, and the focus at start.
TEST(LayoutTable, TabOrderSteps) {
  struct Step {
    std::string_view from, to;
  };
  const Step steps[] = {
      {"txt_myLBJ", "sld_myLBJ"},       {"sld_myLBJ", "sld_myDMGup"},
      {"sld_myDMGup", "txt_myDMGup"},   {"txt_myDMGup", "Command1"},
      {"Command1", "txt_myTotalDMG"},   {"txt_myTotalDMG", "cmb_myWepon1"},
      {"cmb_myWepon1", "cmb_myWepon4"}, {"cmb_myWepon4", "cmb_myWepon6"},
      {"cmb_myWepon6", "cmb_myWepon2"}, {"cmb_myWepon8", "Combo1"},
      {"Combo1", "txt_myStr"},
  };
  for (const Step& step : steps) {
    const auto* at = std::find(kTabOrder.begin(), kTabOrder.end(), step.from);
    ASSERT_NE(at, kTabOrder.end()) << step.from;
    const auto* next = at + 1 == kTabOrder.end() ? kTabOrder.begin() : at + 1;
    EXPECT_EQ(*next, step.to) << "Tab from " << step.from;
  }
  EXPECT_EQ(kTabOrder.front(), "txt_myStr");
}

TEST(LayoutTable, VisibleControlsLieInsideTheirFramesAndFramesInsideTheWindow) {
  for (const Control& c : kControls) {
    if (c.kind == Kind::kFrame) {
      EXPECT_TRUE(c.frame.empty()) << c.name;
      EXPECT_TRUE(lies_inside(c.rect, kClientWidth, kClientHeight)) << c.name;
      continue;
    }
    const Control* frame = find_control(c.frame);
    ASSERT_NE(frame, nullptr) << c.name << " in " << c.frame;
    ASSERT_EQ(frame->kind, Kind::kFrame) << c.name;
    const bool inside = lies_inside(c.rect, frame->rect.width, frame->rect.height);
    // The catalogue columns are kept below the frame's visible area.
    EXPECT_EQ(inside, c.visible) << c.name;
  }
}

TEST(LayoutTable, ButtonCoversAllOfItsPercentLabelButTheLeftEdge) {
  const Control& label = *find_control("Label4");
  const Control& button = *find_control("Command1");
  EXPECT_EQ(button.rect.left - label.rect.left, 120);
  EXPECT_LE(label.rect.left + label.rect.width, button.rect.left + button.rect.width);
  EXPECT_GE(label.rect.top, button.rect.top);
  EXPECT_LE(label.rect.top + label.rect.height, button.rect.top + button.rect.height);
}

std::size_t height_of(std::string_view name) {
  const auto& order = drawing_order();
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), find_control(name)) -
                                  order.begin());
}

TEST(LayoutTable, DrawingOrderHoldsEveryRowOnce) {
  const auto& order = drawing_order();
  EXPECT_EQ(std::set<const Control*>(order.begin(), order.end()).size(), kControls.size());
  EXPECT_EQ(order.size(), kControls.size());
}

// Where two rows overlap, the one whose text changes lies on top of a
// caption or a slider; of two alike, as the drawing order says.
TEST(LayoutTable, DrawingOrderPutsChangingTextsOverWhatTheyTouch) {
  struct Case {
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {"Command1", "Label4"},           // the button over its percent sign
      {"txt_myStr", "txt_myDex"},       // the upper box's lower edge whole
      {"txt_myDMGup", "sld_myDMGup"},   // a box over the slider it touches
      {"txt_myDex", "sld_myStr"},       // and over a slider's corner
      {"sld_myStr", "sld_myDex"},       // the upper slider's ticks whole
      {"txt_myStr", "lbl(0)"},          // a box over its caption
      {"lbl_myWepName", "lbl(8)"},      // a result over a caption below it
      {"lbl_myWepMaxDMG2", "lbl(13)"},  // and over one it meets
      {"lbl(8)", "frm(3)"},             // a frame beneath what it holds
      {"frm(0)", "frm(4)"},             // its bottom edge whole over the table's frame
  };
  for (const Case& c : cases) EXPECT_GT(height_of(c.upper), height_of(c.lower)) << c.upper;
  // Each weapon box over the one above it.
  for (int group = 2; group <= kGroupCount; ++group) {
    EXPECT_GT(height_of(info_of(weapon_combo_field(group)).name),
              height_of(info_of(weapon_combo_field(group - 1)).name));
  }
}

TEST(LayoutTable, OnlyTheSevenEntryBoxesStopAtThreeCharacters) {
  for (const Control& c : kControls) {
    const bool entry = c.field && info_of(*c.field).kind == FieldKind::kEntry;
    EXPECT_EQ(c.max_length, entry ? 3 : 0) << c.name;
    if (c.kind == Kind::kTextBox) {
      EXPECT_EQ(c.align, Align::kRight) << c.name;
    }
  }
  EXPECT_EQ(find_control("txt_myTotalDMG")->kind, Kind::kTextBox);
}

TEST(LayoutTable, ListsHoldTheCoresEntriesInTheirOrder) {
  const auto speed = list_entries(*find_control("Combo1"));
  EXPECT_TRUE(
      std::equal(speed.begin(), speed.end(), kSpeedIncreaseList.begin(), kSpeedIncreaseList.end()));
  for (int group = 1; group <= kGroupCount; ++group) {
    const Control& box = control_for(weapon_combo_field(group));
    const auto entries = list_entries(box);
    const auto names = group_list(group);
    EXPECT_TRUE(std::equal(entries.begin(), entries.end(), names.begin(), names.end())) << group;
    // The opening caption is no entry of the list.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), box.text), 0) << group;
  }
  const auto speeds = list_entries(*find_control("lst_WepSpeed"));
  ASSERT_EQ(speeds.size(), static_cast<std::size_t>(kWeaponCount));
  EXPECT_EQ(speeds[47], "25");  // bow
}

TEST(LayoutTable, FontsAndColoursAsMarked) {
  for (const Control& c : kControls) EXPECT_EQ(font_spec(c.font).charset, 128) << c.name;
  EXPECT_DOUBLE_EQ(font_spec(FontMark::G15B).points, 15.75);
  EXPECT_EQ(font_spec(FontMark::P14B).weight, 700);
  EXPECT_EQ(find_control("lbl_myWepSPD2")->fore, Colour::kPureRed);
  for (const char* bonus : {"lbl_myStrDMG", "lbl_myTACDMG", "lbl_myANADMG", "lbl_myLBJDMG"}) {
    const Control& c = *find_control(bonus);
    EXPECT_EQ(c.border, Border::kFlat) << bonus;
    EXPECT_EQ(c.back, Colour::kWindow) << bonus;
    EXPECT_EQ(c.fore, Colour::kWindowText) << bonus;
    EXPECT_FALSE(c.hint.empty()) << bonus;
  }
}

TEST(LayoutTable, ClientRectAddsTheFrameOffset) {
  EXPECT_EQ(client_rect(*find_control("lbl_Spd(9)")),
            (Rect{2640 + 188 + 3240, 2280 + 240, 360, 255}));
  EXPECT_EQ(client_rect(*find_control("frm(3)")), (Rect{4560, 0, 2055, 2295}));
}

// The fit's choice, with a stand-in for a toolkit's measuring: a text of n
// characters is n × points × stretch / 100 wide.
TEST(Fit, PicksTheOwnSizeAStepDownTheFloorOrANarrowedFloor) {
  const Control& box = *find_control("txt_myStr");  // 9 points
  struct Case {
    const char* name;
    double characters;
    double drawable;
    Fit expected;
  };
  const Case cases[] = {
      {"FitsAtItsOwnSize", 4, 36, {9}},
      {"OneStepDown", 4, 35.9, {8.5}},
      {"TheLargestStepThatFits", 6, 45, {7.5}},
      {"ExactlyTheFloor", 6, 42, {7}},
      {"NarrowedAtTheFloor", 6, 40, {7, 95}},
      {"NarrowedAsLittleAsNeeded", 6, 37.8, {7, 90}},
      {"NothingFitsGivesTheNarrowestFloor", 6, 20, {kFloorPoints, kNarrowestStretch}},
  };
  for (const Case& c : cases) {
    const Fit fit = fit_text(box, c.drawable,
                             [&](Fit f) { return c.characters * f.points * f.stretch / 100.0; });
    EXPECT_EQ(fit, c.expected) << c.name << ": " << fit.points << " pt at " << fit.stretch << " %";
  }
}

bool holds(const Control& c, std::string_view text) {
  const auto texts = test::held_texts(c);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The extremes each control must show whole, from the rules: what "data get"
// can write, the widest bonus, total and damage, the cells' texts.
TEST(Fit, EachControlHoldsTheExtremesItsFieldCanGet) {
  struct Case {
    const char* control;
    const char* text;
    bool held;
  };
  const Case cases[] = {
      {"txt_myStr", "-32768", true},      // an attribute reply's low half, signed
      {"txt_myStr", "32768", true},       // its magnitude, with an even high half
      {"txt_myTAC", "-3276", true},       // a skill reply in tenths
      {"txt_myTAC", "-32768", false},     // never: a skill is divided by 10
      {"txt_myDMGup", "3e4", true},       // three typed characters
      {"txt_myDMGup", "-32768", false},   // typed only
      {"lbl_myStrDMG", "-99", true},      // strength -330
      {"lbl_myLBJDMG", "109", true},      // Lumberjacking 495
      {"txt_myTotalDMG", "-395", true},   // every bonus at -99, a flat -99
      {"txt_myTotalDMG", "30522", true},  // every bonus at its top, a flat 3e4
      {"txt_myTotalDMG", "30523", false},
      {"lbl_myWepMaxDMG2", "327", true},  // base 20 at the largest total that fits
      {"lbl_myWepMaxDMG2", "328", false},
      {"lbl_myWepSPD2", "-19600", true},  // base 60 at an increase of -32768
      {"lbl_Spd(3)", "299", true},
      {"lbl_SPDat(0)", "-181.5", true},  // adjusted speed -1: column 0 alone
      {"lbl_SPDat(1)", "-181.5", false},
      {"lbl_SPDat(9)", "99.5", true},
      {"cmb_myWepon8", "Bow     2h", true},  // after a pick in group 5
      {"cmb_myWepon5", "double bladed staff", true},
      {"lbl_myWepName", "Bare Hands", true},
      {"Label1", "ダメージ増加率", false},  // a caption never changes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holds(*find_control(c.control), c.text), c.held)
        << c.control << " \"" << c.text << '"';
  }
}

}  // namespace
}  // namespace tessaloom::layout

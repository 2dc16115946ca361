#include "calc/field_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace tessaloom {
namespace {

FieldText Holding(std::string_view text) {
  FieldText field;
  field.assign(text);
  return field;
}

// Around the block's size, an embedded NUL, and the longest entry a box takes.
TEST(FieldText, KeepsEveryTextWhole) {
  const std::string nul_inside("1\0002", 3);
  for (const std::string& text :
       {std::string(), std::string("7"), std::string(22, 'a'), std::string(23, 'b'),
        std::string(24, 'c'), std::string(32767, '5'), nul_inside}) {
    EXPECT_EQ(Holding(text).view(), text) << text.size();
    EXPECT_TRUE(Holding(text) == Holding(text)) << text.size();
  }
}

// Texts that share the block's bytes or a prefix are still told apart.
TEST(FieldText, TellsNearTextsApart) {
  struct Pair {
    std::string a, b;
  };
  for (const Pair& pair : {Pair{"1", std::string("1\0", 2)}, Pair{"", std::string("\0", 1)},
                           Pair{std::string(23, 'x'), std::string(24, 'x')},
                           Pair{std::string(30, 'x'), std::string(30, 'x') + "y"},
                           Pair{std::string(30, 'x'), std::string(29, 'x') + "y"}}) {
    EXPECT_FALSE(Holding(pair.a) == Holding(pair.b)) << pair.a.size() << " " << pair.b.size();
  }
  EXPECT_FALSE(Holding(std::string(40, '1')).holds(InlineText()))
      << "a long text is no short one, not even the empty text";
  EXPECT_EQ(InlineText::of(std::string(23, 'x')).view(), std::string(23, 'x'));
  EXPECT_THROW(InlineText::of(std::string(24, 'x')), std::length_error) << "no block holds it";
}

// The observer's check keeps the old text while the new one is written:
// every way between short and long.
TEST(FieldText, HandsOverTheOldTextBeforeANewOne) {
  const std::string short_text = "35", long_one(100, 'L'), long_two(200, 'M');
  struct Step {
    std::string from, to;
  };
  for (const Step& step : {Step{short_text, long_one}, Step{long_one, short_text},
                           Step{long_one, long_two}, Step{short_text, "36"}}) {
    FieldText field = Holding(step.from);
    FieldText keeper = Holding(long_two);  // a keeper with a long text of its own
    field.hand_over(keeper);
    field.assign(step.to);
    EXPECT_EQ(keeper.view(), step.from);
    EXPECT_EQ(field.view(), step.to);
    EXPECT_TRUE(keeper == Holding(step.from));
  }
}

TEST(FieldText, TakesAPartOfItsOwnLongText) {
  FieldText field = Holding(std::string(50, 'a') + std::string(50, 'b'));
  field.assign(field.view().substr(25, 50));
  EXPECT_EQ(field.view(), std::string(25, 'a') + std::string(25, 'b'));
  FieldText keeper;
  field.hand_over(keeper);
  field.assign(keeper.view().substr(20));
  EXPECT_EQ(field.view(), std::string(5, 'a') + std::string(25, 'b'));
}

// The digits as std::to_string writes them, at the edges of the small
// numbers' table and of the 32-bit range.
TEST(InlineText, NumberHasTheDigitsOfToString) {
  for (const std::int32_t value :
       {0, 9, 10, 99, 100, 999, 1000, -1, -999, 32767, -32768, INT_MAX, INT_MIN}) {
    EXPECT_EQ(InlineText::number(value).view(), std::to_string(value));
    EXPECT_TRUE(InlineText::number(value) == InlineText::of(std::to_string(value))) << value;
  }
}

}  // namespace
}  // namespace tessaloom

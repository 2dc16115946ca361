// The benchmarks' tight floor must give the calculator's texts, or the ratio
// against it measures something else.
#include "bench/tight_floor.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "calc/calculator.h"
#include "calc/catalogue.h"

namespace tessaloom {
namespace {

using bench::FloorInputs;
using bench::FloorTexts;

// Gives the calculator and bench::tight_floor the same inputs and expects the same texts from
// both. For each character a fresh Calculator gets five numbers through write_text, then steps
// through the weapon groups, their positions and the speed increases, while the same values go
// into a FloorInputs. The calculator keeps the character and weapon as the speed changes, so those
// are set in the outer loops. to_int reads the catalogue's decimal texts for the floor and gives 0
// for text that does not start with a number.
int to_int(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The rows of kCharacters fill these by position, so reordering the members would silently swap
// the numbers. flat is what goes into txt_myDMGup.
struct Character {
  int str, tac, ana, lbj, flat;
};

// Below and at 100, where each bonus gains its extra, and the ends of the sliders.
constexpr Character kCharacters[] = {
    {100, 100, 100, 100, 0},   {10, 0, 0, 0, 0},     {99, 99, 99, 99, 5},
    {160, 120, 120, 100, 100}, {37, 71, 83, 55, 12},
};

TEST(TightFloor, GivesTheCalculatorsTextsForEveryWeaponAndSpeedIncrease) {
  // Entry n is compared with the floor's text in slot n, so this order has to follow the floor's
  // numbering below kFirstStaminaCell.
  const Field numbers[] = {Field::lbl_myStrDMG,     Field::lbl_myTACDMG,   Field::lbl_myANADMG,
                           Field::lbl_myLBJDMG,     Field::txt_myTotalDMG, Field::lbl_myWepMinDMG2,
                           Field::lbl_myWepMaxDMG2, Field::lbl_myWepSPD2};
  for (const Character& who : kCharacters) {
    Calculator calc;
    calc.write_text(Field::txt_myStr, std::to_string(who.str));
    calc.write_text(Field::txt_myTAC, std::to_string(who.tac));
    calc.write_text(Field::txt_myANA, std::to_string(who.ana));
    calc.write_text(Field::txt_myLBJ, std::to_string(who.lbj));
    calc.write_text(Field::txt_myDMGup, std::to_string(who.flat));
    for (int group = 1; group <= kGroupCount; ++group) {
      // Groups count from 1 and positions from 0, for choose_weapon and lookup_row alike.
      const WeaponCategory& category = category_of(group);
      for (int position = 0; position < category.size; ++position) {
        calc.choose_weapon(group, position);
        const WeaponRow row = lookup_row(group, position);
        for (std::size_t index = 0; index < kSpeedIncreaseList.size(); ++index) {
          calc.choose_speed(static_cast<int>(index));
          const FloorInputs in{who.str,
                               who.tac,
                               who.ana,
                               who.lbj,
                               who.flat,
                               to_int(row.min_dmg),
                               to_int(row.max_dmg),
                               to_int(row.speed),
                               to_int(kSpeedIncreaseList[index]),
                               category.axe_flag == 1};
          FloorTexts out;
          bench::tight_floor(in, out);
          const std::string where = std::string(row.name) + " at +" +
                                    std::string(kSpeedIncreaseList[index]) + "%, strength " +
                                    std::to_string(who.str);
          for (int slot = 0; slot < bench::kFirstStaminaCell; ++slot)
            EXPECT_EQ(out.text[static_cast<std::size_t>(slot)].view(), calc.text(numbers[slot]))
                << where << ", " << info_of(numbers[slot]).name;
          // The stamina and the seconds texts lie in two runs of ten: column 3 is read at
          // kFirstStaminaCell + 3 and at kFirstSecondsCell + 3.
          for (int column = 0; column < 10; ++column) {
            EXPECT_EQ(out.text[static_cast<std::size_t>(bench::kFirstStaminaCell + column)].view(),
                      calc.text(spd_field(column)))
                << where << ", stamina column " << column;
            EXPECT_EQ(out.text[static_cast<std::size_t>(bench::kFirstSecondsCell + column)].view(),
                      calc.text(spd_at_field(column)))
                << where << ", seconds column " << column;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessaloom

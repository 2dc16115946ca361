/*
 * Drives Calculator through its public events (picking a weapon or speed increase, scrolling a
 * slider, writing a box, validating the speed) and checks the texts, slider positions, counters
 * and failures they leave. A number written to a skill box runs its bonus, its slider and then a
 * recalculation, while a write to Combo1 waits for a later event to recalculate, so the order of
 * calls inside a test matters. Tests about untouched state take a Snapshot, edit the entries they
 * expect to move and compare the whole map. The later tests check the record of steps run, and
 * hold what the observer reports against the texts that really differ.
 */
#include "calc/calculator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tests/support/snapshot.h"

namespace tessaloom {
namespace {

using test::Snapshot;

// The breakpoint table as "stamina:seconds" columns, "-:-" for an empty one.
std::string Table(const Calculator& calc) {
  std::ostringstream out;
  for (int i = 0; i < 10; ++i) {
    if (i) out << ' ';
    out << calc.text(spd_field(i)) << ':' << calc.text(spd_at_field(i));
  }
  return out.str();
}

// Builds the string Table gives for the same columns, so a whole table is compared at once.
// Columns past the given ones become "-:-" up to ten, so a case that lists six also checks that
// the last four are empty.
std::string Columns(std::initializer_list<const char*> staminas,
                    std::initializer_list<const char*> seconds) {
  std::ostringstream out;
  auto stamina = staminas.begin();
  auto second = seconds.begin();
  for (int i = 0; i < 10; ++i) {
    if (i) out << ' ';
    // Only the staminas decide when a column is empty, so the seconds list must be at least as
    // long or the second iterator runs past its end.
    if (stamina != staminas.end()) {
      out << *stamina++ << ':' << *second++;
    } else {
      out << "-:-";
    }
  }
  return out.str();
}

// The strength box starts at 75 while its bonus label is "0", and the stamina counter is 0 rather
// than 10: construction shows texts but runs no handling. Several later totals depend on this,
// since strength adds nothing until its box is written.
TEST(FirstState, ShowsTheInitialTextsWithNothingComputed) {
  const Calculator calc;
  for (const FieldInfo& field : kFields) EXPECT_EQ(calc.text(field.name), field.initial);
  EXPECT_EQ(calc.text("txt_myStr"), "75");
  EXPECT_EQ(calc.text("lbl_myStrDMG"), "0");
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "100");
  EXPECT_EQ(calc.text("cmb_myWepon2"), "Sword   2H ");
  EXPECT_EQ(Table(calc), Columns({}, {}));
  EXPECT_EQ(calc.slider("sld_myStr"), 75);
  EXPECT_EQ(calc.slider("sld_myTAC"), 0);
  EXPECT_EQ(calc.axe_flag(), 0);
  EXPECT_EQ(calc.stamina_counter(), 0);
  EXPECT_EQ(calc.recalc_runs(), 0u);
  EXPECT_FALSE(calc.failure());
}

// The total stays 100 because no skill box has been written, so the computed damage equals the
// weapon's own 11 to 13. The caption of cmb_myWepon2 also loses the trailing blank it has in the
// first state, since a pick rewrites the captions of the other groups.
TEST(WeaponChosen, KatanaAsTheFirstEvent) {
  Calculator calc;
  calc.choose_weapon(1, 5);
  const std::pair<const char*, const char*> expected[] = {
      {"lbl_myWepName", "katana"},
      {"lbl_myWepSpm1", "double strike"},
      {"lbl_myWepSpm2", "armor ignore"},
      {"lbl_myWepReq", "25"},
      {"lbl_myWepMinDMG", "11"},
      {"lbl_myWepMaxDMG", "13"},
      {"lbl_myWepSPD", "46"},
      {"cmb_myWepon1", "katana"},
      {"cmb_myWepon2", "Sword   2H"},
      {"cmb_myWepon8", "Bow     2H"},
      {"lbl_myLBJDMG", "0"},
      {"txt_myTotalDMG", "100"},
      {"lbl_myWepMinDMG2", "11"},
      {"lbl_myWepMaxDMG2", "13"},
      {"lbl_myWepSPD2", "46"},
  };
  for (const auto& [control, text] : expected) EXPECT_EQ(calc.text(control), text) << control;
  EXPECT_EQ(calc.axe_flag(), 0);
  EXPECT_EQ(Table(calc),
            Columns({"10", "25", "45", "74", "118", "190"}, {"3.5", "3", "2.5", "2", "1.5", "1"}));
  EXPECT_EQ(calc.recalc_runs(), 1u);
}

// The bow caption depends on the group picked: group 5 writes it with a small h, and the pick from
// group 7 writes the capital back. A pick in group 8 puts the weapon's own name there instead.
TEST(WeaponChosen, ResetCaptionsOfTheOtherGroups) {
  Calculator calc;
  calc.choose_weapon(5, 1);
  EXPECT_EQ(calc.text("cmb_myWepon8"), "Bow     2h");
  EXPECT_EQ(calc.text("cmb_myWepon5"), "pike");
  EXPECT_EQ(calc.text("cmb_myWepon1"), "Sword   1H");
  calc.choose_weapon(7, 5);
  EXPECT_EQ(calc.text("cmb_myWepon8"), "Bow     2H");
  EXPECT_EQ(calc.text("cmb_myWepon5"), "Fencing 2H");
  EXPECT_EQ(calc.text("cmb_myWepon7"), "glacial staff");
  calc.choose_weapon(8, 0);
  EXPECT_EQ(calc.text("cmb_myWepon7"), "Mace    2H");
  EXPECT_EQ(calc.text("cmb_myWepon8"), "bow");
}

// Lumberjacking counts only while a group 3 weapon is held. The box keeps its "100" throughout,
// and the label and total follow the flag: 100 + 30 = 130 with the axe, and the label falls back
// to "0" when the group is left.
TEST(WeaponChosen, AxeGroupBringsInLumberjackingWithoutTouchingItsBox) {
  Calculator calc;
  calc.write_text("txt_myLBJ", "100");
  EXPECT_EQ(calc.text("lbl_myLBJDMG"), "0");
  calc.choose_weapon(3, 0);  // axe
  EXPECT_EQ(calc.axe_flag(), 1);
  EXPECT_EQ(calc.text("lbl_myLBJDMG"), "30");
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "130");
  calc.choose_weapon(1, 7);  // pick axe is no axe-group weapon
  EXPECT_EQ(calc.axe_flag(), 0);
  EXPECT_EQ(calc.text("lbl_myLBJDMG"), "0");
  EXPECT_EQ(calc.text("txt_myLBJ"), "100");
}

// A bad position throws instead of setting failure(), which is kept for texts and numbers that go
// wrong during an event. The run count of 0 shows the check comes before any recalculation.
TEST(WeaponChosen, PositionsOutsideTheListsAreProgrammingErrors) {
  Calculator calc;
  EXPECT_THROW(calc.choose_weapon(0, 0), std::out_of_range);
  EXPECT_THROW(calc.choose_weapon(4, 4), std::out_of_range);
  EXPECT_THROW(calc.choose_speed(12), std::out_of_range);
  EXPECT_EQ(calc.recalc_runs(), 0u);
}

// A scroll writes the box and goes on as if the number had been typed, so bonus and total follow:
// 100 + 35 = 135. At 135 percent the low end of 1 is still 1, since 1.35 loses its fraction.
TEST(SliderScrolled, StrengthToAHundredFromTheFirstState) {
  Calculator calc;
  calc.scroll("sld_myStr", 100);
  EXPECT_EQ(calc.text("txt_myStr"), "100");
  EXPECT_EQ(calc.text("lbl_myStrDMG"), "35");
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "135");
  EXPECT_EQ(calc.text("lbl_myWepMinDMG2"), "1");
  EXPECT_EQ(calc.text("lbl_myWepMaxDMG2"), "5");
  EXPECT_EQ(calc.slider("sld_myStr"), 100);
  EXPECT_EQ(calc.recalc_runs(), 1u);
}

// Intelligence takes part in no formula, so apart from its box and slider the snapshot must come
// out identical, and no recalculation is counted.
TEST(SliderScrolled, IntelligenceOnlyWritesItsBox) {
  Calculator calc;
  auto before = Snapshot(calc);
  calc.scroll("sld_myInt", 120);
  before["txt_myInt"] = "120";
  before["sld_myInt"] = "120";
  EXPECT_EQ(Snapshot(calc), before);
  EXPECT_EQ(calc.recalc_runs(), 0u);
}

// The box receives the limited value, not the one asked for: 500 gives 120 in both the slider and
// the text.
TEST(SliderScrolled, ValueOutsideTheRangeMovesToTheNearerEnd) {
  Calculator calc;
  calc.scroll("sld_myTAC", 500);
  EXPECT_EQ(calc.slider("sld_myTAC"), 120);
  EXPECT_EQ(calc.text("txt_myTAC"), "120");
  calc.scroll("sld_myTAC", -7);
  EXPECT_EQ(calc.slider("sld_myTAC"), 0);
  EXPECT_EQ(calc.text("txt_myTAC"), "0");
}

// The empty text is no number and starts no recalculation, which is why four writes count as three
// runs.
TEST(TextChanged, TypingRunsTheChainForEveryKeystroke) {
  Calculator calc;
  calc.write_text("txt_myTAC", "");
  for (const char* text : {"1", "12", "120"}) calc.write_text("txt_myTAC", text);
  EXPECT_EQ(calc.recalc_runs(), 3u);
  EXPECT_EQ(calc.text("lbl_myTACDMG"), "80");
  EXPECT_EQ(calc.slider("sld_myTAC"), 120);
}

// Only the slider is held to its range of 10 to 160; the bonus is worked out from the number in
// the box. So 200 earns 65 while the slider stops at 160, and -99 gives -30 with the slider at 10.
// None of this is a failure.
TEST(TextChanged, ValuesOutsideTheSliderRangeStillCount) {
  struct Case {
    const char* text;
    const char* bonus;
    int slider;
  };
  for (const Case& c :
       {Case{"200", "65", 160}, Case{"5", "2", 10}, Case{"9.5", "3", 10}, Case{"-99", "-30", 10}}) {
    Calculator calc;
    calc.write_text("txt_myStr", c.text);
    EXPECT_EQ(calc.text("lbl_myStrDMG"), c.bonus) << c.text;
    EXPECT_EQ(calc.slider("sld_myStr"), c.slider) << c.text;
    EXPECT_FALSE(calc.failure());
  }
}

// The handling must not be skipped because the text is unchanged. Strength already reads 75 in the
// first state with a bonus of 0, and writing 75 again is what brings in the 22.
TEST(TextChanged, SameTextAgainRunsTheHandling) {
  Calculator calc;
  calc.write_text("txt_myStr", "75");
  EXPECT_EQ(calc.text("lbl_myStrDMG"), "22");
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "122");
  EXPECT_EQ(calc.recalc_runs(), 1u);
}

// Text that does not count as a number is kept in the box and otherwise ignored, without a
// failure. This differs from a number too large to convert, such as "1e5" in the failure tests,
// which does set one.
TEST(TextChanged, NonNumericTextLeavesEverythingElseAsItWas) {
  for (const char* text : {"", "-", "abc", ".5", "0x1"}) {
    Calculator calc;
    calc.scroll("sld_myStr", 100);
    auto before = Snapshot(calc);
    // The scroll has already counted a run, so the check is against this value and not against
    // zero.
    const auto runs = calc.recalc_runs();
    calc.write_text("txt_myStr", text);
    before["txt_myStr"] = text;
    EXPECT_EQ(Snapshot(calc), before) << '"' << text << '"';
    EXPECT_EQ(calc.recalc_runs(), runs);
    EXPECT_FALSE(calc.failure());
    // Later totals go on using the last bonus.
    calc.write_text("txt_myTAC", "100");
    // The total is 100 + 35 + 68: the 35 comes from the strength label left by the scroll,
    // although the strength box now holds text without a number.
    EXPECT_EQ(calc.text("txt_myTotalDMG"), "203");
  }
}

// Of the whole snapshot only the written entry may differ. Combo1 belongs here too, since its text
// is read at the next recalculation and not when it is written.
TEST(TextChanged, BoxesWithoutHandlingRaiseNothing) {
  const std::pair<const char*, const char*> writes[] = {{"txt_myInt", "99"},
                                                        {"txt_myTotalDMG", "12345"},
                                                        {"cmb_myWepon3", "typed"},
                                                        {"Combo1", "30"}};
  for (const auto& [control, text] : writes) {
    Calculator calc;
    auto before = Snapshot(calc);
    calc.write_text(control, text);
    before[control] = text;
    EXPECT_EQ(Snapshot(calc), before) << control;
    EXPECT_EQ(calc.recalc_runs(), 0u) << control;
  }
}

// The box must not cut the text to a shorter length. The lowest 16-bit value still converts, and
// gives the same -30 and slider position as -99 does above.
TEST(TextChanged, LongerTextsWrittenByTheSystemAreKeptWhole) {
  Calculator calc;
  calc.write_text("txt_myStr", "-32768");
  EXPECT_EQ(calc.text("txt_myStr"), "-32768");
  EXPECT_EQ(calc.text("lbl_myStrDMG"), "-30");
  EXPECT_EQ(calc.slider("sld_myStr"), 10);
}

// The total box is output only: recalculation builds the total from the bonuses and never reads
// back what was typed there.
TEST(TextChanged, TotalBoxTypedIsOverwrittenByTheNextRecalc) {
  Calculator calc;
  calc.write_text("txt_myTotalDMG", "999");
  calc.validate_speed();
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "100");
}

// Writing Combo1 leaves the adjusted speed at 60 until validate_speed, which gives 60 * 130 / 100
// = 78. choose_speed needs no second call: it writes the box and recalculates at once, and "05"
// gives 63.
TEST(SpeedIncrease, TypedTextCountsOnlyOnceSomethingRecalculates) {
  Calculator calc;
  calc.write_text("Combo1", "30");
  EXPECT_EQ(calc.text("lbl_myWepSPD2"), "60");
  calc.validate_speed();
  EXPECT_EQ(calc.text("lbl_myWepSPD2"), "78");
  calc.choose_speed(1);
  EXPECT_EQ(calc.text("Combo1"), "05");
  EXPECT_EQ(calc.text("lbl_myWepSPD2"), "63");
}

// With the axe the total is 100 + 35 + 68 + 54 + 30 = 287, and without the group it loses the 30.
// The damage ends drop their fraction: 16 * 287 / 100 = 45.92 shows as 45.
TEST(DamageExamples, SkillsAtAHundredWithAndWithoutTheAxeGroup) {
  Calculator calc;
  for (const char* box : {"txt_myStr", "txt_myTAC", "txt_myANA", "txt_myLBJ"}) {
    calc.write_text(box, "100");
  }
  calc.choose_weapon(3, 0);  // axe, 14 to 16
  EXPECT_EQ(calc.text("lbl_myStrDMG"), "35");
  EXPECT_EQ(calc.text("lbl_myTACDMG"), "68");
  EXPECT_EQ(calc.text("lbl_myANADMG"), "54");
  EXPECT_EQ(calc.text("lbl_myLBJDMG"), "30");
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "287");
  EXPECT_EQ(calc.text("lbl_myWepMinDMG2"), "40");
  EXPECT_EQ(calc.text("lbl_myWepMaxDMG2"), "45");
  calc.choose_weapon(1, 5);  // katana, 11 to 13
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "257");
  EXPECT_EQ(calc.text("lbl_myWepMinDMG2"), "28");
  EXPECT_EQ(calc.text("lbl_myWepMaxDMG2"), "33");
}

// The high end is 17 * 427 / 100 = 72.59, shown as 72.
TEST(DamageExamples, HighestSkillsAndFlatIncrease) {
  Calculator calc;
  const std::pair<const char*, const char*> writes[] = {{"txt_myStr", "160"},
                                                        {"txt_myTAC", "120"},
                                                        {"txt_myANA", "120"},
                                                        {"txt_myLBJ", "100"},
                                                        {"txt_myDMGup", "100"}};
  for (const auto& [box, text] : writes) calc.write_text(box, text);
  calc.choose_weapon(3, 1);  // battle axe, 15 to 17
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "427");
  EXPECT_EQ(calc.text("lbl_myWepMaxDMG2"), "72");
}

// The percentages lose their fraction toward zero and not downward: 15 * -159 / 100 = -23.85 gives
// -23, where rounding down would give -24. A negative total is an ordinary result and sets no
// failure.
TEST(DamageExamples, NegativeTotalTruncatesTowardZero) {
  Calculator calc;
  for (const char* box : {"txt_myStr", "txt_myTAC", "txt_myANA", "txt_myLBJ", "txt_myDMGup"}) {
    calc.write_text(box, "-99");
  }
  calc.choose_weapon(3, 1);  // battle axe, 15 to 17
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "-159");
  EXPECT_EQ(calc.text("lbl_myWepMinDMG2"), "-23");
  EXPECT_EQ(calc.text("lbl_myWepMaxDMG2"), "-27");
  EXPECT_FALSE(calc.failure());
}

// Sets up a base speed (a weapon with it, or the bare hands' 60) and an increase.
Calculator WithSpeed(const char* base, const char* increase) {
  // Maps a base speed to one weapon that has it, by the group and position choose_weapon takes.
  struct Pick {
    const char* speed;
    int group, position;
  };
  const Pick picks[] = {{"36", 1, 0}, {"46", 1, 3}, {"25", 2, 3}, {"41", 3, 4}, {"44", 1, 4}};
  Calculator calc;
  for (const Pick& pick : picks) {
    // A base of "60" matches no entry, so no weapon is picked and the starting speed stays. The
    // check after the loop catches a base that is neither in the list nor 60.
    if (std::string_view(pick.speed) == base) calc.choose_weapon(pick.group, pick.position);
  }
  EXPECT_EQ(calc.text("lbl_myWepSPD"), base);
  // The write must come before validate_speed, because it does not recalculate by itself; in the
  // other order the table would still belong to the old increase.
  calc.write_text("Combo1", increase);
  calc.validate_speed();
  return calc;
}

// The table string comes from Columns, so it covers all ten columns. The adjusted speed is listed
// as well, to tell a wrong percentage step from a wrong breakpoint.
struct TableCase {
  const char* name;
  const char* base;
  const char* increase;
  const char* adjusted;
  std::string table;
};

class SpeedTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(SpeedTableTest, Columns) {
  const Calculator calc = WithSpeed(GetParam().base, GetParam().increase);
  EXPECT_FALSE(calc.failure());
  EXPECT_EQ(calc.text("lbl_myWepSPD2"), GetParam().adjusted);
  EXPECT_EQ(Table(calc), GetParam().table);
}

// Adjusted speeds lose their fraction toward zero: 46 with 25 is 57.5 and gives 57, and 60 with
// -102 is -1.2 and gives -1. For speed 60 at stamina 10 the swing time is (40000 - 6600) / 13200 =
// 2.530; 25 tenths hold 5 whole halves, plus one makes 3 seconds. At stamina 12 it is 33280 /
// 13440 = 2.476, so 24 tenths give 2.5 and open the next column. At speed 1, stamina 100 gives 100
// seconds, which is not below the starting best of 99.9, so the first column opens at 101.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, SpeedTableTest,
    testing::Values(
        TableCase{
            "Base60", "60", "0", "60",
            Columns({"10", "12", "34", "67", "123", "234"}, {"3", "2.5", "2", "1.5", "1", "0.5"})},
        TableCase{"Base36EndsAtStamina271", "36", "0", "36",
                  Columns({"10", "12", "24", "39", "59", "86", "123", "178", "271"},
                          {"5", "4.5", "4", "3.5", "3", "2.5", "2", "1.5", "1"})},
        TableCase{"Base36Plus25", "36", "25", "45",
                  Columns({"10", "12", "28", "49", "78", "123", "197"},
                          {"4", "3.5", "3", "2.5", "2", "1.5", "1"})},
        TableCase{"Base36Plus75", "36", "75", "63",
                  Columns({"10", "28", "59", "112", "218"}, {"2.5", "2", "1.5", "1", "0.5"})},
        TableCase{
            "Base46", "46", "0", "46",
            Columns({"10", "25", "45", "74", "118", "190"}, {"3.5", "3", "2.5", "2", "1.5", "1"})},
        TableCase{
            "Base46Plus25", "46", "25", "57",
            Columns({"10", "17", "41", "76", "134", "252"}, {"3", "2.5", "2", "1.5", "1", "0.5"})},
        TableCase{"Base46Plus75", "46", "75", "80",
                  Columns({"10", "26", "67", "151"}, {"2", "1.5", "1", "0.5"})},
        TableCase{"Base25FillsAllTenColumns", "25", "0", "25",
                  Columns({"10", "15", "24", "34", "46", "61", "78", "101", "129", "167"},
                          {"7", "6.5", "6", "5.5", "5", "4.5", "4", "3.5", "3", "2.5"})},
        TableCase{"Base25Plus25", "25", "25", "31",
                  Columns({"10", "18", "30", "44", "62", "85", "116", "159", "223"},
                          {"5.5", "5", "4.5", "4", "3.5", "3", "2.5", "2", "1.5"})},
        TableCase{"Base25Plus75", "25", "75", "43",
                  Columns({"10", "17", "33", "56", "87", "133", "211"},
                          {"4", "3.5", "3", "2.5", "2", "1.5", "1"})},
        TableCase{
            "Speed59OpensTwoAndAHalfAtStamina14", "41", "45", "59",
            Columns({"10", "14", "36", "70", "127", "240"}, {"3", "2.5", "2", "1.5", "1", "0.5"})},
        TableCase{
            "Speed59FromBase44Plus35", "44", "35", "59",
            Columns({"10", "14", "36", "70", "127", "240"}, {"3", "2.5", "2", "1.5", "1", "0.5"})},
        TableCase{"Speed105NoColumnFromTheNegativeNumerator", "60", "75", "105",
                  Columns({"10", "28", "91"}, {"1.5", "1", "0.5"})},
        TableCase{"SpeedOneStartsAtStamina101", "60", "-98", "1",
                  Columns({"101", "102", "103", "104", "105", "106", "107", "108", "109", "110"},
                          {"99.5", "99", "98.5", "98", "97.5", "97", "96.5", "96", "95.5", "95"})},
        TableCase{"NegativeSpeedGivesOneColumn", "60", "-102", "-1", Columns({"10"}, {"-181.5"})},
        TableCase{"LargestIncreaseGivesOneColumn", "60", "32767", "19720",
                  Columns({"10"}, {"0.5"})}),
    [](const testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// The counter tells the two ways of stopping apart. Speed 25 fills ten columns and stops at 221,
// where an eleventh drop finds no column; speed 60 runs to the end at 300.
TEST(SpeedTable, StaminaCounterKeepsWhereTheLoopStopped) {
  EXPECT_EQ(WithSpeed("25", "0").stamina_counter(), 221);
  EXPECT_EQ(WithSpeed("60", "0").stamina_counter(), 300);
}

// A run at the speed of the last one writes no cell, yet leaves the counter
// where the loop would: the same table and 221 again, after a negative speed's
// one-column table as well.
TEST(SpeedTable, TheSameSpeedAgainLeavesTableAndCounterAsTheLoopWould) {
  Calculator calc = WithSpeed("25", "0");
  const std::string table = Table(calc);
  // The middle run changes the cells, so the last "0" has to restore the full table instead of
  // finding it already there.
  for (const char* increase : {"0", "-102", "0"}) {
    calc.write_text("Combo1", increase);
    calc.validate_speed();
  }
  // Here the speed is that of the run just before, the case in which no cell needs writing but the
  // counter must still end at 221.
  calc.validate_speed();
  EXPECT_EQ(Table(calc), table);
  EXPECT_EQ(calc.stamina_counter(), 221);
}

// The first run fills all ten columns, so the five that stay unused at speed 63 would show old
// values if they were not emptied. The increase is written first and takes effect with the pick.
TEST(SpeedTable, ARunWithFewerColumnsClearsTheRest) {
  Calculator calc = WithSpeed("25", "0");
  calc.write_text("Combo1", "75");
  calc.choose_weapon(1, 0);  // speed 36 with 75: five columns
  EXPECT_EQ(Table(calc),
            Columns({"10", "28", "59", "112", "218"}, {"2.5", "2", "1.5", "1", "0.5"}));
}

// Starts from a finished recalculation instead of the first state, so the labels, table and
// counter hold real results and a failing event that overwrites too much shows against them.
class FailureTest : public testing::Test {
 protected:
  void SetUp() override {
    calc.choose_weapon(1, 0);  // boneharvester, 13 to 15, speed 36
    // Taken after the pick, so the tests compare with the state just before their own event.
    before = Snapshot(calc);
    runs = calc.recalc_runs();
  }
  Calculator calc;
  std::map<std::string, std::string> before;
  std::uint64_t runs = 0;
};

// "1e5" is a number, so the handler starts, but 100000 does not fit 16 bits. The conversion fails
// before the bonus label, the slider and the recalculation, and only the box keeps the new text.
TEST_F(FailureTest, OutOfRangeTextInAChangeHandlerStopsBeforeTheLabel) {
  calc.write_text("txt_myStr", "1e5");
  ASSERT_TRUE(calc.failure());
  EXPECT_EQ(calc.failure()->control(), "txt_myStr");
  before["txt_myStr"] = "1e5";
  EXPECT_EQ(Snapshot(calc), before);
  EXPECT_EQ(calc.recalc_runs(), runs);
}

// Outside the axe group the bonus is 0 without converting the box, so the label step passes. The
// slider needs the number in any case, and that is where 100000 fails.
TEST_F(FailureTest, LumberjackingConvertsForTheSliderEvenWithoutTheAxeGroup) {
  calc.write_text("txt_myLBJ", "1e5");
  ASSERT_TRUE(calc.failure());
  EXPECT_EQ(calc.failure()->control(), "txt_myLBJ");
  EXPECT_EQ(calc.text("lbl_myLBJDMG"), "0");
  EXPECT_EQ(calc.slider("sld_myLBJ"), 0);
  EXPECT_EQ(calc.recalc_runs(), runs);
}

// Emptying the box is no failure by itself, because text without a number skips the handling. It
// surfaces at the next recalculation, which must read the box, and failure() then names that box
// and not the strength box whose event was running.
TEST_F(FailureTest, EmptiedFlatIncreaseFailsTheNextRecalcAtTheTotal) {
  calc.write_text("txt_myDMGup", "");
  EXPECT_FALSE(calc.failure());
  calc.write_text("txt_myStr", "100");
  ASSERT_TRUE(calc.failure());
  EXPECT_EQ(calc.failure()->control(), "txt_myDMGup");
  EXPECT_EQ(calc.text("lbl_myStrDMG"), "35");     // written before the failing step
  EXPECT_EQ(calc.slider("sld_myStr"), 100);       // likewise
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "100");  // the failing step wrote nothing
  EXPECT_EQ(calc.stamina_counter(), 300);         // the speed steps never started
  // A recalculation is counted when it starts, so one that fails part-way still adds to the count.
  EXPECT_EQ(calc.recalc_runs(), runs + 1);
}

// Recalculation reads the lumberjacking box only when the axe flag is set, so the same unusable
// text passes in group 6 and fails in group 3.
TEST_F(FailureTest, LumberjackingBoxFailsRecalcOnlyInTheAxeGroup) {
  calc.write_text("txt_myLBJ", "x");
  calc.choose_weapon(6, 0);
  EXPECT_FALSE(calc.failure());
  calc.choose_weapon(3, 2);
  ASSERT_TRUE(calc.failure());
  EXPECT_EQ(calc.failure()->control(), "txt_myLBJ");
  EXPECT_EQ(calc.text("lbl_myWepName"), "double axe");  // the pick itself went through
  EXPECT_EQ(calc.axe_flag(), 1);
}

// The product is formed in 16 bits before the division by 100: 18 * 1800 = 32400 fits below 32767,
// but 20 * 1800 = 36000 does not.
TEST_F(FailureTest, DamageProductOverflowKeepsTheLowEnd) {
  calc.choose_weapon(8, 2);                // crossbow, 18 to 20
  calc.write_text("txt_myDMGup", "17e2");  // total 1800: 18 fits, 20 overflows
  ASSERT_TRUE(calc.failure());
  EXPECT_EQ(calc.failure()->control(), "txt_myDMGup");
  EXPECT_EQ(calc.text("txt_myTotalDMG"), "1800");
  EXPECT_EQ(calc.text("lbl_myWepMinDMG2"), "324");
  // This is the weapon's plain 20 written by the pick; the failing step leaves the label alone.
  EXPECT_EQ(calc.text("lbl_myWepMaxDMG2"), "20");
  EXPECT_EQ(calc.slider("sld_myDMGup"), 100);
}

// Three ways for the increase to fail: empty, not a number, and a number beyond 16 bits.
// Recalculation has no fallback for text without a number, unlike the change handlers, which just
// skip it.
TEST_F(FailureTest, SpeedIncreaseThatDoesNotConvertKeepsTheOldTable) {
  for (const char* text : {"", "abc", "40000"}) {
    calc.write_text("Combo1", text);
    calc.validate_speed();
    ASSERT_TRUE(calc.failure()) << text;
    EXPECT_EQ(calc.failure()->control(), "Combo1");
    EXPECT_EQ(calc.text("lbl_myWepSPD2"), before["lbl_myWepSPD2"]);
    EXPECT_EQ(Table(calc), Table(WithSpeed("36", "0")));
    // The counter is already back at its starting value when the increase is converted, although
    // no cell has been cleared. A failure at the total, by contrast, leaves it at 300.
    EXPECT_EQ(calc.stamina_counter(), 10);
  }
}

// 36 * (100 - 100) / 100 is 0, which is a valid adjusted speed and is written to its label. Only
// the first pass of the stamina loop divides by it, so the failure comes after that pass has
// cleared its own column.
TEST_F(FailureTest, SpeedZeroDividesByZeroAfterClearingColumnZero) {
  calc.write_text("Combo1", "-100");
  calc.validate_speed();
  ASSERT_TRUE(calc.failure());
  EXPECT_EQ(calc.failure()->control(), "Combo1");
  EXPECT_EQ(calc.text("lbl_myWepSPD2"), "0");
  // Columns 1 to 8 are those of the earlier run at speed 36. The loop clears one column per pass
  // and stopped in the first one.
  EXPECT_EQ(Table(calc), "-:- 12:4.5 24:4 39:3.5 59:3 86:2.5 123:2 178:1.5 271:1 -:-");
  EXPECT_EQ(calc.stamina_counter(), 10);
}

// failure() describes the last event only. Choosing a speed replaces the bad text in Combo1 and
// recalculates, so the table is rebuilt in full, including the cleared column.
TEST_F(FailureTest, TheNextCleanEventClearsTheFailureAndEverythingWorks) {
  calc.write_text("Combo1", "-100");
  calc.validate_speed();
  ASSERT_TRUE(calc.failure());
  calc.choose_speed(0);
  EXPECT_FALSE(calc.failure());
  EXPECT_EQ(Table(calc), Table(WithSpeed("36", "0")));
}

// Which steps each event ran to their end, and where a failure stopped it:
// what a window needs to tell a result written by the event from one left.
struct StepCase {
  const char* name;
  std::function<void(Calculator&)> event;  // on a calculator with boneharvester picked
  std::vector<Step> ran;
  std::optional<Step> stopped;
  int columns_cleared;
};

TEST(Steps, RecordWhatEachEventRanAndWhereItStopped) {
  using S = Step;
  // The steps of a complete recalculation in the order they run; a failing case expects the part
  // of this list before its stopping step.
  const std::vector<Step> recalc = {S::kLumberjacking, S::kTotal,         S::kLowDamage,
                                    S::kHighDamage,    S::kAdjustedSpeed, S::kBreakpoints};
  // Takes both lists by value, so appending to the copy leaves recalc unchanged for the other
  // cases.
  const auto with = [](std::vector<Step> steps, std::vector<Step> more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  const std::vector<StepCase> cases = {
      {"StrengthRunsItsBonusTheSliderAndRecalc",
       [](Calculator& c) { c.write_text("txt_myStr", "100"); },
       with({S::kStrengthBonus, S::kSlider}, recalc), std::nullopt, 0},
      {"APickRunsRecalcAlone", [](Calculator& c) { c.choose_weapon(3, 0); }, recalc, std::nullopt,
       0},
      {"TextThatIsNoNumberRunsNothing",
       [](Calculator& c) { c.write_text("txt_myTAC", "x"); },
       {},
       std::nullopt,
       0},
      {"TacticsBeyondSixteenBitsStopsAtItsBonus",
       [](Calculator& c) { c.write_text("txt_myTAC", "1e5"); },
       {},
       S::kTacticsBonus,
       0},
      {"DexterityBeyondSixteenBitsStopsAtTheSlider",
       [](Calculator& c) { c.write_text("txt_myDex", "1e5"); },
       {},
       S::kSlider,
       0},
      {"LumberjackingOutsideTheAxeGroupWritesItsLabelFirst",
       [](Calculator& c) { c.write_text("txt_myLBJ", "1e5"); },
       {S::kLumberjacking},
       S::kSlider,
       0},
      {"AnEmptiedFlatIncreaseStopsTheTotal",
       [](Calculator& c) {
         c.write_text("txt_myDMGup", "");
         // The record covers only the latest event. The pick therefore replaces what the write
         // before it recorded, and no slider step is expected.
         c.choose_weapon(1, 9);
       },
       {S::kLumberjacking},
       S::kTotal,
       0},
      {"TheHighEndOverflows",
       [](Calculator& c) {
         c.choose_weapon(8, 2);
         // This write is the recorded event. Its slider step runs before the recalculation, so it
         // counts as done even though the high end then overflows.
         c.write_text("txt_myDMGup", "17e2");
       },
       {S::kSlider, S::kLumberjacking, S::kTotal, S::kLowDamage},
       S::kHighDamage,
       0},
      {"ASpeedIncreaseThatIsNoNumber",
       [](Calculator& c) {
         c.write_text("Combo1", "x");
         c.validate_speed();
       },
       {S::kLumberjacking, S::kTotal, S::kLowDamage, S::kHighDamage},
       S::kAdjustedSpeed,
       0},
      {"SpeedZeroClearsTheFirstColumn",
       [](Calculator& c) {
         // At base speed 36 this increase gives 0.72, which becomes 0. The same text at base speed
         // 60 gives 1 and a full table.
         c.write_text("Combo1", "-98");
         c.validate_speed();
       },
       {S::kLumberjacking, S::kTotal, S::kLowDamage, S::kHighDamage, S::kAdjustedSpeed},
       S::kBreakpoints,
       1},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.choose_weapon(1, 0);
    c.event(calc);
    StepRecord expected;
    // The steps go into a set of flags, so the order within a case's list is for the reader and is
    // not checked.
    for (Step step : c.ran) expected.ran.set(static_cast<std::size_t>(step));
    expected.stopped = c.stopped;
    expected.columns_cleared = c.columns_cleared;
    EXPECT_EQ(calc.steps(), expected);
    // A step is recorded as stopped exactly when the calculator holds a failure, so the two can
    // never disagree.
    EXPECT_EQ(calc.failure().has_value(), c.stopped.has_value());
  }
}

// A name must exist and be of the right kind: a text box is no slider, and a label cannot be
// written from outside. The last check reads the final cell of the table, so the names must reach
// index 9.
TEST(Names, UnknownControlsAndWritesToLabelsAreProgrammingErrors) {
  Calculator calc;
  EXPECT_THROW(static_cast<void>(calc.text("txt_nothing")), std::invalid_argument);
  EXPECT_THROW(static_cast<void>(calc.slider("txt_myStr")), std::invalid_argument);
  EXPECT_THROW(calc.write_text("lbl_myStrDMG", "5"), std::invalid_argument);
  EXPECT_THROW(calc.scroll("sld_none", 5), std::invalid_argument);
  EXPECT_EQ(calc.text("lbl_SPDat(9)"), "-");
}

// The names of what one observer call reports, fields first, in table order.
std::vector<std::string> Names(const Changes& changed) {
  // Going through the tables instead of the changes fixes the order, so the expected lists do not
  // depend on which field was written first. The lookups cannot come back empty, since the names
  // are taken from the same tables.
  std::vector<std::string> names;
  for (const FieldInfo& info : kFields) {
    if (changed.contains(*find_field(info.name))) names.emplace_back(info.name);
  }
  for (const SliderInfo& info : kSliders) {
    if (changed.contains(*find_slider(info.name))) names.emplace_back(info.name);
  }
  return names;
}

TEST(Observer, ReportsEachChangedFieldAndSliderOncePerEvent) {
  Calculator calc;
  std::vector<std::vector<std::string>> calls;
  calc.set_observer([&](const Changes& changed) { calls.push_back(Names(changed)); });
  calc.scroll("sld_myStr", 100);
  ASSERT_EQ(calls.size(), 1u);
  // Only real differences are listed. The low damage stays 1 and the adjusted speed stays 60, so
  // both are missing, and of the breakpoint cells only the six columns that speed 60 fills appear.
  const std::vector<std::string> expected = {
      "txt_myStr",    "txt_myTotalDMG", "lbl_myStrDMG", "lbl_myWepMaxDMG2", "lbl_Spd(0)",
      "lbl_Spd(1)",   "lbl_Spd(2)",     "lbl_Spd(3)",   "lbl_Spd(4)",       "lbl_Spd(5)",
      "lbl_SPDat(0)", "lbl_SPDat(1)",   "lbl_SPDat(2)", "lbl_SPDat(3)",     "lbl_SPDat(4)",
      "lbl_SPDat(5)", "sld_myStr"};
  EXPECT_EQ(calls[0], expected);
  calc.write_text("txt_myStr", "abc");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], std::vector<std::string>{"txt_myStr"});
  calc.write_text("txt_myStr", "abc");  // nothing changed: no call
  EXPECT_EQ(calls.size(), 2u);
}

// Every recalculation clears the breakpoint cells and fills them again; a
// cell that ends with the text it had is no change, nor is a slider set back.
TEST(Observer, ReportsOnlyWhatEndsTheEventDifferent) {
  Calculator calc;
  calc.scroll("sld_myStr", 100);
  std::vector<std::vector<std::string>> calls;
  calc.set_observer([&](const Changes& changed) { calls.push_back(Names(changed)); });
  calc.scroll("sld_myStr", 101);  // bonus 35 → 35: only the box and the slider move
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"txt_myStr", "sld_myStr"}));
  calc.validate_speed();  // recomputes everything to the same texts
  EXPECT_EQ(calls.size(), 1u);
  // The number is too large to convert, so the event fails, yet the observer must still hear of
  // the box that changed before that.
  calc.write_text("txt_myStr", "1e9");  // fails after the box changed
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], std::vector<std::string>{"txt_myStr"});
}

// The fields whose text differs between two snapshots, in field order: what
// the observer must hear of.
std::vector<std::string> differing_fields(const std::map<std::string, std::string>& before,
                                          const std::map<std::string, std::string>& after) {
  std::vector<std::string> differing;
  for (const FieldInfo& info : kFields) {
    // Only fields are compared. A slider reported by the observer would therefore make the lists
    // differ, which suits these tests because none of the compared events moves one.
    const std::string name(info.name);
    if (before.at(name) != after.at(name)) differing.push_back(name);
  }
  return differing;
}

// Where no speed is positive the stamina loop runs: every recalculation
// clears each cell and writes it again. What the observer hears of must be
// exactly the fields whose text ends the call different.
TEST(Observer, ACellClearedAndRefilledReportsOnlyAnEndingDifference) {
  Calculator calc;
  calc.write_text("Combo1", "-102");  // adjusted speed -1
  calc.validate_speed();
  std::vector<std::vector<std::string>> calls;
  calc.set_observer([&](const Changes& changed) { calls.push_back(Names(changed)); });
  calc.validate_speed();
  EXPECT_TRUE(calls.empty()) << "every cell came back to its text";
  // From base speed 60 these give -30, -120, -1, 0 and 1. The zero fails after clearing one
  // column, and the last leaves the loop for solved columns, so the comparison also covers a
  // partly written table.
  for (const char* increase : {"-150", "-300", "-102", "-100", "-98"}) {
    calc.write_text("Combo1", increase);
    // Taken after Combo1 is written and before the recorded calls are cleared, so neither side of
    // the comparison includes the box itself.
    const auto before = Snapshot(calc);
    calls.clear();
    calc.validate_speed();
    const auto after = Snapshot(calc);
    const std::vector<std::string> differing = differing_fields(before, after);
    const std::vector<std::string> heard = calls.empty() ? std::vector<std::string>{} : calls[0];
    EXPECT_LE(calls.size(), 1u) << increase;
    EXPECT_EQ(heard, differing) << increase;
  }
}

// The cells of solved columns are read from the columns; the observer still
// hears of exactly the fields whose texts differ, between solved speeds and
// into and out of the loop.
TEST(Observer, ReportsExactlyTheDifferingCellsBetweenSolvedColumnsAndTheLoop) {
  Calculator calc;
  std::vector<std::vector<std::string>> calls;
  calc.set_observer([&](const Changes& changed) { calls.push_back(Names(changed)); });
  // The order of the events matters, because each starts from the table the one before it left.
  // Picking the same weapon twice, for example, must give an empty difference the second time.
  const std::function<void()> events[] = {
      [&] { calc.choose_weapon(1, 0); }, [&] { calc.choose_speed(11); },
      [&] { calc.choose_speed(0); }, [&] { calc.choose_weapon(8, 3); },
      [&] { calc.choose_speed(5); }, [&] { calc.choose_weapon(4, 0); },
      [&] { calc.choose_weapon(4, 0); }, [&] { calc.write_text("Combo1", "500"); },
      [&] { calc.validate_speed(); }, [&] { calc.write_text("Combo1", "20"); },
      [&] { calc.validate_speed(); },
      // Into the loop and out of it: a negative speed, a speed of 0 that
      // fails part-way, and back to solved columns.
      [&] { calc.write_text("Combo1", "-102"); }, [&] { calc.validate_speed(); },
      [&] { calc.write_text("Combo1", "0"); }, [&] { calc.validate_speed(); },
      [&] { calc.write_text("Combo1", "-100"); }, [&] { calc.validate_speed(); },
      [&] { calc.write_text("Combo1", "10"); }, [&] { calc.validate_speed(); }};
  int step = 0;
  for (const auto& event : events) {
    const auto before = Snapshot(calc);
    calls.clear();
    event();
    const auto after = Snapshot(calc);
    const std::vector<std::string> differing = differing_fields(before, after);
    // No call at all stands for an empty list, so silence is right only when the two snapshots
    // agree as well.
    const std::vector<std::string> heard = calls.empty() ? std::vector<std::string>{} : calls[0];
    EXPECT_LE(calls.size(), 1u) << "event " << step;
    EXPECT_EQ(heard, differing) << "event " << step;
    ++step;
  }
}

// A pick leaves a weapon box alone when it already holds the caption the
// pick gives it, and writes one the player typed into back to its caption.
TEST(Observer, APickReportsExactlyTheWeaponBoxesItChanged) {
  struct Case {
    const char* name;
    std::pair<int, int> first;                  // group, position; {0, 0}: none
    std::pair<const char*, const char*> typed;  // a box typed into before the second pick
    std::pair<int, int> second;
    std::vector<std::pair<std::string, std::string>> boxes;  // the boxes reported, and their texts
  };
  const Case cases[] = {
      {"from the first state, the two captions lose their blank",
       {0, 0},
       {nullptr, nullptr},
       {3, 0},
       {{"cmb_myWepon1", "Sword   1H"}, {"cmb_myWepon2", "Sword   2H"}, {"cmb_myWepon3", "axe"}}},
      {"another weapon of the same group",
       {1, 5},
       {nullptr, nullptr},
       {1, 0},
       {{"cmb_myWepon1", "boneharvester"}}},
      {"out of group 5 the bow caption takes its capital again",
       {5, 1},
       {nullptr, nullptr},
       {6, 0},
       {{"cmb_myWepon5", "Fencing 2H"}, {"cmb_myWepon6", "club"}, {"cmb_myWepon8", "Bow     2H"}}},
      {"into group 5 the bow caption takes its small h",
       {6, 0},
       {nullptr, nullptr},
       {5, 1},
       {{"cmb_myWepon5", "pike"}, {"cmb_myWepon6", "Mace    1H"}, {"cmb_myWepon8", "Bow     2h"}}},
      {"a box typed into takes its caption again",
       {1, 5},
       {"cmb_myWepon4", "my own"},
       {2, 0},
       {{"cmb_myWepon1", "Sword   1H"},
        {"cmb_myWepon2", "bardiche"},
        {"cmb_myWepon4", "Fencing 1H"}}},
      {"a box typed back to its caption is no change",
       {1, 5},
       {"cmb_myWepon4", "Fencing 1H"},
       {1, 0},
       {{"cmb_myWepon1", "boneharvester"}}},
  };
  for (const Case& c : cases) {
    Calculator calc;
    // Group 0 marks a case that starts from the first state, where cmb_myWepon1 and cmb_myWepon2
    // still have captions a pick will change.
    if (c.first.first != 0) calc.choose_weapon(c.first.first, c.first.second);
    if (c.typed.first != nullptr) calc.write_text(c.typed.first, c.typed.second);
    std::vector<std::string> reported;
    // Set only after the preparing pick and the typed text, so the list holds the boxes of the
    // second pick alone.
    calc.set_observer([&](const Changes& changed) {
      for (const std::string& name : Names(changed)) {
        // A pick also changes labels and breakpoint cells; the prefix keeps just the weapon boxes,
        // and Combo1 does not match it.
        if (name.starts_with("cmb_")) reported.push_back(name);
      }
    });
    calc.choose_weapon(c.second.first, c.second.second);
    std::vector<std::string> expected;
    for (const auto& [box, text] : c.boxes) {
      expected.push_back(box);
      EXPECT_EQ(calc.text(box), text) << c.name << ": " << box;
    }
    // Catches both errors: a changed box that is not reported, and a reported box whose text is
    // the same as before.
    EXPECT_EQ(reported, expected) << c.name;
  }
}

TEST(Observer, MayReplaceOrClearItselfWhileItRuns) {
  Calculator calc;
  int first = 0;
  int second = 0;
  std::string seen_by_first;
  calc.set_observer([&](const Changes&) {
    ++first;
    // Replacing the running observer destroys its stored copy; what it
    // captured must stay usable until it returns.
    const std::string keep = "still here";
    calc.set_observer([&](const Changes&) {
      ++second;
      calc.set_observer(nullptr);
    });
    seen_by_first = keep;
  });
  // Each scroll changes the box and the slider, so an observer still set would be called each
  // time. Counts of one show that neither observer ran again after it was replaced or cleared.
  calc.scroll("sld_myStr", 90);
  calc.scroll("sld_myStr", 91);
  calc.scroll("sld_myStr", 92);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(seen_by_first, "still here");
}

// While the observer runs, the event that called it is not over, so a nested event is turned away
// with std::logic_error instead of changing state in the middle of it.
TEST(Observer, AnEventStartedFromInsideTheObserverIsRefused) {
  Calculator calc;
  bool refused = false;
  calc.set_observer([&](const Changes&) {
    // Caught inside the observer, so the exception does not travel out through the scroll that is
    // still running.
    try {
      calc.validate_speed();
    } catch (const std::logic_error&) {
      refused = true;
    }
  });
  calc.scroll("sld_myStr", 90);
  EXPECT_TRUE(refused);
  calc.set_observer(nullptr);
  // The refusal must not leave the calculator marked as busy, or this call from outside would
  // throw too.
  calc.validate_speed();  // and the calculator goes on working
  EXPECT_FALSE(calc.failure());
}

}  // namespace
}  // namespace tessaloom

// The checker is only worth its long runs if it notices broken rules and if
// its second model reproduces known outcomes independently of the core.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/support/invariants.h"
#include "tests/support/model.h"

namespace tessaloom::test {
namespace {

struct ModelCase {
  const char* name;
  std::function<void(Calculator&)> events;
  const char* total;
  const char* min_damage;
  const char* max_damage;
  // The speed side, where a documented outcome exists (else nullptr).
  const char* speed;
  // Must be set together with first_seconds, which the test reads whenever this is not nullptr.
  const char* first_stamina;
  const char* first_seconds;
};

void Type(Calculator& calc, std::initializer_list<std::pair<Field, const char*>> texts) {
  for (const auto& [field, text] : texts) calc.write_text(field, text);
}

const ModelCase kModelCases[] = {
    {"KatanaFirst", [](Calculator& c) { c.choose_weapon(1, 5); }, "100", "11", "13", "46", "10",
     "3.5"},
    {"AxeGroupAtHundreds",
     [](Calculator& c) {
       // The boxes are filled before the weapon is picked, the reverse of the next case, so the
       // two cover both orders.
       Type(c, {{Field::txt_myStr, "100"},
                {Field::txt_myTAC, "100"},
                {Field::txt_myANA, "100"},
                {Field::txt_myLBJ, "100"}});
       c.choose_weapon(3, 0);
     },
     "287", "40", "45", nullptr, nullptr, nullptr},
    {"EveryBoxMinus99WithLargeBattleAxe",
     [](Calculator& c) {
       c.choose_weapon(3, 5);
       Type(c, {{Field::txt_myStr, "-99"},
                {Field::txt_myTAC, "-99"},
                {Field::txt_myANA, "-99"},
                {Field::txt_myLBJ, "-99"},
                {Field::txt_myDMGup, "-99"}});
     },
     "-159", "-25", "-27", nullptr, nullptr, nullptr},
    {"SpeedMinus102GivesMinusOne",
     [](Calculator& c) {
       // A negative speed fills column 0 alone, at stamina 10: speed -1 takes -1815 tenths, shown
       // as -181.5.
       Type(c, {{Field::Combo1, "-102"}});
       c.validate_speed();
     },
     "100", "1", "4", "-1", "10", "-181.5"},
    {"SpeedMinus98StartsAt101",
     [](Calculator& c) {
       // At speed 1, stamina 10 would take 181.5 seconds, beyond the 99.5 a column can show for a
       // positive speed, so the first column starts only at stamina 101.
       Type(c, {{Field::Combo1, "-98"}});
       c.validate_speed();
     },
     "100", "1", "4", "1", "101", "99.5"},
    {"HalfToEvenAtBase37Plus35",
     [](Calculator& c) {
       c.choose_weapon(1, 8);  // scimitar, speed 37
       c.write_text(Field::Combo1, "35");
       c.validate_speed();
     },
     "100", "13", "15", "50", nullptr, nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModelCase; without it a failure would print the struct's raw bytes.
void PrintTo(const ModelCase& c, std::ostream* out) {
  *out << c.name;
}

class ModelTest : public ::testing::TestWithParam<ModelCase> {};

// The known texts are compared with the second model's result only; the calculator itself is
// judged by the invariants at the end.
TEST_P(ModelTest, ReproducesTheKnownOutcomeAndTheCore) {
  const ModelCase& c = GetParam();
  Calculator calc;
  c.events(calc);
  // Both failure checks stop the test, because the texts below are meant for a recalculation that
  // ran to its end.
  ASSERT_FALSE(calc.failure());
  const ModelResult model = PlainRecalc(calc);
  ASSERT_FALSE(model.fails_at);
  EXPECT_EQ(model.total, c.total);
  EXPECT_EQ(model.min_damage, c.min_damage);
  EXPECT_EQ(model.max_damage, c.max_damage);
  if (c.speed) {
    EXPECT_EQ(model.speed, c.speed);
  }
  if (c.first_stamina) {
    EXPECT_EQ(model.stamina[0], c.first_stamina);
    EXPECT_EQ(model.seconds[0], c.first_seconds);
  }
  // Created after the events, so it was told of no pick or typed text; begin and check then
  // bracket one further validation by hand.
  Invariants invariants(calc);
  std::vector<std::string> broken;
  invariants.begin();
  calc.validate_speed();
  invariants.check(broken);
  // The message is evaluated only when the expectation fails, so front is not called on an empty
  // list.
  EXPECT_TRUE(broken.empty()) << broken.front();
}

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ModelTest, ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
  const char* name;
  // Receives the invariants too, so that a case can announce one thing and do another.
  std::function<void(Calculator&, Invariants&)> event;
  const char* expected;  // part of the first broken rule
};

const FaultCase kFaultCases[] = {
    {"ExceptionLeavingAnEvent", [](Calculator&, Invariants&) { throw std::runtime_error("boom"); },
     "exception left the event"},
    // The player's own text in the total box is allowed only when announced.
    {"UnannouncedTextInTheTotalBox",
     [](Calculator& calc, Invariants&) { calc.write_text(Field::txt_myTotalDMG, "abc"); },
     "total not an integer text"},
    {"WeaponOtherThanThePickedOne",
     [](Calculator& calc, Invariants& inv) {
       // Announces row 5 but picks row 6 of the same group, so the labels contradict the
       // announcement.
       inv.picked(1, 5);
       calc.choose_weapon(1, 6);
     },
     "weapon labels do not show the row picked last"},
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, IsReported) {
  Calculator calc;
  Invariants invariants(calc);
  std::vector<std::string> broken;
  // The first case throws in here, so run has to turn an exception into a broken rule instead of
  // letting it through.
  broken = invariants.run([&] { GetParam().event(calc, invariants); });
  // Has to stop the test: front on an empty list would be undefined behaviour.
  ASSERT_FALSE(broken.empty());
  EXPECT_NE(broken.front().find(GetParam().expected), std::string::npos) << broken.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaloom::test

namespace tessaloom::test {
namespace {

// After a run stopped by a zero speed, column 0 is cleared while columns 1-9
// keep the previous run's drops: the only table that is not one run's.
TEST(TableAfterZeroSpeed, KeepsThePreviousColumnsAndIsAccepted) {
  Calculator calc;
  Invariants invariants(calc);
  // halberd, speed 25: all ten columns
  const std::function<void()> events[] = {[&] { calc.choose_weapon(2, 3); },
                                          [&] { calc.write_text(Field::Combo1, "-100"); },
                                          [&] { calc.validate_speed(); }};
  // Each event gets its own run, so the mixed table left by the last one is checked as well.
  for (const auto& event : events) {
    const std::vector<std::string> broken = invariants.run(event);
    ASSERT_TRUE(broken.empty()) << broken.front();
  }
  // A stop at zero speed is a recorded failure, not a broken rule; the assertion also guards the
  // dereference below.
  ASSERT_TRUE(calc.failure());
  EXPECT_EQ(calc.failure()->control(), "Combo1");
  EXPECT_EQ(calc.text(Field::lbl_myWepSPD2), "0");
  EXPECT_EQ(calc.text(spd_field(0)), "-");
  // Stamina drops of the speed 25 run, still standing although the speed label already shows 0.
  EXPECT_EQ(calc.text(spd_field(1)), "15");
  EXPECT_EQ(calc.text(spd_field(9)), "167");
}

}  // namespace
}  // namespace tessaloom::test

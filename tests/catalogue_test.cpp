/*
 * Checks the weapon catalogue through its lookups, with expected values written out by hand.
 * Groups count from 1 and positions within a group from 0, and a group's first row plus a position
 * gives the row in the whole table. The tests cover single rows, the group layout, the ranges of
 * the values, the axe flag, the captions and refused positions. They share no state, so they can
 * run in any order.
 */
#include "calc/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace tessaloom {
namespace {

struct RowCase {
  int group, position;
  WeaponRow row;
};

TEST(Catalogue, RowsAtGroupBoundariesAndOrderThatIsNotAlphabetical) {
  // Group 7 starts at row 41, so its position 5 is row 46, the last before group 8 starts at 47.
  const RowCase cases[] = {
      {1, 0, {"boneharvester", "paralyzing blow", "mortal strike", "25", "13", "15", "36"}},
      {8, 4, {"repeating crossbow", "double strike", "moving shot", "30", "10", "12", "41"}},
      {7, 5, {"glacial staff", "whirlwind attack", "paralyzing blow", "35", "13", "16", "39"}},
      {2, 3, {"halberd", "whirlwind attack", "concussion blow", "95", "18", "19", "25"}},
      {3, 0, {"axe", "crushing blow", "dismount", "35", "14", "16", "37"}},
      {1, 5, {"katana", "double strike", "armor ignore", "25", "11", "13", "46"}},
  };
  for (const RowCase& c : cases) {
    const WeaponRow row = lookup_row(c.group, c.position);
    SCOPED_TRACE(c.row.name);
    EXPECT_EQ(row.name, c.row.name);
    EXPECT_EQ(row.spm1, c.row.spm1);
    EXPECT_EQ(row.spm2, c.row.spm2);
    EXPECT_EQ(row.req_str, c.row.req_str);
    EXPECT_EQ(row.min_dmg, c.row.min_dmg);
    EXPECT_EQ(row.max_dmg, c.row.max_dmg);
    EXPECT_EQ(row.speed, c.row.speed);
  }
}

TEST(Catalogue, GroupsStartWhereThePreviousEnds) {
  const int first_rows[] = {0, 12, 16, 23, 27, 32, 41, 47};
  int total = 0;
  for (int group = 1; group <= kGroupCount; ++group) {
    EXPECT_EQ(category_of(group).first_row, first_rows[group - 1]);
    total += static_cast<int>(group_list(group).size());
  }
  // The last group has no following start to show its size, so the total checks it.
  EXPECT_EQ(total, kWeaponCount);
  EXPECT_EQ(group_list(7).back(), "glacial staff");
}

TEST(Catalogue, ValuesStayInsideTheirDocumentedRanges) {
  const std::set<std::string_view> moves = {
      "armor ignore",    "bleed attack",  "concussion blow",   "crushing blow", "disarm",
      "dismount",        "double strike", "infectious strike", "mortal strike", "moving shot",
      "paralyzing blow", "shadowstrike",  "whirlwind attack"};
  for (const WeaponRow& row : kWeaponCatalogue) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(moves.count(row.spm1));
    EXPECT_TRUE(moves.count(row.spm2));
    // The fields are text, and std::stoi throws when no number leads it, which fails the test at
    // that row.
    const int req = std::stoi(std::string(row.req_str));
    const int low = std::stoi(std::string(row.min_dmg));
    const int high = std::stoi(std::string(row.max_dmg));
    const int speed = std::stoi(std::string(row.speed));
    EXPECT_TRUE(req >= 5 && req <= 95);
    EXPECT_TRUE(low >= 8 && low <= 19);
    EXPECT_TRUE(high >= 10 && high <= 20 && high >= low);
    EXPECT_TRUE(speed >= 22 && speed <= 56);
  }
}

TEST(Catalogue, OnlyTheAxeGroupSetsTheFlag) {
  for (int group = 1; group <= kGroupCount; ++group) {
    EXPECT_EQ(category_of(group).axe_flag, group == 3 ? 1 : 0) << group;
  }
  // Both names contain "axe" yet sit in groups 1 and 6, whose flag is 0: the group decides, not
  // the name.
  EXPECT_EQ(lookup_row(1, 7).name, "pick axe");
  EXPECT_EQ(lookup_row(6, 7).name, "war axe");
}

TEST(Catalogue, ResetCaptionsLoseTheBlankAndTheBowGroupGetsSmallHAfterGroupFive) {
  EXPECT_EQ(category_of(1).start_caption, "Sword   1H ");
  EXPECT_EQ(reset_caption(3, 1), "Sword   1H");
  EXPECT_EQ(reset_caption(3, 2), "Sword   2H");
  EXPECT_EQ(reset_caption(5, 8), "Bow     2h");
  // Group 5 is left out because choosing it gives the small h expected above.
  for (int chosen : {1, 2, 3, 4, 6, 7}) EXPECT_EQ(reset_caption(chosen, 8), "Bow     2H") << chosen;
}

TEST(Catalogue, PositionsOutsideAListAreRefused) {
  EXPECT_THROW(lookup_row(0, 0), std::out_of_range);
  EXPECT_THROW(lookup_row(9, 0), std::out_of_range);
  // Group 2 holds rows 12 to 15, so position 4 would land on row 16, the first of group 3.
  EXPECT_THROW(lookup_row(2, 4), std::out_of_range);
  EXPECT_THROW(lookup_row(1, -1), std::out_of_range);
}

}  // namespace
}  // namespace tessaloom

// The fixed weapon table and its eight groups.
//
// Values are texts, stored column by column in row order; nothing here is
// ever converted to a number. The order of every column carries meaning:
// rows are found by group and position, never by name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessaloom {

inline constexpr int kWeaponCount = 52;
inline constexpr int kGroupCount = 8;

struct WeaponRow {
  std::string_view name, spm1, spm2, req_str, min_dmg, max_dmg, speed;
};

// Rows 0 to 51: the eight group lists concatenated in group order, with the
// name, WepSpm1, WepSpm2, WepReqSTR, WepMinDMG, WepMaxDMG and WepSpeed texts.
// clang-format off
inline constexpr std::array<WeaponRow, kWeaponCount> kWeaponCatalogue = {{
    {"boneharvester",       "paralyzing blow",   "mortal strike",     "25", "13", "15", "36"},  //  0
    {"broad sword",         "crushing blow",     "armor ignore",      "30", "14", "15", "33"},  //  1
    {"butchers knife",      "infectious strike", "disarm",            "5",  "9",  "11", "49"},  //  2
    {"cleaver",             "bleed attack",      "infectious strike", "10", "11", "13", "46"},  //  3
    {"cutlass",             "bleed attack",      "shadowstrike",      "25", "11", "13", "44"},  //  4
    {"katana",              "double strike",     "armor ignore",      "25", "11", "13", "46"},  //  5
    {"long sword",          "armor ignore",      "concussion blow",   "35", "15", "16", "30"},  //  6
    {"pick axe",            "double strike",     "disarm",            "50", "13", "15", "35"},  //  7
    {"scimitar",            "double strike",     "paralyzing blow",   "25", "13", "15", "37"},  //  8
    {"scythe",              "bleed attack",      "paralyzing blow",   "45", "15", "18", "32"},  //  9
    {"skinning knife",      "shadowstrike",      "disarm",            "5",  "9",  "11", "49"},  // 10
    {"viking sword",        "crushing blow",     "paralyzing blow",   "40", "15", "17", "28"},  // 11
    {"bardiche",            "paralyzing blow",   "dismount",          "45", "17", "18", "28"},  // 12
    {"bladed staff",        "armor ignore",      "dismount",          "40", "14", "16", "37"},  // 13
    {"crescent blade",      "double strike",     "mortal strike",     "55", "11", "14", "47"},  // 14
    {"halberd",             "whirlwind attack",  "concussion blow",   "95", "18", "19", "25"},  // 15
    {"axe",                 "crushing blow",     "dismount",          "35", "14", "16", "37"},  // 16
    {"battle axe",          "bleed attack",      "concussion blow",   "35", "15", "17", "31"},  // 17
    {"double axe",          "double strike",     "whirlwind attack",  "45", "15", "17", "33"},  // 18
    {"executioners axe",    "bleed attack",      "mortal strike",     "40", "15", "17", "33"},  // 19
    {"hatchet",             "armor ignore",      "disarm",            "20", "13", "15", "41"},  // 20
    {"large battle axe",    "whirlwind attack",  "bleed attack",      "80", "16", "17", "29"},  // 21
    {"two handed axe",      "double strike",     "shadowstrike",      "40", "16", "17", "31"},  // 22
    {"dagger",              "infectious strike", "shadowstrike",      "10", "10", "11", "56"},  // 23
    {"kryss",               "armor ignore",      "infectious strike", "10", "10", "12", "53"},  // 24
    {"lance",               "dismount",          "concussion blow",   "95", "17", "18", "24"},  // 25
    {"war fork",            "bleed attack",      "disarm",            "45", "12", "13", "43"},  // 26
    {"double bladed staff", "double strike",     "infectious strike", "50", "12", "13", "49"},  // 27
    {"pike",                "paralyzing blow",   "infectious strike", "50", "14", "16", "37"},  // 28
    {"pitchfork",           "bleed attack",      "dismount",          "50", "13", "14", "43"},  // 29
    {"short spear",         "shadowstrike",      "mortal strike",     "40", "10", "13", "55"},  // 30
    {"spear",               "armor ignore",      "paralyzing blow",   "50", "13", "15", "42"},  // 31
    {"club",                "shadowstrike",      "dismount",          "40", "11", "13", "44"},  // 32
    {"hammer pick",         "armor ignore",      "mortal strike",     "45", "15", "17", "28"},  // 33
    {"mace",                "concussion blow",   "disarm",            "45", "12", "14", "40"},  // 34
    {"magic wand",          "dismount",          "disarm",            "5",  "8",  "10", "40"},  // 35
    {"maul",                "crushing blow",     "concussion blow",   "45", "14", "16", "32"},  // 36
    {"scepter",             "crushing blow",     "mortal strike",     "40", "14", "17", "30"},  // 37
    {"smiths hammer",       "crushing blow",     "shadowstrike",      "40", "13", "15", "33"},  // 38
    {"war axe",             "armor ignore",      "bleed attack",      "35", "14", "15", "33"},  // 39
    {"war mace",            "crushing blow",     "bleed attack",      "80", "16", "17", "26"},  // 40
    {"black staff",         "whirlwind attack",  "paralyzing blow",   "35", "13", "16", "39"},  // 41
    {"gnarled staff",       "concussion blow",   "paralyzing blow",   "20", "15", "17", "33"},  // 42
    {"quarterstaff",        "double strike",     "concussion blow",   "30", "11", "14", "48"},  // 43
    {"shepherds crook",     "crushing blow",     "disarm",            "20", "13", "15", "40"},  // 44
    {"war hammer",          "whirlwind attack",  "crushing blow",     "95", "17", "18", "28"},  // 45
    {"glacial staff",       "whirlwind attack",  "paralyzing blow",   "35", "13", "16", "39"},  // 46
    {"bow",                 "paralyzing blow",   "mortal strike",     "30", "16", "18", "25"},  // 47
    {"composite bow",       "armor ignore",      "moving shot",       "45", "15", "17", "25"},  // 48
    {"crossbow",            "concussion blow",   "mortal strike",     "35", "18", "20", "24"},  // 49
    {"heavy crossbow",      "moving shot",       "dismount",          "80", "19", "20", "22"},  // 50
    {"repeating crossbow",  "double strike",     "moving shot",       "30", "10", "12", "41"},  // 51
}};
// clang-format on

struct WeaponCategory {
  std::string_view combo;          // the name of the field that holds the group's text
  std::string_view start_caption;  // the group's text in the first state
  std::string_view reset_caption;  // written when a weapon of another group is chosen
  std::int16_t first_row;
  std::int16_t size;
  std::int32_t axe_flag;
};

// Groups 1 to 8 at indexes 0 to 7. Groups 1 and 2 open with a trailing blank
// that their reset captions lack.
inline constexpr std::array<WeaponCategory, kGroupCount> kWeaponCategories = {{
    {"cmb_myWepon1", "Sword   1H ", "Sword   1H", 0, 12, 0},
    {"cmb_myWepon2", "Sword   2H ", "Sword   2H", 12, 4, 0},
    {"cmb_myWepon3", "Sword   Axe", "Sword   Axe", 16, 7, 1},
    {"cmb_myWepon4", "Fencing 1H", "Fencing 1H", 23, 4, 0},
    {"cmb_myWepon5", "Fencing 2H", "Fencing 2H", 27, 5, 0},
    {"cmb_myWepon6", "Mace    1H", "Mace    1H", 32, 9, 0},
    {"cmb_myWepon7", "Mace    2H", "Mace    2H", 41, 6, 0},
    {"cmb_myWepon8", "Bow     2H", "Bow     2H", 47, 5, 0},
}};

// The names alone, in row order, so that each group's list is a slice.
inline constexpr std::array<std::string_view, kWeaponCount> kWeaponNames = [] {
  std::array<std::string_view, kWeaponCount> names{};
  for (int row = 0; row < kWeaponCount; ++row) names[row] = kWeaponCatalogue[row].name;
  return names;
}();

// Group 1 to 8; throws std::out_of_range outside it.
const WeaponCategory& category_of(int group);

// The names of one group, in list order.
std::span<const std::string_view> group_list(int group);

// The row at a position (0-based) of a group's list; throws std::out_of_range
// for a group or position outside the lists.
WeaponRow lookup_row(int group, int position);

// The text of group k's field after a weapon of group chosen was picked.
std::string_view reset_caption(int chosen, int k);

// The speed-increase list, in text order.
inline constexpr std::array<std::string_view, 12> kSpeedIncreaseList = {
    "0", "05", "10", "15", "20", "25", "30", "35", "40", "45", "50", "75"};

}  // namespace tessaloom

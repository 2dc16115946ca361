// The calculator's fields and sliders: names, kinds and first-state values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaloom {

// The kind is a property of the kFields row and does not follow from the name's prefix:
// txt_myTotalDMG is kFreeText, while the seven kEntry rows are exactly those a slider is paired
// with.
enum class FieldKind : std::uint8_t {
  kEntry,     // one of the character's seven values, as the player enters it
  kFreeText,  // any text the player leaves there, read when a step needs it
  kResult,    // written by the calculator alone
};

// An enumerator's value is its row in kFields, so a new field goes at the same position in both
// lists. Nothing compares a row's name with its enumerator: two swapped rows still compile and
// give each field the other's name, kind and first text.
enum class Field : std::uint8_t {
  txt_myStr,
  txt_myDex,
  txt_myInt,
  txt_myTAC,
  txt_myANA,
  txt_myLBJ,
  txt_myDMGup,
  txt_myTotalDMG,
  lbl_myStrDMG,
  lbl_myTACDMG,
  lbl_myANADMG,
  lbl_myLBJDMG,
  lbl_myWepName,
  lbl_myWepSpm1,
  lbl_myWepSpm2,
  lbl_myWepReq,
  lbl_myWepMinDMG,
  lbl_myWepMaxDMG,
  lbl_myWepSPD,
  lbl_myWepMinDMG2,
  lbl_myWepMaxDMG2,
  lbl_myWepSPD2,
  // These eight stay adjacent and in group order, because weapon_combo_field reaches them by
  // adding to the first.
  cmb_myWepon1,
  cmb_myWepon2,
  cmb_myWepon3,
  cmb_myWepon4,
  cmb_myWepon5,
  cmb_myWepon6,
  cmb_myWepon7,
  cmb_myWepon8,
  Combo1,
  // The ten lbl_Spd and the ten lbl_SPDat fields are two unbroken runs for the same reason:
  // spd_field and spd_at_field add a column to the first of each.
  lbl_Spd0,
  lbl_Spd1,
  lbl_Spd2,
  lbl_Spd3,
  lbl_Spd4,
  lbl_Spd5,
  lbl_Spd6,
  lbl_Spd7,
  lbl_Spd8,
  lbl_Spd9,
  lbl_SPDat0,
  lbl_SPDat1,
  lbl_SPDat2,
  lbl_SPDat3,
  lbl_SPDat4,
  lbl_SPDat5,
  lbl_SPDat6,
  lbl_SPDat7,
  lbl_SPDat8,
  lbl_SPDat9,
};
// Taken from the last enumerator, 50 + 1 = 51 fields, so a field added after lbl_SPDat9 has to be
// named here instead.
inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::lbl_SPDat9) + 1;

struct FieldInfo {
  std::string_view name;  // the control's name; array elements as "lbl_Spd(3)"
  FieldKind kind;
  // Kept exactly, blanks included: "Sword   1H " ends in a blank and differs from the same caption
  // trimmed.
  std::string_view initial;
};

// clang-format off
inline constexpr std::array<FieldInfo, kFieldCount> kFields = {{
    {"txt_myStr", FieldKind::kEntry, "75"},
    {"txt_myDex", FieldKind::kEntry, "75"},
    {"txt_myInt", FieldKind::kEntry, "75"},
    {"txt_myTAC", FieldKind::kEntry, "0"},
    {"txt_myANA", FieldKind::kEntry, "0"},
    {"txt_myLBJ", FieldKind::kEntry, "0"},
    {"txt_myDMGup", FieldKind::kEntry, "0"},
    {"txt_myTotalDMG", FieldKind::kFreeText, "100"},
    {"lbl_myStrDMG", FieldKind::kResult, "0"},
    {"lbl_myTACDMG", FieldKind::kResult, "0"},
    {"lbl_myANADMG", FieldKind::kResult, "0"},
    {"lbl_myLBJDMG", FieldKind::kResult, "0"},
    {"lbl_myWepName", FieldKind::kResult, "Bare Hands"},
    {"lbl_myWepSpm1", FieldKind::kResult, "disarm"},
    {"lbl_myWepSpm2", FieldKind::kResult, "paralyzing blow"},
    {"lbl_myWepReq", FieldKind::kResult, "0"},
    {"lbl_myWepMinDMG", FieldKind::kResult, "1"},
    {"lbl_myWepMaxDMG", FieldKind::kResult, "4"},
    {"lbl_myWepSPD", FieldKind::kResult, "60"},
    {"lbl_myWepMinDMG2", FieldKind::kResult, "1"},
    {"lbl_myWepMaxDMG2", FieldKind::kResult, "4"},
    {"lbl_myWepSPD2", FieldKind::kResult, "60"},
    {"cmb_myWepon1", FieldKind::kFreeText, "Sword   1H "},
    {"cmb_myWepon2", FieldKind::kFreeText, "Sword   2H "},
    {"cmb_myWepon3", FieldKind::kFreeText, "Sword   Axe"},
    {"cmb_myWepon4", FieldKind::kFreeText, "Fencing 1H"},
    {"cmb_myWepon5", FieldKind::kFreeText, "Fencing 2H"},
    {"cmb_myWepon6", FieldKind::kFreeText, "Mace    1H"},
    {"cmb_myWepon7", FieldKind::kFreeText, "Mace    2H"},
    {"cmb_myWepon8", FieldKind::kFreeText, "Bow     2H"},
    {"Combo1", FieldKind::kFreeText, "0"},
    {"lbl_Spd(0)", FieldKind::kResult, "-"}, {"lbl_Spd(1)", FieldKind::kResult, "-"},
    {"lbl_Spd(2)", FieldKind::kResult, "-"}, {"lbl_Spd(3)", FieldKind::kResult, "-"},
    {"lbl_Spd(4)", FieldKind::kResult, "-"}, {"lbl_Spd(5)", FieldKind::kResult, "-"},
    {"lbl_Spd(6)", FieldKind::kResult, "-"}, {"lbl_Spd(7)", FieldKind::kResult, "-"},
    {"lbl_Spd(8)", FieldKind::kResult, "-"}, {"lbl_Spd(9)", FieldKind::kResult, "-"},
    {"lbl_SPDat(0)", FieldKind::kResult, "-"}, {"lbl_SPDat(1)", FieldKind::kResult, "-"},
    {"lbl_SPDat(2)", FieldKind::kResult, "-"}, {"lbl_SPDat(3)", FieldKind::kResult, "-"},
    {"lbl_SPDat(4)", FieldKind::kResult, "-"}, {"lbl_SPDat(5)", FieldKind::kResult, "-"},
    {"lbl_SPDat(6)", FieldKind::kResult, "-"}, {"lbl_SPDat(7)", FieldKind::kResult, "-"},
    {"lbl_SPDat(8)", FieldKind::kResult, "-"}, {"lbl_SPDat(9)", FieldKind::kResult, "-"},
}};
// clang-format on

enum class Slider : std::uint8_t {
  sld_myStr,
  sld_myDex,
  sld_myInt,
  sld_myTAC,
  sld_myANA,
  sld_myLBJ,
  sld_myDMGup,
};
// Written by hand, unlike kFieldCount: a new slider needs this number raised and a row in kSliders
// at its enumerator's position.
inline constexpr std::size_t kSliderCount = 7;

struct SliderInfo {
  std::string_view name;
  Field paired;  // the entry that holds the same value
  // The first position repeats the paired entry's initial text as a number, 75 beside "75", so a
  // change to one belongs in both tables.
  std::int32_t minimum, maximum, initial;
  // In every row the large step and the tick spacing divide the range evenly: 10 to 160 is six
  // steps of 25 or five ticks of 30.
  std::int32_t large_step, small_step, tick_every;
};

// clang-format off
inline constexpr std::array<SliderInfo, kSliderCount> kSliders = {{
    {"sld_myStr",   Field::txt_myStr,   10, 160, 75, 25, 1, 30},
    {"sld_myDex",   Field::txt_myDex,   10, 160, 75, 25, 1, 30},
    {"sld_myInt",   Field::txt_myInt,   10, 160, 75, 25, 1, 30},
    {"sld_myTAC",   Field::txt_myTAC,    0, 120,  0, 24, 1, 20},
    {"sld_myANA",   Field::txt_myANA,    0, 120,  0, 24, 1, 20},
    {"sld_myLBJ",   Field::txt_myLBJ,    0, 100,  0, 20, 1, 20},
    {"sld_myDMGup", Field::txt_myDMGup,  0, 100,  0, 20, 1, 20},
}};
// clang-format on

constexpr const FieldInfo& info_of(Field field) {
  // The index is not checked at run time, so the argument has to be a real enumerator, not a cast
  // number past the last.
  return kFields[static_cast<std::size_t>(field)];
}
constexpr const SliderInfo& info_of(Slider slider) {
  return kSliders[static_cast<std::size_t>(slider)];
}
// Column runs from 0 to 9: column 3 gives 31 + 3 = 34, lbl_Spd3. Column 10 would quietly give
// lbl_SPDat0.
constexpr Field spd_field(int column) {
  return static_cast<Field>(static_cast<int>(Field::lbl_Spd0) + column);
}
constexpr Field spd_at_field(int column) {
  return static_cast<Field>(static_cast<int>(Field::lbl_SPDat0) + column);
}
// Groups count from 1, hence the - 1: group 1 gives cmb_myWepon1 and group 8 cmb_myWepon8, while 0
// would land on lbl_myWepSPD2 and 9 on Combo1.
constexpr Field weapon_combo_field(int group) {
  return static_cast<Field>(static_cast<int>(Field::cmb_myWepon1) + group - 1);
}

std::optional<Field> find_field(std::string_view name);
std::optional<Slider> find_slider(std::string_view name);

}  // namespace tessaloom

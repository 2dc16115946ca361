// Every word of the comparison window, in Japanese and in English as the
// calculator window has them: a caption short enough for its control, and
// what it means in both languages for its tooltip.
#pragma once

#include <string>
#include <string_view>

namespace tessaloom::session {

struct Words {
  std::string_view japanese;
  std::string_view english;
  bool operator==(const Words&) const = default;
};

// A tooltip in both languages: the Japanese line, then the English one.
std::string both(Words words);

// A control of layout::kCompareControls: the caption it shows (a label's,
// a check box's, a text box's placeholder; empty for none) and its tooltip.
// The caption is the Japanese word, as the calculator's captions are; the
// tooltip says it in both languages.
struct ControlWords {
  Words caption;
  Words hint;
};
ControlWords compare_control_words(std::string_view name);

namespace compare_words {

inline constexpr std::string_view kTitle = "Compare weapons - Tessaloom";
inline constexpr Words kStamina = {"スタミナ", "Stamina"};
inline constexpr Words kStaminaHint = {"振りの速さを計算するスタミナ (10～299)",
                                       "The stamina the swing times are computed for (10 to 299)"};
inline constexpr Words kName = {"武器名", "Weapon"};
inline constexpr Words kNameHint = {"名前にこの文字を含む武器だけ (大文字小文字は区別しない)",
                                    "Only weapons whose name holds this text, in any case"};
inline constexpr Words kNamePlaceholder = {"名前で絞り込む", "filter by name"};
inline constexpr Words kGroupHint = {"この系統の武器だけ", "Only weapons of this group"};
inline constexpr Words kAllGroups = {"全系統", "All groups"};
inline constexpr Words kHandsHint = {"片手か両手の武器だけ", "Only one- or two-handed weapons"};
inline constexpr Words kEitherHand = {"片手・両手", "1H and 2H"};
inline constexpr Words kOneHanded = {"片手", "1H"};
inline constexpr Words kTwoHanded = {"両手", "2H"};
inline constexpr Words kWieldable = {"装備できる武器だけ", "Only what I can wield"};
inline constexpr Words kWieldableHint = {
    "必要STRが計算機のSTR以下の武器だけ",
    "Only weapons whose Req is at most the STR in the calculator"};

// The plot's axes, marker and empty hint.
inline constexpr Words kSeconds = {"秒", "seconds"};
inline constexpr Words kStaminaAxis = {"スタミナ", "stamina"};
inline constexpr Words kEmptyPlot = {
    "計算機で武器を選ぶか、表の行を選ぶと振りの時間を描きます",
    "Choose a weapon in the calculator or select rows to plot their swing times"};

// The reasons and marks of the cells.
inline constexpr Words kCannotWield = {"STRが足りず装備できません", "Too little STR to wield"};
inline constexpr Words kNoFasterStamina = {"299までのスタミナではこれより速くなりません",
                                           "No stamina up to 299 makes this weapon faster."};
inline constexpr Words kNoFasterIncrease = {"速度増加をさらに上げてもこれより速くなりません",
                                            "No further speed increase makes this weapon faster."};
inline constexpr Words kNoEstimate = {"振りの時間が0秒以下なので見積もれません",
                                      "No estimate: the swing time is not above 0 seconds."};
inline constexpr Words kTableStartsAt = {"計算機の表は次から始まります",
                                         "the form's table starts at"};
inline constexpr Words kTableShowsNone = {"計算機の表はこの武器の時間を示しません",
                                          "the form's table shows no time for this weapon"};
inline constexpr Words kBreakpoints = {"スタミナ → 秒", "stamina → seconds"};

}  // namespace compare_words
}  // namespace tessaloom::session

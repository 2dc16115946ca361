#include "ui/session/summary.h"

#include <algorithm>

#include "calc/speed.h"

namespace tessaloom::session {
namespace {

constexpr std::string_view kStaleMarker = "?";
// What an empty column of the speed table holds: nothing in it to doubt.
constexpr std::string_view kEmptyColumn = "-";

}  // namespace

std::string results_summary(const Calculator& c, const StaleResults& stale) {
  const auto text = [&](Field field) { return std::string(c.text(field)); };
  const auto result = [&](Field field) {
    return text(field) + std::string(stale.is_stale(field) ? kStaleMarker : "");
  };
  const auto cell = [&](Field field) {
    return text(field) == kEmptyColumn ? std::string(kEmptyColumn) : result(field);
  };
  std::string out = "STR " + text(Field::txt_myStr) + "  DEX " + text(Field::txt_myDex) + "  INT " +
                    text(Field::txt_myInt) + "  TAC " + text(Field::txt_myTAC) + "  ANA " +
                    text(Field::txt_myANA) + "  LBJ " + text(Field::txt_myLBJ) + "\n";
  out += "Damage increase " + text(Field::txt_myDMGup) + "%  Swing speed increase " +
         text(Field::Combo1) + "%\n";
  out += "Weapon " + text(Field::lbl_myWepName) + "  Req " + text(Field::lbl_myWepReq) + "  SPD " +
         result(Field::lbl_myWepSPD2) + " / " + text(Field::lbl_myWepSPD) + "\n";
  out += "Special moves " + text(Field::lbl_myWepSpm1) + " / " + text(Field::lbl_myWepSpm2) + "\n";
  out += "Total damage increase " + result(Field::txt_myTotalDMG) + "%  Damage " +
         result(Field::lbl_myWepMinDMG2) + "~" + result(Field::lbl_myWepMaxDMG2) + " (base " +
         text(Field::lbl_myWepMinDMG) + "~" + text(Field::lbl_myWepMaxDMG) + ")\n";
  // Each column as wide as its wider cell, the numbers right-aligned, so
  // that the two rows read as columns in a fixed-width font.
  std::string stamina = "Stamina";
  std::string seconds = "Seconds";
  for (int column = 0; column < kBreakpointColumns; ++column) {
    const std::string upper = cell(spd_field(column));
    const std::string lower = cell(spd_at_field(column));
    const std::size_t width = std::max(upper.size(), lower.size());
    stamina += std::string(width - upper.size() + 1, ' ') + upper;
    seconds += std::string(width - lower.size() + 1, ' ') + lower;
  }
  out += stamina + "\n" + seconds + "\n";
  // Why, in the window's two languages as its tooltips say it: a Japanese
  // line only where there is a Japanese sentence to give.
  if (const std::string_view reason = stale.any_reason(); !reason.empty()) {
    if (const std::string_view japanese = japanese_reason(reason); japanese != reason) {
      out += "再計算されていません：" + std::string(japanese) + "\n";
    }
    out += "Not recalculated: " + std::string(reason) + "\n";
  }
  return out;
}

}  // namespace tessaloom::session

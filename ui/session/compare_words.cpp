/*
 * Looks up a comparison control's caption and tooltip by its name in a constant table, with words
 * taken from the header's compare_words namespace.
 */
#include "ui/session/compare_words.h"

#include <array>

namespace tessaloom::session {
namespace {

using namespace compare_words;

struct Named {
  std::string_view name;
  ControlWords words;
};

// clang-format off
constexpr std::array<Named, 9> kControlWords = {{
    {"cmp_lblStamina", {kStamina, kStaminaHint}},
    {"cmp_stamina", {{}, kStaminaHint}},
    {"cmp_lblName", {kName, kNameHint}},
    {"cmp_name", {kNamePlaceholder, kNameHint}},
    {"cmp_group", {{}, kGroupHint}},
    {"cmp_hands", {{}, kHandsHint}},
    {"cmp_wieldable", {kWieldable, kWieldableHint}},
    {"cmp_table", {{}, {}}},
    {"cmp_plot", {{}, {}}},
}};
// clang-format on

}  // namespace

ControlWords compare_control_words(std::string_view name) {
  for (const Named& named : kControlWords) {
    if (named.name == name) return named.words;
  }
  // An unknown name gets the same empty words as cmp_table and cmp_plot, so a misspelt one gives
  // no sign here.
  return {};
}

}  // namespace tessaloom::session

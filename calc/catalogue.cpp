#include "calc/catalogue.h"

#include <stdexcept>
#include <string>

namespace tessaloom {
namespace {

constexpr bool GroupsCoverCatalogue() {
  int next = 0;
  for (const WeaponCategory& category : kWeaponCategories) {
    if (category.first_row != next) return false;
    next += category.size;
  }
  return next == kWeaponCount;
}
static_assert(GroupsCoverCatalogue(), "groups must be contiguous and cover every row");

}  // namespace

const WeaponCategory& Category(int group) {
  if (group < 1 || group > kGroupCount) {
    throw std::out_of_range("weapon group " + std::to_string(group) + " does not exist");
  }
  return kWeaponCategories[static_cast<std::size_t>(group - 1)];
}

std::span<const std::string_view> GroupList(int group) {
  const WeaponCategory& category = Category(group);
  return std::span(kWeaponNames)
      .subspan(static_cast<std::size_t>(category.first_row),
               static_cast<std::size_t>(category.size));
}

WeaponRow LookupRow(int group, int position) {
  const WeaponCategory& category = Category(group);
  if (position < 0 || position >= category.size) {
    throw std::out_of_range("weapon group " + std::to_string(group) + " has no position " +
                            std::to_string(position));
  }
  return kWeaponCatalogue[static_cast<std::size_t>(category.first_row + position)];
}

std::string_view ResetCaption(int chosen, int k) {
  // A pick in group 5 writes the bow group's caption with a small h.
  if (k == 8 && chosen == 5) return "Bow     2h";
  return Category(k).reset_caption;
}

}  // namespace tessaloom

/*
 * Finds weapons by 1-based group and 0-based position in the flat table. List and row lookups both
 * go through category_of, so a bad group throws before any index is formed.
 */
#include "calc/catalogue.h"

#include <stdexcept>
#include <string>

namespace tessaloom {
namespace {

constexpr bool groups_cover_catalogue() {
  int next = 0;
  for (const WeaponCategory& category : kWeaponCategories) {
    // Group 1 holds 12 rows from 0, so group 2 must start at 12.
    if (category.first_row != next) return false;
    next += category.size;
  }
  return next == kWeaponCount;
}
static_assert(groups_cover_catalogue(), "groups must be contiguous and cover every row");

}  // namespace

const WeaponCategory& category_of(int group) {
  if (group < 1 || group > kGroupCount) {
    throw std::out_of_range("weapon group " + std::to_string(group) + " does not exist");
  }
  return kWeaponCategories[static_cast<std::size_t>(group - 1)];
}

std::span<const std::string_view> group_list(int group) {
  const WeaponCategory& category = category_of(group);
  // A view into static storage, valid for the whole run; group 4 gives rows 23 to 26.
  return std::span(kWeaponNames)
      .subspan(static_cast<std::size_t>(category.first_row),
               static_cast<std::size_t>(category.size));
}

WeaponRow lookup_row(int group, int position) {
  const WeaponCategory& category = category_of(group);
  // Without this bound, position 4 of group 2 would read row 16, which belongs to group 3.
  if (position < 0 || position >= category.size) {
    throw std::out_of_range("weapon group " + std::to_string(group) + " has no position " +
                            std::to_string(position));
  }
  return kWeaponCatalogue[static_cast<std::size_t>(category.first_row + position)];
}

// A k outside 1 to 8 throws through category_of; chosen is only compared with 5.
std::string_view reset_caption(int chosen, int k) {
  // A pick in group 5 writes the bow group's caption with a small h.
  if (k == 8 && chosen == 5) return "Bow     2h";
  return category_of(k).reset_caption;
}

}  // namespace tessaloom

// Whether each weapon of the catalogue takes one hand or both. The groups'
// captions say it for most, but not for all: the scythe of the one-handed
// swords and every axe take both hands in the game.
#pragma once

#include <array>
#include <cstdint>

#include "calc/catalogue.h"

namespace tessaloom {

enum class Hands : std::uint8_t { kOne, kTwo };

namespace detail {
constexpr Hands O = Hands::kOne;
constexpr Hands T = Hands::kTwo;
}  // namespace detail

// By catalogue row, in the catalogue's order.
// clang-format off
inline constexpr std::array<Hands, kWeaponCount> kWeaponHands = {
    // Sword 1H: boneharvester … viking sword; the scythe is a polearm.
    detail::O, detail::O, detail::O, detail::O, detail::O, detail::O,
    detail::O, detail::O, detail::O, detail::T, detail::O, detail::O,
    // Sword 2H: bardiche, bladed staff, crescent blade, halberd.
    detail::T, detail::T, detail::T, detail::T,
    // Axes: axe, battle axe, double axe, executioners axe, hatchet, large battle axe,
    // two handed axe.
    detail::T, detail::T, detail::T, detail::T, detail::T, detail::T, detail::T,
    // Fencing 1H: dagger, kryss, lance, war fork.
    detail::O, detail::O, detail::O, detail::O,
    // Fencing 2H: double bladed staff, pike, pitchfork, short spear, spear.
    detail::T, detail::T, detail::T, detail::T, detail::T,
    // Mace 1H: club … war mace.
    detail::O, detail::O, detail::O, detail::O, detail::O, detail::O, detail::O, detail::O,
    detail::O,
    // Mace 2H: black staff … glacial staff.
    detail::T, detail::T, detail::T, detail::T, detail::T, detail::T,
    // Bows.
    detail::T, detail::T, detail::T, detail::T, detail::T,
};
// clang-format on

constexpr Hands hands_of(int row) {
  return kWeaponHands.at(static_cast<std::size_t>(row));
}

}  // namespace tessaloom

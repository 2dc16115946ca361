#include "calc/damage.h"

#include "calc/numeric.h"

namespace tessaloom {
namespace {

// The rounded product wraps at 100 before the extra for 100 or more is added,
// so a product that rounds to 100 or above starts again from 0.
std::int32_t bonus(std::int16_t value, double factor, std::int32_t extra) {
  const double product = static_cast<double>(value) * factor;
  // |product| stays below 32768, so the rounding always fits 32 bits.
  const std::int32_t rounded = *RoundToInt32(product);
  const std::int32_t wrapped = rounded % 100;
  return value >= 100 ? wrapped + extra : wrapped;
}

}  // namespace

std::int32_t StrBonus(std::int16_t strength) {
  return bonus(strength, 0.3, 5);
}
std::int32_t TacBonus(std::int16_t tactics) {
  return bonus(tactics, 0.62, 6);
}
std::int32_t AnaBonus(std::int16_t anatomy) {
  return bonus(anatomy, 0.49, 5);
}
std::int32_t LbjBonus(std::int16_t lumberjacking) {
  return bonus(lumberjacking, 0.2, 10);
}

}  // namespace tessaloom

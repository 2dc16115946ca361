#include "calc/breakpoints.h"

#include <algorithm>

namespace tessaloom {
namespace {

// With L = speed × (stamina + 100), the loop's thousandths are
// R = round(20,000,000 / L) - 500 and its time is T = (R \ 500 + 1) × 5,
// never below 5 for a positive speed. So T / 5 = h holds exactly where
// (1000h - 1) × L <= 40,000,000 < (1000h + 999) × L. No boundary of that
// kind is a rounding tie (1000h - 1 is odd and not a multiple of 5, so it
// never divides 40,000,000), and the doubles of the loop land at least
// 1 / (2L) away from one, far beyond their error: the integer forms below
// give the loop's times, as the test over every 16-bit speed shows.
constexpr std::int32_t kScaledNumerator = 40'000'000;

// T / 5 at a stamina.
std::int32_t HalfSeconds(std::int32_t speed, std::int32_t stamina) {
  const std::int32_t load = speed * (stamina + 100);
  return std::max((kScaledNumerator / load + 1) / 1000, 1);
}

// The lowest stamina (possibly below 10 or past 299) whose T / 5 is at most h.
std::int32_t FirstStaminaAtMost(std::int32_t speed, std::int32_t half_seconds) {
  return kScaledNumerator / (1000 * half_seconds + 999) / speed - 99;
}

// The slowest time the table lets in, in half seconds: 995 tenths, below the
// 999 that the loop starts from.
constexpr std::int32_t kSlowestHalfSeconds = (kNoTimeYet - 1) / 5;

struct ShortText {
  std::array<char, 4> chars{};
  std::uint8_t size = 0;
};

constexpr ShortText Digits(std::int32_t value) {
  ShortText text;
  char reversed[4] = {};
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) text.chars[text.size++] = reversed[--count];
  return text;
}

constexpr auto kStaminaTexts = [] {
  std::array<ShortText, kStaminaEnd> texts{};
  for (std::int32_t stamina = kFirstStamina; stamina < kStaminaEnd; ++stamina) {
    texts[static_cast<std::size_t>(stamina)] = Digits(stamina);
  }
  return texts;
}();

// Index h holds the text of h half seconds: "0.5", "1", … "99.5".
constexpr auto kSecondsTexts = [] {
  std::array<ShortText, kSlowestHalfSeconds + 1> texts{};
  for (std::int32_t half = 1; half <= kSlowestHalfSeconds; ++half) {
    ShortText text = Digits(half / 2);
    if (half % 2 != 0) {
      text.chars[text.size++] = '.';
      text.chars[text.size++] = '5';
    }
    texts[static_cast<std::size_t>(half)] = text;
  }
  return texts;
}();

std::string_view View(const ShortText& text) {
  return {text.chars.data(), text.size};
}

}  // namespace

std::optional<SolvedBreakpoints> SolveBreakpoints(std::int16_t speed) {
  if (speed <= 0) return std::nullopt;
  SolvedBreakpoints table;
  std::int32_t stamina = kFirstStamina;
  std::int32_t half_seconds = HalfSeconds(speed, stamina);
  if (half_seconds > kSlowestHalfSeconds) {
    stamina = FirstStaminaAtMost(speed, kSlowestHalfSeconds);
    half_seconds = HalfSeconds(speed, stamina);
  }
  while (stamina < kStaminaEnd) {
    if (table.count == kBreakpointColumns) {
      table.end_stamina = stamina;  // an eleventh drop stops the loop here
      return table;
    }
    table.columns[static_cast<std::size_t>(table.count++)] = {stamina, half_seconds * 5};
    if (half_seconds == 1) break;  // half a second is the shortest time there is
    stamina = FirstStaminaAtMost(speed, half_seconds - 1);
    half_seconds = HalfSeconds(speed, stamina);
  }
  return table;
}

std::string_view StaminaText(std::int32_t stamina) {
  return View(kStaminaTexts[static_cast<std::size_t>(stamina)]);
}

std::string_view SecondsText(std::int32_t tenths) {
  return View(kSecondsTexts[static_cast<std::size_t>(tenths / 5)]);
}

}  // namespace tessaloom

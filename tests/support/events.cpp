/*
 * Turns the numbers drawn from Choices into player actions on a Calculator and checks the
 * invariants as they run. play_one draws the kind of action, and the action draws its own details,
 * records a note and sends its calculator call through event, which counts it and collects broken
 * rules. Typed texts, slider moves and weapon picks are announced to the invariants before the
 * call. The notes form a ring that is put into words only after a breakage. Adding or reordering
 * draws changes what a given seed plays.
 */
#include "tests/support/events.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include "calc/catalogue.h"

namespace tessaloom::test {
namespace {

// Texts where conversion, rounding or range checks turn: the 16-bit ends and
// their halves, exponents that only just fit or never fit, lone signs and
// points, blanks, digit forms from other scripts and bytes that are not UTF-8.
constexpr std::string_view kEdgeTexts[] = {
    "1e5",
    "3e4",
    "-32768.5",
    "32767.5",
    " 9.5 ",
    "",
    "-",
    "05",
    "32767",
    "-32768",
    "32768",
    "-32769",
    "32767.4",
    "-32768.4",
    "2e3",
    "4e4",
    "-3e4",
    "1e4",
    "3.2767e4",
    "3.27675e4",
    "-3.27685e4",
    "1e308",
    "1e309",
    "-1e309",
    "1e-400",
    "1e999999999",
    "9e-999999999",
    "0.5",
    "1.5",
    "2.5",
    "-0.5",
    "9.5",
    "-100",
    "-99",
    "-101",
    "-98",
    "-102",
    "-104",
    "-96",
    "1000",
    "999",
    "abc",
    "+",
    "+5",
    ".5",
    "5.",
    "1e",
    "e5",
    "0x10",
    "1,000",
    "$5",
    "  ",
    "\t5",
    "5\n",
    "-0",
    "0000000000000000001",
    "\xef\xbc\x91\xef\xbc\x92",
    "\xe3\x81\x82",
    "\xff\xfe",
    "\x80",
    std::string_view("5\0", 2),
    "1e+5",
    "100",
    "160",
};

// The order matters: the long texts of make_text draw from the first eleven bytes alone, the
// digits and the plus sign.
constexpr std::string_view kNumberBytes = "0123456789+-.eE ";

// Every box a player can type into.
constexpr std::array<Field, 17> kWritable = {
    Field::txt_myStr,    Field::txt_myDex,    Field::txt_myInt,    Field::txt_myTAC,
    Field::txt_myANA,    Field::txt_myLBJ,    Field::txt_myDMGup,  Field::txt_myTotalDMG,
    Field::Combo1,       Field::cmb_myWepon1, Field::cmb_myWepon2, Field::cmb_myWepon3,
    Field::cmb_myWepon4, Field::cmb_myWepon5, Field::cmb_myWepon6, Field::cmb_myWepon7,
    Field::cmb_myWepon8,
};

}  // namespace

std::string Escaped(std::string_view bytes) {
  std::string out = "\"";
  // The unsigned type matters: as a negative char, a byte such as 0x80 would be sign-extended and
  // print as more than two hex digits.
  for (unsigned char c : bytes.substr(0, 80)) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  // Gives the full length, so a text of 100 bytes shows its first 80 and then "...(100 bytes)".
  if (bytes.size() > 80) out += "...(" + std::to_string(bytes.size()) + " bytes)";
  return out + "\"";
}

// The calculator and the choices are held by reference and must outlive the player.
EventPlayer::EventPlayer(Calculator& calculator, Choices& choices, Press press)
    : calc_(calculator), choices_(choices), press_(std::move(press)), invariants_(calculator) {}

// Of ten equal draws, two give an edge text, three a slider-like value and one each the remaining
// five forms.
std::string EventPlayer::make_text() {
  switch (choices_.below(10)) {
    case 0:
    case 1:
      return std::string(kEdgeTexts[choices_.below(std::size(kEdgeTexts))]);
    // Draws 0 to 170 and subtracts 5, giving -5 to 165.
    case 7:
    case 8:
    case 9:  // what a player mostly types: a value the sliders can show, which
             // also brings the calculator back from a failing state
      return std::to_string(static_cast<int>(choices_.below(171)) - 5);
    case 2: {  // a plain integer, mostly near the ranges that matter
      const auto raw = static_cast<std::int32_t>(choices_.bits32());
      // One in four keeps the full 32 bits; the remainder keeps its sign, giving -39999 to 39999,
      // a little past both 16-bit ends.
      const std::int32_t value = choices_.below(4) == 0 ? raw : raw % 40000;
      return std::to_string(value);
    }
    case 3: {  // number-like bytes
      std::string text(choices_.below(13), ' ');
      for (char& c : text) c = kNumberBytes[choices_.below(kNumberBytes.size())];
      return text;
    }
    case 4: {  // a decimal with a fraction and an exponent of any size
      std::string text = choices_.below(2) ? "-" : "";
      text += std::to_string(choices_.below(40000));
      if (choices_.below(2)) text += "." + std::to_string(choices_.below(1000));
      if (choices_.below(2)) {
        text += choices_.below(2) ? "e-" : "e";
        // A third of the exponents can be any 32-bit number, the others are 0 to 7.
        text += std::to_string(choices_.below(3) == 0 ? choices_.bits32() : choices_.below(8));
      }
      return text;
    }
    case 5: {  // any bytes
      std::string text(choices_.below(24), '\0');
      for (char& c : text) c = static_cast<char>(choices_.below(256));
      return text;
    }
    default: {  // long texts: many digits, leading zeros, long exponents
      std::string text(choices_.below(600), '0');
      for (char& c : text) c = kNumberBytes[choices_.below(11)];
      return (choices_.below(2) ? "1" : "0") + text;
    }
  }
}

// Hands out the oldest slot once the ring is full. Only kind and text are reset, so the caller
// must set every other member that Describe reads for its kind.
EventPlayer::Note& EventPlayer::note(Note::Kind kind) {
  Note& slot = recent_[noted_++ % kHistory];
  slot.kind = kind;
  slot.text.clear();
  return slot;
}

std::string EventPlayer::Describe(const Note& note) {
  const std::string name(note.name);
  switch (note.kind) {
    case Note::Kind::kType:
      return "type " + name + " " + Escaped(note.text);
    case Note::Kind::kScroll:
      return "scroll " + name + " " + std::to_string(note.first);
    case Note::Kind::kPickWeapon:
      return "pick weapon " + std::to_string(note.first) + "/" + std::to_string(note.second);
    case Note::Kind::kPickSpeed:
      return "pick speed " + std::to_string(note.first);
    case Note::Kind::kValidateSpeed:
      return "validate speed";
    case Note::Kind::kPress:
      break;
  }
  return "press data get";
}

template <typename Event>
void EventPlayer::event(Event&& body, std::vector<std::string>& broken) {
  // Counted before the run, so a report carries the number of the event that broke.
  ++events_;
  for (std::string& line : invariants_.run(std::forward<Event>(body))) {
    broken.push_back(std::move(line));
  }
}

void EventPlayer::type(Field field, const std::string& text, std::vector<std::string>& broken) {
  // Has to come before the write: the check accepts a player's own text in the total box only if
  // it was announced.
  invariants_.typed(field, text);
  Note& typed = note(Note::Kind::kType);
  typed.name = info_of(field).name;
  typed.text.assign(text);  // into the slot's own capacity: no allocation once warm
  event([&] { calc_.write_text(field, text); }, broken);
}

// One event per keystroke: every prefix, then sometimes back-spacing away.
void EventPlayer::keystrokes(Field field, const std::string& text,
                             std::vector<std::string>& broken) {
  // Longer texts go in whole, since one of 600 bytes would otherwise cost at least 600 events.
  if (text.size() > 16) return type(field, text, broken);
  // Prefixes are cut by bytes, so a multi-byte character also arrives incomplete. Stopping at the
  // first breakage keeps the faulty keystroke last in the history.
  for (std::size_t n = 1; n <= text.size() && broken.empty(); ++n) {
    type(field, text.substr(0, n), broken);
  }
  if (choices_.below(2) == 0) return;
  // The test comes before the decrement, so the unsigned counter ends at 0: "12" goes back to "1"
  // and then to the empty text.
  for (std::size_t n = text.size(); n-- > 0 && broken.empty();)
    type(field, text.substr(0, n), broken);
}

void EventPlayer::scroll(std::vector<std::string>& broken) {
  const auto slider = static_cast<Slider>(choices_.below(kSliderCount));
  const SliderInfo& info = info_of(slider);
  // One in three is any 32-bit value; the others reach three past each end, so a slider from 0 to
  // 100 gets -3 to 103.
  const int value = choices_.below(3) == 0
                        ? static_cast<std::int32_t>(choices_.bits32())
                        : info.minimum - 3 +
                              static_cast<int>(choices_.below(
                                  static_cast<std::uint32_t>(info.maximum - info.minimum + 7)));
  // The paired box is announced with the value held within the slider's range, while the note
  // keeps the raw value that was sent.
  const int shown = std::clamp(value, info.minimum, info.maximum);
  invariants_.typed(info.paired, std::to_string(shown));
  Note& moved = note(Note::Kind::kScroll);
  moved.name = info.name;
  moved.first = value;
  event([&] { calc_.scroll(slider, value); }, broken);
}

void EventPlayer::pick_weapon(std::vector<std::string>& broken) {
  const int group = 1 + static_cast<int>(choices_.below(kGroupCount));
  // Groups count from 1 but the category table from 0; positions count from 0.
  const int position = static_cast<int>(choices_.below(
      static_cast<std::uint32_t>(kWeaponCategories[static_cast<std::size_t>(group - 1)].size)));
  invariants_.picked(group, position);
  Note& picked = note(Note::Kind::kPickWeapon);
  picked.first = group;
  picked.second = position;
  event([&] { calc_.choose_weapon(group, position); }, broken);
}

std::vector<std::string> EventPlayer::play_one() {
  std::vector<std::string> broken;
  // Without a press the draw stops at 91, so the last branch, which calls press_, cannot meet an
  // empty function.
  const std::uint32_t kind = choices_.below(press_ ? 100 : 92);
  if (kind < 30) {
    type(kWritable[choices_.below(kWritable.size())], make_text(), broken);
  } else if (kind < 45) {
    keystrokes(kWritable[choices_.below(std::size(kWritable))], make_text(), broken);
  } else if (kind < 65) {
    scroll(broken);
  } else if (kind < 75) {
    pick_weapon(broken);
  } else if (kind < 81) {
    const int index = static_cast<int>(choices_.below(kSpeedIncreaseList.size()));
    note(Note::Kind::kPickSpeed).first = index;
    event([&] { calc_.choose_speed(index); }, broken);
  } else if (kind < 92) {
    const std::string text = make_text();
    if (kind < 86) {
      type(Field::Combo1, text, broken);
    } else {
      keystrokes(Field::Combo1, text, broken);
    }
    // Kind 91 leaves the typed speed unvalidated, so later actions also start from that state.
    if (broken.empty() && kind != 91) {
      note(Note::Kind::kValidateSpeed);
      event([&] { calc_.validate_speed(); }, broken);
    }
  } else {
    note(Note::Kind::kPress);
    // A press bypasses event and does its own checking, so it is counted here, as one event.
    ++events_;
    press_(calc_, invariants_, choices_, broken);
  }
  if (!broken.empty()) {
    std::string history = "after:";
    // Walks from oldest to newest: with 15 notes it takes 3 to 14, which sit in slots 3 to 11 and
    // then 0 to 2.
    for (std::size_t i = noted_ > kHistory ? noted_ - kHistory : 0; i < noted_; ++i) {
      history += "\n    " + Describe(recent_[i % kHistory]);
    }
    for (std::string& line : broken) line = history + "\n  broken: " + line;
  }
  return broken;
}

}  // namespace tessaloom::test

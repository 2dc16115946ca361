// Every field's text and every slider's value, for tests that show what an
// event left alone by comparing before and after; and the six boxes that
// "data get" fills.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "calc/calculator.h"

namespace tessaloom::test {

inline std::map<std::string, std::string> Snapshot(const Calculator& calc) {
  std::map<std::string, std::string> state;
  for (const FieldInfo& field : kFields) state[std::string(field.name)] = calc.text(field.name);
  for (const SliderInfo& slider : kSliders) {
    state[std::string(slider.name)] = std::to_string(calc.slider(slider.name));
  }
  return state;
}

// The boxes "data get" fills, in the order it asks for them, and their texts
// when the window opens.
inline constexpr Field kLinkFields[] = {Field::txt_myStr, Field::txt_myInt, Field::txt_myDex,
                                        Field::txt_myANA, Field::txt_myTAC, Field::txt_myLBJ};
inline const std::vector<std::string> kFirstLinkTexts = {"75", "75", "75", "0", "0", "0"};

inline std::vector<std::string> LinkTexts(const Calculator& calc) {
  std::vector<std::string> texts;
  for (Field field : kLinkFields) texts.emplace_back(calc.text(field));
  return texts;
}

}  // namespace tessaloom::test

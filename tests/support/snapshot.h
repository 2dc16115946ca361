// Every field's text and every slider's value, for tests that show what an
// event left alone by comparing before and after.
#pragma once

#include <map>
#include <string>

#include "calc/calculator.h"

namespace tessaloom::testing_support {

inline std::map<std::string, std::string> Snapshot(const Calculator& calc) {
  std::map<std::string, std::string> state;
  for (const FieldInfo& field : kFields) state[std::string(field.name)] = calc.text(field.name);
  for (const SliderInfo& slider : kSliders) {
    state[std::string(slider.name)] = std::to_string(calc.slider(slider.name));
  }
  return state;
}

}  // namespace tessaloom::testing_support

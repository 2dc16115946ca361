// A press of "data get" whose answers go into a calculator as the session
// writes them: each answer written, with its change handling, before the
// link asks for the next; the press ends at the first write that fails.
#pragma once

#include "assist/link.h"
#include "calc/calculator.h"

namespace tessaloom::test {

inline assist::PressResult press_into(assist::AssistLink& link, Calculator& calc) {
  return link.press([&calc](const assist::Answer& answer) {
    calc.write_text(answer.field, answer.text);
    return !calc.failure();
  });
}

}  // namespace tessaloom::test

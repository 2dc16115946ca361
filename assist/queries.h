// What the link asks the assistant: its window, its two messages, and the six
// queries of a press in the order they go out. One table, read by the link,
// by the relay that forwards the queries, and by the stand-in that answers them.
#pragma once

#include <array>
#include <cstdint>

#include "calc/fields.h"

namespace tessaloom::assist {

inline constexpr const char* kAssistWindowName = "UOASSIST-TP-MSG-WND";
inline constexpr std::int32_t kAttributeMessage = 1228;  // WM_USER + 204
inline constexpr std::int32_t kSkillMessage = 1227;      // WM_USER + 203

struct Query {
  std::int32_t message = 0;
  std::int32_t wparam = 0;
  // Attribute queries pass the address of an int32 set to 0 just before the
  // call; skill queries pass 0 itself.
  bool lparam_is_zeroed_int = false;
  bool operator==(const Query&) const = default;
};

// How a reply is read: an attribute in its low 16 bits, a skill in tenths.
enum class Reading { kAttribute, kSkill };

struct PressQuery {
  Query query;
  Reading reading;
  Field field;  // where the answer goes
};

inline constexpr std::array<PressQuery, 6> kPressQueries = {{
    {{kAttributeMessage, 0, true}, Reading::kAttribute, Field::txt_myStr},
    {{kAttributeMessage, 1, true}, Reading::kAttribute, Field::txt_myInt},
    {{kAttributeMessage, 2, true}, Reading::kAttribute, Field::txt_myDex},
    {{kSkillMessage, 1, false}, Reading::kSkill, Field::txt_myANA},
    {{kSkillMessage, 27, false}, Reading::kSkill, Field::txt_myTAC},
    {{kSkillMessage, 44, false}, Reading::kSkill, Field::txt_myLBJ},
}};

// The row of the table for a message and wParam that came over a wire; null
// for anything the link never asks.
constexpr const PressQuery* find_press_query(std::int32_t message, std::int32_t wparam) {
  for (const PressQuery& row : kPressQueries) {
    if (row.query.message == message && row.query.wparam == wparam) return &row;
  }
  return nullptr;
}

}  // namespace tessaloom::assist

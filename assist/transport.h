// How the link reaches the assistant: found once, then asked one question at
// a time, every wait ending by the deadline of the press it belongs to.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace tessaloom::assist {

using Deadline = std::chrono::steady_clock::time_point;

// Milliseconds left until the deadline, rounded up so that a wait given them
// never wakes early; 0 once it has passed.
inline int remaining_ms(Deadline deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// The longest one whole press of "data get" (all six queries together) may
// keep the window waiting; the lookup at load has the same bound.
inline constexpr std::chrono::milliseconds kPressBound{2000};

inline constexpr const char* kAssistWindowName = "UOASSIST-TP-MSG-WND";
inline constexpr std::int32_t kAttributeMessage = 1228;  // WM_USER + 204
inline constexpr std::int32_t kSkillMessage = 1227;      // WM_USER + 203

struct Query {
  std::int32_t message = 0;
  std::int32_t wparam = 0;
  // Attribute queries pass the address of an int32 set to 0 just before the
  // call; skill queries pass 0 itself.
  bool lparam_is_zeroed_int = false;
};

// What came back for one query.
struct Reply {
  enum class Kind {
    kValue,      // the assistant's 32-bit answer in value
    kNoAnswer,   // nothing came by the deadline, or the wait itself failed
    kUnreadable  // bytes came that cannot be this query's answer
  };
  Kind kind = Kind::kNoAnswer;
  std::int32_t value = 0;

  static Reply answer(std::int32_t value) { return {Kind::kValue, value}; }
  static Reply no_answer() { return {Kind::kNoAnswer, 0}; }
  static Reply unreadable() { return {Kind::kUnreadable, 0}; }
  bool operator==(const Reply&) const = default;
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Looks the assistant up, waiting at most kPressBound, and keeps what it
  // found for every later query.
  virtual bool find() = 0;
  // One query, waiting no later than the deadline. An assistant that has
  // gone away since find() answers 0, as a window that no longer exists does.
  virtual Reply query(const Query& query, Deadline deadline) = 0;
  // Why the last find() found nothing, in words for the player; empty when
  // the transport cannot tell.
  virtual std::string refusal() const { return {}; }
  // True when find() may take long enough to hold up the window's opening
  // (starting a program under wine): the link then looks up in the background.
  virtual bool finds_slowly() const { return false; }
};

// Window messages on Windows, the local socket elsewhere.
std::unique_ptr<Transport> make_platform_transport();

}  // namespace tessaloom::assist

// How the link reaches the assistant: found once, then asked one question at
// a time, never waiting longer than kQueryBound for an answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace tessaloom::assist {

// The longest one query may keep the window waiting.
inline constexpr std::chrono::milliseconds kQueryBound{2000};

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

class Transport {
 public:
  virtual ~Transport() = default;
  // Looks the assistant up and keeps what it found for every later query.
  virtual bool find() = 0;
  // The 32-bit reply; empty when none came within kQueryBound. An assistant
  // that has gone away since find() answers 0.
  virtual std::optional<std::int32_t> query(const Query& query) = 0;
};

// Window messages on Windows, the local socket elsewhere.
std::unique_ptr<Transport> MakePlatformTransport();

}  // namespace tessaloom::assist

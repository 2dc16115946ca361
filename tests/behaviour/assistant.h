// An assistant inside the test process: it answers the six queries of every
// press from one script, slowly if asked, and counts what it was asked.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "assist/transport.h"

namespace tessaloom::test {

class ScriptedAssistant final : public assist::Transport {
 public:
  // replies[i] answers the i-th query of each press; nullopt: no answer.
  // From query gone_from of each press on, the assistant's window is gone.
  ScriptedAssistant(std::vector<std::optional<std::int32_t>> replies, std::shared_ptr<int> queries,
                    std::chrono::milliseconds delay = {},
                    std::size_t gone_from = std::numeric_limits<std::size_t>::max())
      : replies_(std::move(replies)),
        queries_(std::move(queries)),
        delay_(delay),
        gone_from_(gone_from) {}

  bool find() override { return true; }

  assist::Reply query(const assist::Query&, assist::Deadline) override {
    const std::size_t step = static_cast<std::size_t>((*queries_)++) % replies_.size();
    if (delay_.count() > 0) std::this_thread::sleep_for(delay_);
    if (step >= gone_from_) return assist::Reply::window_gone();
    const std::optional<std::int32_t> reply = replies_[step];
    return reply ? assist::Reply::answer(*reply) : assist::Reply::no_answer();
  }

 private:
  std::vector<std::optional<std::int32_t>> replies_;
  std::shared_ptr<int> queries_;
  std::chrono::milliseconds delay_;
  std::size_t gone_from_;
};

// Strength 120, intelligence 95, dexterity 110, Anatomy 80.0, Tactics 100.0,
// Lumberjacking 45.5, in the units the assistant answers in.
inline const std::vector<std::optional<std::int32_t>> kCharacter = {120, 95, 110, 800, 1000, 455};

}  // namespace tessaloom::test

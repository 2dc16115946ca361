// A transport that answers from a script and records what it was asked,
// with the calculator's state at the moment each query went out.
#pragma once

#include <deque>
#include <future>
#include <string>
#include <vector>

#include "assist/transport.h"
#include "calc/calculator.h"
#include "tests/support/snapshot.h"

namespace tessaloom::assist {

struct Sent {
  Query query;
  Deadline deadline;
  std::vector<std::string> texts;  // the six link fields, in table order
  std::uint64_t recalc_runs;
};

using test::kLinkFields;

class ScriptedTransport final : public Transport {
 public:
  struct Log {
    int finds = 0;
    std::vector<Sent> sent;
  };

  ScriptedTransport(bool present, std::deque<Reply> replies, const Calculator* watched, Log* log)
      : present_(present), replies_(std::move(replies)), watched_(watched), log_(log) {}

  bool find() override {
    if (find_gate_.valid()) find_gate_.wait();
    ++log_->finds;
    return present_;
  }
  // The lookup waits until the gate opens; it is then a slow one, which the
  // link runs on a thread of its own.
  void hold_find_until(std::shared_future<void> gate) { find_gate_ = std::move(gate); }
  bool finds_slowly() const override { return find_gate_.valid(); }
  Refusal refusal() const override { return present_ ? Refusal() : absent_reason(); }
  std::string found_in() const override { return found_in_; }
  // Where the lookup says it found the assistant among several places.
  void set_found_in(std::string where) { found_in_ = std::move(where); }

  // What the lookup says when it finds nothing: no wine session running.
  static Refusal absent_reason() {
    Refusal refusal;
    refusal.wine = Refusal::Wine::kNoSession;
    return refusal;
  }

  Reply query(const Query& query, Deadline deadline) override {
    Sent sent{query, deadline, {}, watched_->recalc_runs()};
    for (Field field : kLinkFields) sent.texts.emplace_back(watched_->text(field));
    log_->sent.push_back(std::move(sent));
    // Past the end of the script the assistant has gone: it answers the 0
    // of a window that no longer exists.
    if (replies_.empty()) return Reply::window_gone();
    const auto reply = replies_.front();
    replies_.pop_front();
    return reply;
  }

 private:
  bool present_;
  std::string found_in_;
  std::shared_future<void> find_gate_;
  std::deque<Reply> replies_;
  const Calculator* watched_;
  Log* log_;
};

}  // namespace tessaloom::assist

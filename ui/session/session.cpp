#include "ui/session/session.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "assist/transport.h"
#include "calc/catalogue.h"
#include "ui/session/help.h"
#include "ui/session/press_words.h"
#include "ui/session/summary.h"

namespace tessaloom::session {
namespace {

constexpr std::string_view kButtonName = "Command1";

const layout::Control& require(std::string_view name) {
  const layout::Control* row = layout::find_control(name);
  if (row == nullptr) throw std::logic_error("the layout has no " + std::string(name));
  return *row;
}

// An assistant that is never there, for builds and tests without one.
class NoAssistant final : public assist::Transport {
 public:
  bool find() override { return false; }
  assist::Reply query(const assist::Query&, assist::Deadline) override {
    return assist::Reply::no_answer();
  }
};

constexpr std::string_view kFullWidthHint =
    "全角の数字は読めません：半角の数字で入力してください\n"
    "Full-width digits: type half-width digits";
constexpr std::string_view kLookedUpOnce =
    "UOAssist is looked up once, when this window opens: start UOAssist, then open Tessaloom "
    "again.";

// The boxes whose text is read as a number.
bool is_number_box(Field field) {
  return info_of(field).kind == FieldKind::kEntry || field == Field::Combo1 ||
         field == Field::txt_myTotalDMG;
}

// The same boxes as a list, for the one check that runs at every event.
const std::vector<Field> kNumberBoxes = [] {
  std::vector<Field> boxes;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (is_number_box(static_cast<Field>(i))) boxes.push_back(static_cast<Field>(i));
  }
  return boxes;
}();

// Digits typed with a Japanese input method: U+FF10 to U+FF19, in UTF-8
// EF BC 90 to EF BC 99. They read as no number at all.
bool has_full_width_digit(std::string_view text) {
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) == 0xEF &&
        static_cast<unsigned char>(text[i + 1]) == 0xBC) {
      const auto last = static_cast<unsigned char>(text[i + 2]);
      if (last >= 0x90 && last <= 0x99) return true;
    }
  }
  return false;
}

// The box of a press that found no assistant at load: what the player can do about it.
std::string not_running_text() {
  const PressWords words = press_words(assist::PressOutcome::kNotRunning);
  // Nothing was found at load, and nothing is looked up again. Why the lookup
  // found nothing, where it can tell, goes into the note beside the button.
  return std::string(words.japanese) + "\n" + std::string(words.english) + "\n\n" +
         std::string(kLookedUpOnce);
}

// Where text ends after its first `units` UTF-16 code units, at a character
// boundary: a character beyond the basic plane counts two, as it does in
// both toolkits' boxes.
std::size_t end_of_units(std::string_view text, std::size_t units) {
  std::size_t counted = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t width = bytes == 4 ? 2 : 1;
    if (counted + width > units) break;
    counted += width;
    i = std::min(text.size(), i + bytes);
  }
  return i;
}

}  // namespace

int chosen_entry(const layout::Control& combo, std::string_view text) {
  const std::vector<std::string_view> entries = layout::list_entries(combo);
  const auto it = std::find(entries.begin(), entries.end(), text);
  return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

Session::Session(View& view, std::unique_ptr<assist::Transport> transport)
    : view_(view),
      link_(transport ? std::move(transport) : std::make_unique<NoAssistant>()),
      button_(&require(kButtonName)),
      marks_(layout::kControls.size()) {
  for (const layout::Control& row : layout::kControls) {
    if (row.field) field_controls_[static_cast<std::size_t>(*row.field)] = &row;
    if (row.slider) slider_controls_[static_cast<std::size_t>(*row.slider)] = &row;
  }
  calculator_.set_observer([this](const Changes& changed) { mirror(changed); });
}

Session::~Session() {
  calculator_.set_observer(nullptr);
}

void Session::load() {
  link_.lookup();
  view_.show_hint(*button_, data_get_hint());
  view_.focus_and_select(require(layout::kTabOrder.front()));
}

void Session::choose(Command command) {
  switch (command) {
    case Command::kCopyResults:
      view_.put_on_clipboard(results_summary(calculator_, stale_));
      break;
    case Command::kKeepOnTop:
      on_top_ = !on_top_;
      view_.show_on_top(on_top_);
      break;
    case Command::kHelp:
      view_.show_help(help_caption(), help_text());
      break;
    case Command::kCompare:
      view_.show_comparison();
      break;
  }
}

bool Session::copy_shortcut(bool focused_box_has_selection) {
  if (focused_box_has_selection) return false;
  choose(Command::kCopyResults);
  return true;
}

void Session::type(const layout::Control& box, std::string_view text) {
  if (!box.field) return;
  // A paste longer than a box takes is cut at the same length in both
  // windows, and the box says so; what the calculator computes is untouched.
  const std::size_t kept = end_of_units(text, layout::kLongestBoxText);
  const bool cut = kept < text.size();
  if (cut) {
    text = text.substr(0, kept);
    view_.show_text(box, text);
  }
  const auto field = static_cast<std::size_t>(*box.field);
  if (cut != cut_[field]) {
    cut_[field] = cut;
    view_.show_hint(box, cut ? kCutPasteHint : box.hint);
  }
  // A keystroke the box refused can still be reported as an edit (wine does):
  // the player changed nothing, so nothing runs. The program's own writes
  // never come here; the core runs their handling itself.
  if (text == calculator_.text(*box.field)) return;
  // What the player types into a box is his, not a result left behind.
  stale_.rewritten(*box.field);
  run_event([&] { calculator_.write_text(*box.field, text); });
}

void Session::slide(const layout::Control& slider, int position) {
  // A key or wheel step that leaves the slider where it was (at an end, or
  // past a value outside its range) raises nothing, as a native trackbar
  // at its end does.
  if (!slider.slider || position == calculator_.slider(*slider.slider)) return;
  run_event([&] { calculator_.scroll(*slider.slider, position); });
}

void Session::pick(const layout::Control& combo, int index) {
  if (!combo.field || index < 0) return;
  if (combo.list == layout::ListSource::kSpeedIncrease) {
    run_event([&] { calculator_.choose_speed(index); });
  } else if (combo.list == layout::ListSource::kWeaponGroup) {
    run_event([&] {
      calculator_.choose_weapon(combo.list_arg, index);
      weapon_row_ = category_of(combo.list_arg).first_row + index;
    });
  }
}

void Session::leave(const layout::Control& control) {
  // Only the speed increase counts when the focus leaves it; the move of the
  // focus itself is never refused.
  if (control.list != layout::ListSource::kSpeedIncrease) return;
  run_event([&] { calculator_.validate_speed(); });
}

void Session::press(const layout::Control& button) {
  // One press at a time: a click of any origin that arrives while the six
  // queries run, or while the window ends the press, is not a second press.
  if (&button != button_ || busy_) return;
  busy_ = true;
  view_.show_busy(*button_, true);
  assist::PressResult result;
  std::vector<assist::Answer> answers;
  run_event([&] {
    // Each answer is written, and its change handling runs, before the link
    // asks for the next; a write that fails its handling ends the press.
    result = link_.press([this, &answers](const assist::Answer& answer) {
      answers.push_back(answer);
      calculator_.write_text(answer.field, answer.text);
      // Each write is an event of its own, also one that changes nothing.
      stale_.take(calculator_.steps(), calculator_.failure());
      return !calculator_.failure();
    });
  });
  // 0s that are no character's values are written as any answer is, as
  // the rules say, and the player is told what they likely mean.
  const Zeros zeros = zeros_of(answers);
  switch (result.outcome) {
    case assist::PressOutcome::kDone:
      // The 0s of a window gone are written, but the player must not take
      // them for values; and which of several wine sessions they came from,
      // once.
      if (result.window_gone || zeros != Zeros::kNone || !result.found_in.empty()) {
        set_note(press_note(result, zeros));
      }
      break;
    case assist::PressOutcome::kNotRunning:
      view_.show_message(kMessageCaption, not_running_text());
      // Why the lookup found nothing, where the link can tell: a place it
      // would not trust, the sessions it tried.
      if (!refusal_sentences(result.reason).empty()) set_note(press_note(result));
      break;
    case assist::PressOutcome::kStoppedBySink:
    case assist::PressOutcome::kEnded:
    case assist::PressOutcome::kNoAnswer:
    case assist::PressOutcome::kUndecodable:
    case assist::PressOutcome::kNotStarted:
      // Beside the button, not in a dialog: the player may be typing already.
      set_note(press_note(result, zeros));
      break;
  }
  // Still busy while the window ends the press: what it delivers then (a
  // click queued or sent during the queries) is not a press inside this one.
  view_.show_busy(*button_, false);
  busy_ = false;
}

template <typename Call>
void Session::run_event(Call&& call) {
  // A note tells about the last press only; every event takes it away.
  set_note({});
  call();
  show_stale_results();
  show_marks();
  if (comparison_) comparison_->refresh({calculator_, weapon_row_, stale_});
}

Comparison& Session::open_comparison(CompareView& view) {
  if (!comparison_) {
    comparison_ = std::make_unique<Comparison>(view, FormState{calculator_, weapon_row_, stale_});
  }
  return *comparison_;
}

void Session::close_comparison() {
  comparison_.reset();
}

void Session::mirror(const Changes& changed) {
  // Every event call of the core comes here when it changed something; a
  // press makes several. The record of its steps is the call's own.
  stale_.take(calculator_.steps(), calculator_.failure());
  changed_since_marks_ |= changed.fields;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (!changed.fields[i]) continue;
    // Also the box the player types into: it shows its text already, but the
    // text may need a smaller font to be whole.
    if (const layout::Control* control = field_controls_[i]) {
      view_.show_text(*control, calculator_.text(static_cast<Field>(i)));
    }
  }
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    if (!changed.sliders[i]) continue;
    if (const layout::Control* control = slider_controls_[i]) {
      view_.show_slider(*control, calculator_.slider(static_cast<Slider>(i)));
    }
  }
}

void Session::show_stale_results() {
  // Also an event that changed nothing can rewrite a stale result.
  stale_.take(calculator_.steps(), calculator_.failure());
  // Nothing stale now, nothing shown stale: nothing to compare.
  if (stale_.fields().none() && shown_stale_.none()) return;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const Field field = static_cast<Field>(i);
    if (stale_.is_stale(field) == shown_stale_[i] && stale_.cause(field) == shown_causes_[i]) {
      continue;
    }
    shown_stale_[i] = stale_.is_stale(field);
    shown_causes_[i] = stale_.cause(field);
    if (const layout::Control* control = field_controls_[i]) {
      view_.show_stale(*control,
                       shown_causes_[i] ? stale_tooltip(*shown_causes_[i]) : std::string());
    }
  }
}

// One mark per box. Full-width digits come first: such a text can never be
// read as typed, whatever failed. Then the input that stopped the last event,
// marked until an event ends cleanly.
void Session::show_marks() {
  const std::optional<Failure>& failure = calculator_.failure();
  marked_ = failure ? field_controls_[static_cast<std::size_t>(failure->field)] : nullptr;
  const std::bitset<kFieldCount> changed = std::exchange(changed_since_marks_, {});
  // Nearly every event: nothing failed, nothing marked. Only a text the
  // event changed can have brought a full-width digit.
  if (!failure && marks_shown_ == 0) {
    bool any = false;
    for (const Field box : kNumberBoxes) {
      any = any ||
            (changed[static_cast<std::size_t>(box)] && has_full_width_digit(calculator_.text(box)));
    }
    if (!any) return;
  }
  for (std::size_t row = 0; row < layout::kControls.size(); ++row) {
    const layout::Control& control = layout::kControls[row];
    std::string mark;
    if (control.field && is_number_box(*control.field) &&
        has_full_width_digit(calculator_.text(*control.field))) {
      mark = kFullWidthHint;
    } else if (&control == marked_) {
      mark = failure_mark(failure->reason);
    }
    if (mark == marks_[row]) continue;
    marks_shown_ += (marks_[row].empty() ? 1 : 0) - (mark.empty() ? 1 : 0);
    marks_[row] = std::move(mark);
    view_.show_mark(control, marks_[row]);
  }
}

void Session::set_note(std::string note) {
  if (note == note_) return;
  note_ = std::move(note);
  view_.show_note(note_.empty() ? nullptr : button_, note_);
}

}  // namespace tessaloom::session

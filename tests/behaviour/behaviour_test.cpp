// How the window behaves for the player, written once and run on every
// window. Each case does what a player does through the driver and holds the
// window to a bare core given the calls those actions must become: the same
// texts in every control, the same slider positions and no more and no fewer
// recalculations.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assist/link.h"
#include "calc/calculator.h"
#include "calc/compare.h"
#include "calc/numeric.h"
#include "calc/speed.h"
#include "tessaloom/version.h"
#include "tests/behaviour/assistant.h"
#include "tests/behaviour/driver.h"
#include "ui/layout/layout.h"
#include "ui/session/help.h"
#include "ui/session/stale.h"
#include "ui/session/summary.h"

namespace tessaloom::test {
namespace {

// The calls that typing characters into box one at a time must become.
void typed(Calculator& reference, std::string_view box, std::string_view characters) {
  if (!reference.text(box).empty()) reference.write_text(box, "");
  for (std::size_t n = 1; n <= characters.size(); ++n) {
    reference.write_text(box, characters.substr(0, n));
  }
}

class Behaviour : public ::testing::Test {
 protected:
  void SetUp() override { open(nullptr); }

  void open(std::unique_ptr<assist::Transport> transport) {
    window_.reset();
    window_ = open_window(std::move(transport));
  }
  void open_with_assistant(std::vector<std::optional<std::int32_t>> replies,
                           std::chrono::milliseconds delay = {}) {
    open(std::make_unique<ScriptedAssistant>(std::move(replies), queries_, delay));
  }

  // Every control and slider of the window shows what the reference holds,
  // and the window's core ran exactly as many recalculations.
  void expect_shows(const Calculator& reference) const {
    for (const FieldInfo& info : kFields) {
      EXPECT_EQ(window_->shown(info.name), reference.text(info.name)) << info.name;
    }
    for (const SliderInfo& info : kSliders) {
      EXPECT_EQ(window_->position(info.name), reference.slider(info.name)) << info.name;
    }
    EXPECT_EQ(window_->core().recalc_runs(), reference.recalc_runs());
  }

  std::shared_ptr<int> queries_ = std::make_shared<int>(0);
  std::unique_ptr<Driver> window_;
};

TEST_F(Behaviour, OpensInTheFirstStateWithStrengthSelected) {
  expect_shows(Calculator{});
  EXPECT_EQ(window_->core().recalc_runs(), 0u);
  EXPECT_EQ(window_->focused(), "txt_myStr");
  EXPECT_EQ(window_->selected("txt_myStr"), "75") << "typing replaces the text";
  EXPECT_EQ(window_->marked(), "");
  EXPECT_EQ(window_->note(), "");
}

TEST_F(Behaviour, TypingRightAfterOpeningReplacesTheStrength) {
  window_->type_here("120");
  Calculator reference;
  for (const char* text : {"1", "12", "120"}) reference.write_text("txt_myStr", text);
  expect_shows(reference);
}

struct TypingCase {
  const char* name;
  const char* box;
  const char* characters;             // typed over the whole selected text
  std::vector<const char*> writes{};  // one per change, when not each prefix in turn
};
void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.name;
}

class Typing : public Behaviour, public ::testing::WithParamInterface<TypingCase> {};

// Each typed character is one write with its whole chain.
TEST_P(Typing, RunsTheChainOfEveryKeystroke) {
  const TypingCase& c = GetParam();
  window_->type(c.box, c.characters);
  Calculator reference;
  if (c.writes.empty()) {
    typed(reference, c.box, c.characters);
  } else {
    for (const char* text : c.writes) reference.write_text(c.box, text);
  }
  expect_shows(reference);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Typing,
    ::testing::Values(TypingCase{"Strength", "txt_myStr", "120"},
                      TypingCase{"Tactics", "txt_myTAC", "100"},
                      TypingCase{"Anatomy", "txt_myANA", "90"},
                      TypingCase{"Lumberjacking", "txt_myLBJ", "80"},
                      TypingCase{"Dexterity", "txt_myDex", "150"},
                      TypingCase{"FlatIncrease", "txt_myDMGup", "35"},
                      TypingCase{"IntelligenceRecomputesNothing", "txt_myInt", "110"},
                      TypingCase{"TotalTakesAnyLength", "txt_myTotalDMG", "123456"},
                      TypingCase{"NotANumberIsIgnored", "txt_myStr", "abc"},
                      TypingCase{"DeletingIsAChangeToo", "txt_myANA", "\b5", {"", "5"}},
                      TypingCase{"FractionRoundsHalfToEven", "txt_myStr", "9.5"},
                      TypingCase{"OutOfSliderRange", "txt_myStr", "200"},
                      TypingCase{"IntoAWeaponBoxChangesNothingElse", "cmb_myWepon3", "axe"},
                      TypingCase{"IntoTheSpeedBoxRecalculatesNothing", "Combo1", "33"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviour, EntryBoxesRefuseAFourthTypedCharacter) {
  Calculator reference;
  for (const layout::Control& c : layout::kControls) {
    if (c.max_length != 3) continue;
    window_->type(c.name, "1234");
    typed(reference, c.name, "123");
    EXPECT_EQ(window_->shown(c.name), "123") << c.name;
  }
  expect_shows(reference);
}

struct SlideCase {
  const char* name;
  const char* before;  // typed into the slider's box first, or null
  const char* slider;
  Key key;
  int position;  // where the slider ends
  bool scrolls;  // whether the step is a move at all
};
void PrintTo(const SlideCase& c, std::ostream* os) {
  *os << c.name;
}

class SliderKeys : public Behaviour, public ::testing::WithParamInterface<SlideCase> {};

// A step that moves the slider writes its value into the box; a step that
// leaves it where it was raises nothing, whatever the box holds.
TEST_P(SliderKeys, MoveOnlyWhenTheSliderMoves) {
  const SlideCase& c = GetParam();
  const Slider slider = *find_slider(c.slider);
  const std::string_view box = info_of(info_of(slider).paired).name;
  Calculator reference;
  if (c.before != nullptr) {
    window_->type(box, c.before);
    typed(reference, box, c.before);
  }
  window_->key(c.slider, c.key);
  if (c.scrolls) reference.scroll(c.slider, c.position);
  EXPECT_EQ(window_->position(c.slider), c.position);
  expect_shows(reference);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SliderKeys,
    ::testing::Values(
        SlideCase{"TacticsStepUp", nullptr, "sld_myTAC", Key::kStepUp, 1, true},
        SlideCase{"TacticsPage", nullptr, "sld_myTAC", Key::kPageRaise, 24, true},
        SlideCase{"TacticsEnd", nullptr, "sld_myTAC", Key::kEnd, 120, true},
        SlideCase{"StrengthStepDown", nullptr, "sld_myStr", Key::kStepDown, 74, true},
        SlideCase{"StrengthHome", nullptr, "sld_myStr", Key::kHome, 10, true},
        SlideCase{"StrengthPageLower", nullptr, "sld_myStr", Key::kPageLower, 50, true},
        SlideCase{"IntelligenceWritesItsBoxOnly", nullptr, "sld_myInt", Key::kStepUp, 76, true},
        SlideCase{"FlatIncreasePage", nullptr, "sld_myDMGup", Key::kPageRaise, 20, true},
        SlideCase{"StepDownAtTheMinimumRaisesNothing", nullptr, "sld_myLBJ", Key::kStepDown, 0,
                  false},
        SlideCase{"HomeAtTheMinimumRaisesNothing", nullptr, "sld_myTAC", Key::kHome, 0, false},
        SlideCase{"BelowTheRangeTheBoxKeepsItsValue", "5", "sld_myStr", Key::kStepDown, 10, false},
        SlideCase{"AboveTheRangeTheBoxKeepsItsValue", "200", "sld_myStr", Key::kEnd, 160, false},
        SlideCase{"BelowTheRangeAStepUpMoves", "5", "sld_myStr", Key::kStepUp, 11, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviour, DraggingTheThumbScrolls) {
  window_->drag("sld_myANA", 60);
  Calculator reference;
  reference.scroll("sld_myANA", 60);
  expect_shows(reference);
}

TEST_F(Behaviour, ValuesTheCoreSetsMoveTheSliderWithoutAScroll) {
  window_->type("txt_myTAC", "50");
  Calculator reference;
  typed(reference, "txt_myTAC", "50");
  // A Scroll raised by the core's own setting would add runs and rewrite the box.
  expect_shows(reference);
  EXPECT_EQ(window_->position("sld_myTAC"), 50);
}

struct PickCase {
  const char* name;
  int group;
  int position;
  const char* box_shows;
};
void PrintTo(const PickCase& c, std::ostream* os) {
  *os << c.name;
}

class WeaponPicks : public Behaviour, public ::testing::WithParamInterface<PickCase> {};

// Down on the closed box picks the next entry: one pick per key.
TEST_P(WeaponPicks, DownOnTheClosedBoxPicksEachEntryOnce) {
  const PickCase& c = GetParam();
  const std::string box(info_of(weapon_combo_field(c.group)).name);
  Calculator reference;
  window_->focus(box);
  for (int i = 0; i <= c.position; ++i) {
    window_->key(Key::kStepDown);
    reference.choose_weapon(c.group, i);
  }
  EXPECT_EQ(window_->shown(box), c.box_shows);
  expect_shows(reference);
}

// A pick in another box resets a box's caption, and the box is a fresh box
// again: Down picks its first entry, whatever it had picked before, by the
// list or by the keys; the next Down the entry after it.
TEST_F(Behaviour, DownInABoxWhoseCaptionWasResetPicksItsFirstEntry) {
  Calculator reference;
  window_->pick("cmb_myWepon1", 5);
  reference.choose_weapon(1, 5);
  window_->pick("cmb_myWepon2", 2);
  reference.choose_weapon(2, 2);
  EXPECT_EQ(window_->shown("cmb_myWepon1"), reference.text("cmb_myWepon1")) << "its caption";
  window_->key("cmb_myWepon1", Key::kStepDown);
  reference.choose_weapon(1, 0);
  expect_shows(reference);
  window_->key(Key::kStepDown);
  reference.choose_weapon(1, 1);
  window_->key("cmb_myWepon3", Key::kStepDown);
  reference.choose_weapon(3, 0);
  window_->key("cmb_myWepon1", Key::kStepDown);
  reference.choose_weapon(1, 0);
  expect_shows(reference);
}

// A click on an entry of the open list is one pick.
TEST_P(WeaponPicks, AClickInTheOpenListPicksOnce) {
  const PickCase& c = GetParam();
  const std::string box(info_of(weapon_combo_field(c.group)).name);
  window_->pick(box, c.position);
  Calculator reference;
  reference.choose_weapon(c.group, c.position);
  EXPECT_EQ(window_->shown(box), c.box_shows);
  expect_shows(reference);
}

INSTANTIATE_TEST_SUITE_P(Groups, WeaponPicks,
                         ::testing::Values(PickCase{"FirstSword", 1, 0, "boneharvester"},
                                           PickCase{"Axe", 3, 2, "double axe"},
                                           PickCase{"FencingTwoHanded", 5, 1, "pike"},
                                           PickCase{"LastBow", 8, 4, "repeating crossbow"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviour, AGroupFivePickWritesTheBowCaptionWithASmallH) {
  window_->pick("cmb_myWepon5", 0);
  EXPECT_EQ(window_->shown("cmb_myWepon8"), "Bow     2h");
  EXPECT_EQ(window_->shown("cmb_myWepon1"), "Sword   1H") << "no trailing blank any more";
}

TEST_F(Behaviour, PickingTheEntryAResetCaptionReplacedPicksItAgain) {
  window_->pick("cmb_myWepon1", 5);  // katana
  window_->pick("cmb_myWepon2", 0);
  window_->pick("cmb_myWepon1", 5);
  Calculator reference;
  reference.choose_weapon(1, 5);
  reference.choose_weapon(2, 0);
  reference.choose_weapon(1, 5);
  expect_shows(reference);
}

TEST_F(Behaviour, TheWheelOverABoxWithoutTheFocusPicksNothing) {
  window_->focus("txt_myStr");
  for (const char* box : {"cmb_myWepon3", "cmb_myWepon8", "Combo1"}) window_->wheel(box);
  expect_shows(Calculator{});
  EXPECT_EQ(window_->focused(), "txt_myStr");
}

TEST_F(Behaviour, LeavingTheSpeedBoxRecalculatesWithTheTypedText) {
  window_->type("Combo1", "33");
  EXPECT_EQ(window_->core().recalc_runs(), 0u) << "typing alone runs nothing";
  window_->key(Key::kTab);
  EXPECT_EQ(window_->focused(), "txt_myStr");
  Calculator reference;
  typed(reference, "Combo1", "33");
  reference.validate_speed();
  expect_shows(reference);
  EXPECT_NE(window_->shown("lbl_myWepSPD2"), "60");
}

TEST_F(Behaviour, PickingASpeedRecalculates) {
  Calculator reference;
  window_->focus("Combo1");
  for (int i = 0; i < 3; ++i) {
    window_->key(Key::kStepDown);
    reference.choose_speed(i);  // the opening "0" is shown, but no entry is current
  }
  EXPECT_EQ(window_->shown("Combo1"), "10");
  window_->pick("Combo1", 1);
  reference.choose_speed(1);
  EXPECT_EQ(window_->shown("Combo1"), "05");
  expect_shows(reference);
}

TEST_F(Behaviour, TabVisitsTheWholeWindowInOrder) {
  for (std::size_t step = 1; step <= layout::kTabOrder.size(); ++step) {
    window_->key(Key::kTab);
    const auto want = layout::kTabOrder[step % layout::kTabOrder.size()];
    ASSERT_EQ(window_->focused(), want) << "step " << step;
  }
  // Leaving the speed box on the way round validates it.
  Calculator reference;
  reference.validate_speed();
  expect_shows(reference);
}

// Coming back to a box with the keyboard selects its whole text, every
// time, so typing replaces it; the box left shows no selection.
struct TabBackCase {
  const char* name;
  const char* box;
  const char* first;  // typed into the box first
  bool around;        // Tab all the way round instead of Shift+Tab, Tab
  const char* typed;  // after coming back
};
void PrintTo(const TabBackCase& c, std::ostream* os) {
  *os << c.name;
}

class TabBack : public Behaviour, public ::testing::WithParamInterface<TabBackCase> {};

TEST_P(TabBack, SelectsTheWholeTextSoTypingReplacesIt) {
  const TabBackCase& c = GetParam();
  const std::string box = c.box;
  const bool speed = box == "Combo1";
  Calculator reference;
  window_->type(box, c.first);
  typed(reference, box, c.first);
  for (int visit = 0; visit < 2; ++visit) {  // the second time too
    if (c.around) {
      for (std::size_t step = 0; step < layout::kTabOrder.size(); ++step) {
        window_->key(Key::kTab);
        if (step == 0) {
          EXPECT_EQ(window_->selected(box), "") << "the box left";
        }
      }
    } else {
      window_->key(Key::kBackTab);
      EXPECT_EQ(window_->selected(box), "") << "the box left";
      window_->key(Key::kTab);
    }
    // Leaving the speed box validates it, also on the way round.
    if (speed || c.around) reference.validate_speed();
    ASSERT_EQ(window_->focused(), box);
    EXPECT_EQ(window_->selected(box), window_->shown(box)) << "visit " << visit;
  }
  window_->type_here(c.typed);
  typed(reference, box, c.typed);
  EXPECT_EQ(window_->shown(box), c.typed);
  if (speed) {
    window_->key(Key::kTab);
    reference.validate_speed();
  }
  expect_shows(reference);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TabBack,
    ::testing::Values(TabBackCase{"SpeedBoxShiftTabTab", "Combo1", "24", false, "23"},
                      TabBackCase{"SpeedBoxAround", "Combo1", "24", true, "23"},
                      TabBackCase{"TacticsShiftTabTab", "txt_myTAC", "24", false, "23"},
                      TabBackCase{"TotalAround", "txt_myTotalDMG", "24", true, "23"},
                      TabBackCase{"WeaponBoxShiftTabTab", "cmb_myWepon4", "kry", false, "axe"},
                      TabBackCase{"WeaponBoxAround", "cmb_myWepon6", "club", true, "axe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviour, TabBackIntoAWeaponBoxAfterAPickSelectsThePick) {
  window_->pick("cmb_myWepon4", 2);
  window_->key(Key::kBackTab);
  window_->key(Key::kTab);
  EXPECT_EQ(window_->selected("cmb_myWepon4"), window_->shown("cmb_myWepon4"));
  window_->type_here("axe");
  Calculator reference;
  reference.choose_weapon(4, 2);
  typed(reference, "cmb_myWepon4", "axe");
  expect_shows(reference);
}

// The combo boxes' keys as Windows' own drop-down box takes them; the other
// window does the same (docs/windows.md lists what it cannot).

// Arrows in the open list pick each entry they reach; Escape closes the list
// and keeps the last; Tab leaves the box, which validates it.
TEST_F(Behaviour, SpeedBoxF4DownThreeTimesEscapeTab) {
  Calculator reference;
  window_->key("Combo1", Key::kOpenList);
  EXPECT_TRUE(window_->list_open("Combo1"));
  // The list opens on the entry the text names, "0".
  for (int entry = 1; entry <= 3; ++entry) {
    window_->key(Key::kStepDown);
    reference.choose_speed(entry);
  }
  window_->key(Key::kEscape);
  EXPECT_FALSE(window_->list_open("Combo1"));
  EXPECT_EQ(window_->shown("Combo1"), "15");
  window_->key(Key::kTab);
  reference.validate_speed();
  EXPECT_EQ(window_->focused(), "txt_myStr");
  expect_shows(reference);
}

// Page Down on the closed box, with no entry chosen yet, picks the first
// entry; the next pages through the list as the dropped list would show it,
// which holds every entry: to the last.
// Return on the entry the arrows reached closes the list on it, picked
// once; a click on it is a pick of its own.
TEST_F(Behaviour, ReturnOnTheEntryTheArrowsReachedPicksNoMoreAClickDoes) {
  Calculator reference;
  window_->key("cmb_myWepon4", Key::kOpenList);
  window_->key(Key::kStepDown);
  reference.choose_weapon(4, 0);
  window_->key(Key::kReturn);
  EXPECT_FALSE(window_->list_open("cmb_myWepon4"));
  EXPECT_EQ(window_->core().recalc_runs(), 1u) << "after Return";
  window_->key("Combo1", Key::kOpenList);
  window_->key(Key::kStepDown);
  reference.choose_speed(1);
  window_->pick("Combo1", 1);
  reference.choose_speed(1);
  EXPECT_FALSE(window_->list_open("Combo1"));
  expect_shows(reference);
}

TEST_F(Behaviour, PageDownTwiceOnTheClosedSpeedBox) {
  Calculator reference;
  window_->key("Combo1", Key::kPageDown);
  reference.choose_speed(0);
  EXPECT_EQ(window_->shown("Combo1"), "0");
  EXPECT_EQ(window_->core().recalc_runs(), 1u);
  window_->key(Key::kPageDown);
  reference.choose_speed(11);
  EXPECT_EQ(window_->shown("Combo1"), "75");
  EXPECT_FALSE(window_->list_open("Combo1"));
  expect_shows(reference);
}

// Return closes the list on the entry it shows, and a caption that is no
// entry leaves none to pick.
TEST_F(Behaviour, WeaponBoxF4ThenReturnWithThePointerElsewherePicksNothing) {
  window_->pointer_away();
  window_->key("cmb_myWepon2", Key::kOpenList);
  EXPECT_TRUE(window_->list_open("cmb_myWepon2"));
  window_->key(Key::kReturn);
  EXPECT_FALSE(window_->list_open("cmb_myWepon2"));
  expect_shows(Calculator{});
}

// Typing with the list open finds the first entry that begins with the
// text; Return picks it.
TEST_F(Behaviour, TypingScIntoTheOpenListAndReturnPicksScimitar) {
  window_->pointer_away();
  window_->key("cmb_myWepon1", Key::kOpenList);
  window_->type_here("sc");
  window_->key(Key::kReturn);
  EXPECT_FALSE(window_->list_open("cmb_myWepon1"));
  Calculator reference;
  reference.choose_weapon(1, 8);
  EXPECT_EQ(window_->shown("cmb_myWepon1"), "scimitar");
  expect_shows(reference);
}

struct PasteCase {
  const char* name;
  const char* clipboard;
  const char* kept;  // what the strength box holds after the paste
};
void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << c.name;
}

class Paste : public Behaviour, public ::testing::WithParamInterface<PasteCase> {};

// A paste over the selected strength keeps the first line only, and no more
// of it than the box's three characters: one change.
TEST_P(Paste, KeepsTheFirstLineWithinTheBoxsLength) {
  const PasteCase& c = GetParam();
  window_->set_clipboard(c.clipboard);
  window_->key("txt_myStr", Key::kPaste);  // over the "75" selected when the window opened
  Calculator reference;
  reference.write_text("txt_myStr", c.kept);
  EXPECT_EQ(window_->shown("txt_myStr"), c.kept);
  expect_shows(reference);
}

INSTANTIATE_TEST_SUITE_P(Texts, Paste,
                         ::testing::Values(PasteCase{"TwoLines", "12\n34", "12"},
                                           PasteCase{"LongFirstLine", "98765\n1", "987"},
                                           PasteCase{"OneLongLine", "1234", "123"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  const char* box;
  const char* characters;
  bool leave;  // the failure shows when the focus leaves the box
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class Failures : public Behaviour, public ::testing::WithParamInterface<FailureCase> {};

// The box whose text stopped the event is marked, with the reason as its
// tooltip, until the next event that ends cleanly.
TEST_P(Failures, MarkTheirBoxUntilAnEventEndsCleanly) {
  const FailureCase& c = GetParam();
  window_->type(c.box, c.characters);
  Calculator reference;
  typed(reference, c.box, c.characters);
  if (c.leave) {
    window_->key(Key::kTab);
    reference.validate_speed();
  }
  ASSERT_TRUE(reference.failure());
  EXPECT_EQ(window_->marked(), reference.failure()->control());
  EXPECT_EQ(window_->marked_reason(), session::failure_mark(reference.failure()->reason));
  expect_shows(reference);

  // Mending the box is the next event that ends cleanly.
  window_->type(c.box, "10");
  typed(reference, c.box, "10");
  if (c.leave) {
    window_->key(Key::kTab);
    reference.validate_speed();
  }
  ASSERT_FALSE(reference.failure());
  EXPECT_EQ(window_->marked(), "");
  EXPECT_EQ(window_->marked_reason(), "");
  expect_shows(reference);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Failures,
    ::testing::Values(FailureCase{"StrengthBeyondSixteenBits", "txt_myStr", "1e9", false},
                      FailureCase{"FlatIncreaseOverflowsTheTotal", "txt_myDMGup", "2e4", false},
                      FailureCase{"SpeedThatIsNoNumber", "Combo1", "abc", true},
                      FailureCase{"SpeedThatStopsTheWeapon", "Combo1", "-99", true}),
    [](const auto& info) { return std::string(info.param.name); });

// What a failed event left: the results it did not write are greyed, with
// the failure's reason as their tooltip, while the box that caused it stays
// marked; an event that writes them shows them as results again.
struct StaleCase {
  const char* name;
  // The player's actions, each on the window and on the reference core.
  std::function<void(Driver&, Calculator&)> fail, mend;
  std::vector<std::string> stale;  // exactly these results
};
void PrintTo(const StaleCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::string> with_columns(std::vector<std::string> names, int first) {
  for (const char* row : {"lbl_Spd(", "lbl_SPDat("}) {
    for (int column = first; column < kBreakpointColumns; ++column) {
      names.push_back(row + std::to_string(column) + ")");
    }
  }
  return names;
}

class StaleResults : public Behaviour, public ::testing::WithParamInterface<StaleCase> {
 protected:
  // Every result the window shows: greyed, with the session's words for the
  // failure as its tooltip, exactly when listed.
  void expect_stale(const std::vector<std::string>& stale, const std::string& tooltip) const {
    for (const FieldInfo& info : kFields) {
      const bool result = info.kind == FieldKind::kResult || info.name == "txt_myTotalDMG";
      if (!result || !layout::find_control(info.name)->visible) continue;
      const bool listed = std::find(stale.begin(), stale.end(), info.name) != stale.end();
      EXPECT_EQ(window_->greyed(info.name), listed) << info.name;
      if (listed) {
        EXPECT_EQ(window_->tooltip(info.name), tooltip) << info.name;
      } else {
        EXPECT_EQ(window_->tooltip(info.name), layout::find_control(info.name)->hint) << info.name;
      }
    }
  }
};

TEST_P(StaleResults, AreGreyedUntilAnEventWritesThem) {
  const StaleCase& c = GetParam();
  Calculator reference;
  c.fail(*window_, reference);
  ASSERT_TRUE(reference.failure());
  expect_shows(reference);
  EXPECT_EQ(window_->marked(), reference.failure()->control());
  expect_stale(c.stale, session::stale_tooltip(*reference.failure()));

  c.mend(*window_, reference);
  ASSERT_FALSE(reference.failure());
  expect_shows(reference);
  EXPECT_EQ(window_->marked(), "");
  expect_stale({}, "");
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, StaleResults,
    ::testing::Values(
        // The low end is written from a total of 10100; the high end overflows.
        StaleCase{"LargeDamageIncreaseThenCrossbow",
                  [](Driver& window, Calculator& reference) {
                    window.type("txt_myDMGup", "1e4");
                    typed(reference, "txt_myDMGup", "1e4");
                    window.pick("cmb_myWepon8", 2);
                    reference.choose_weapon(8, 2);
                  },
                  [](Driver& window, Calculator& reference) {
                    window.type("txt_myDMGup", "0");
                    typed(reference, "txt_myDMGup", "0");
                  },
                  with_columns({"lbl_myWepMinDMG2", "lbl_myWepMaxDMG2", "lbl_myWepSPD2"}, 0)},
        // The total cannot be formed: everything from it on is left.
        StaleCase{"EmptyDamageBoxThenScythe",
                  [](Driver& window, Calculator& reference) {
                    window.type("txt_myDMGup", "\b");
                    reference.write_text("txt_myDMGup", "");
                    window.pick("cmb_myWepon1", 9);
                    reference.choose_weapon(1, 9);
                  },
                  [](Driver& window, Calculator& reference) {
                    window.type("txt_myDMGup", "5");
                    typed(reference, "txt_myDMGup", "5");
                  },
                  with_columns({"txt_myTotalDMG", "lbl_myWepMinDMG2", "lbl_myWepMaxDMG2",
                                "lbl_myWepSPD2"},
                               0)},
        // Speed 0: the table clears its first column before its time fails.
        StaleCase{"SpeedMinus98ThenGnarledStaff",
                  [](Driver& window, Calculator& reference) {
                    window.pick("cmb_myWepon7", 1);
                    reference.choose_weapon(7, 1);
                    window.type("Combo1", "-98");
                    typed(reference, "Combo1", "-98");
                    window.key(Key::kTab);
                    reference.validate_speed();
                    window.pick("cmb_myWepon7", 1);
                    reference.choose_weapon(7, 1);
                  },
                  [](Driver& window, Calculator& reference) {
                    window.type("Combo1", "0");
                    typed(reference, "Combo1", "0");
                    window.key(Key::kTab);
                    reference.validate_speed();
                  },
                  with_columns({}, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// A bonus whose box stopped its own handling stays stale after later events
// that recalculate everything else, until the box is mended.
TEST_F(Behaviour, ABonusStaysStaleUntilItsOwnBoxIsMended) {
  window_->type("txt_myTAC", "1e5");
  window_->pick("cmb_myWepon1", 5);
  EXPECT_EQ(window_->marked(), "") << "the pick itself ended cleanly";
  EXPECT_TRUE(window_->greyed("lbl_myTACDMG"));
  EXPECT_FALSE(window_->greyed("txt_myTotalDMG"));
  EXPECT_FALSE(window_->greyed("lbl_Spd(0)"));
  window_->type("txt_myTAC", "50");
  EXPECT_FALSE(window_->greyed("lbl_myTACDMG"));
}

TEST_F(Behaviour, TheCopiedSummaryMarksStaleValuesAndSaysWhy) {
  window_->type("txt_myDMGup", "1e4");
  window_->pick("cmb_myWepon8", 2);  // crossbow
  window_->menu(session::Command::kCopyResults);
  const std::string copied = window_->clipboard();
  EXPECT_NE(copied.find("Weapon crossbow  Req 35  SPD 60? / 24\n"), std::string::npos) << copied;
  EXPECT_NE(copied.find("Special moves concussion blow / mortal strike\n"), std::string::npos)
      << copied;
  EXPECT_NE(copied.find("Damage 101?~4? (base 18~20)"), std::string::npos) << copied;
  EXPECT_EQ(copied.find("-?"), std::string::npos) << "an empty column is no value: " << copied;
  Calculator reference;
  typed(reference, "txt_myDMGup", "1e4");
  reference.choose_weapon(8, 2);
  const std::string_view reason = reference.failure()->reason;
  const std::string last = "再計算されていません：" +
                           std::string(session::japanese_reason(reason)) +
                           "\nNot recalculated: " + std::string(reason) + "\n";
  ASSERT_GE(copied.size(), last.size());
  EXPECT_EQ(copied.substr(copied.size() - last.size()), last);

  window_->type("txt_myDMGup", "0");
  window_->menu(session::Command::kCopyResults);
  EXPECT_EQ(window_->clipboard().find('?'), std::string::npos) << window_->clipboard();
}

// Full-width digits read as no number; every box read as a number says so,
// and the mark goes with them.
TEST_F(Behaviour, FullWidthDigitsAreMarkedInEveryNumberBox) {
  const std::string hint =
      "全角の数字は読めません：半角の数字で入力してください\nFull-width digits: type half-width "
      "digits";
  for (const char* box : {"txt_myStr", "txt_myDex", "txt_myInt", "txt_myTAC", "txt_myANA",
                          "txt_myLBJ", "txt_myDMGup", "txt_myTotalDMG", "Combo1"}) {
    window_->type(box, "１２");
    EXPECT_EQ(window_->mark_of(box), hint) << box;
    window_->type(box, "12");
    EXPECT_EQ(window_->mark_of(box), "") << box;
  }
  const std::string bonus = window_->shown("lbl_myStrDMG");  // of strength 12
  window_->type("txt_myStr", "１２０");
  EXPECT_EQ(window_->shown("lbl_myStrDMG"), bonus) << "the text still reads as no number";
  window_->type("cmb_myWepon3", "１");
  EXPECT_EQ(window_->mark_of("cmb_myWepon3"), "") << "a weapon box is no number box";
  EXPECT_EQ(window_->mark_of("txt_myStr"), hint) << "until the box is mended";
}

// One mark per box: the full-width hint before the failure it causes.
TEST_F(Behaviour, FullWidthDigitsComeBeforeTheFailureTheyCause) {
  window_->type("txt_myDMGup", "５");
  window_->pick("cmb_myWepon1", 5);
  EXPECT_EQ(window_->marked(), "txt_myDMGup");
  EXPECT_EQ(window_->mark_of("txt_myDMGup"),
            "全角の数字は読めません：半角の数字で入力してください\nFull-width digits: type "
            "half-width digits");
  EXPECT_TRUE(window_->greyed("txt_myTotalDMG"));
}

// "data get", against an assistant in this process.

TEST_F(Behaviour, DataGetFillsTheSixBoxesAndRunsTheirChains) {
  open_with_assistant(kCharacter);
  window_->click("Command1");
  Calculator reference;
  for (const auto& [box, text] : {std::pair{"txt_myStr", "120"},
                                  {"txt_myInt", "95"},
                                  {"txt_myDex", "110"},
                                  {"txt_myANA", "80"},
                                  {"txt_myTAC", "100"},
                                  {"txt_myLBJ", "45"}}) {
    reference.write_text(box, text);
  }
  expect_shows(reference);
  EXPECT_EQ(window_->core().recalc_runs(), 5u) << "intelligence has no chain";
  EXPECT_EQ(window_->position("sld_myInt"), 75) << "its slider does not follow";
  EXPECT_EQ(*queries_, 6);
  EXPECT_TRUE(window_->messages().empty());
  EXPECT_EQ(window_->note(), "");
}

TEST_F(Behaviour, ReturnAndSpaceOnTheFocusedButtonPressIt) {
  open_with_assistant(kCharacter);
  window_->key("Command1", Key::kReturn);
  EXPECT_EQ(*queries_, 6);
  EXPECT_EQ(window_->shown("txt_myTAC"), "100");
  window_->key("Command1", Key::kSpace);
  EXPECT_EQ(*queries_, 12);
  EXPECT_EQ(window_->focused(), "Command1");
}

TEST_F(Behaviour, ASecondClickWhileAPressRunsIsDropped) {
  open_with_assistant(kCharacter, std::chrono::milliseconds(30));
  window_->double_click("Command1");
  EXPECT_EQ(*queries_, 6) << "one press, six queries";
  EXPECT_EQ(window_->shown("txt_myStr"), "120");
  // Once the press is over the button takes the next click.
  window_->click("Command1");
  EXPECT_EQ(*queries_, 12);
}

TEST_F(Behaviour, DataGetWithoutAnAssistantShowsTheModalMessageAndChangesNothing) {
  window_->click("Command1");
  window_->key("Command1", Key::kReturn);
  const std::vector<SeenMessage> once = {
      {"TSLMP",
       "UOAが起動していません\nUOAssist is not running.\n\nUOAssist is looked up once, when this "
       "window opens: start UOAssist, then open Tessaloom again."}};
  EXPECT_EQ(window_->messages(), (std::vector<SeenMessage>{once[0], once[0]}));
  expect_shows(Calculator{});
  EXPECT_EQ(window_->marked(), "");
}

struct StopCase {
  const char* name;
  std::vector<std::optional<std::int32_t>> replies;
  const char* message;  // the note beside the button, with its English sentence
  const char* english;
  int written;             // boxes written before the press stopped
  const char* marked_box;  // the box whose text stopped it, or ""
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class StoppedPresses : public Behaviour, public ::testing::WithParamInterface<StopCase> {};

// A press that stops keeps what it wrote, says why beside the button (no
// dialog: the player may be typing), and marks a box only when the box's
// own text stopped it. The next event takes the note away.
TEST_P(StoppedPresses, KeepWhatTheyWroteAndSayWhyBesideTheButton) {
  const StopCase& c = GetParam();
  open_with_assistant(c.replies);
  window_->click("Command1");
  EXPECT_TRUE(window_->messages().empty());
  EXPECT_EQ(window_->note(), std::string(c.message) + " — " + c.english);
  EXPECT_EQ(window_->marked(), c.marked_box);
  const char* const boxes[] = {"txt_myStr", "txt_myInt", "txt_myDex",
                               "txt_myANA", "txt_myTAC", "txt_myLBJ"};
  Calculator reference;
  for (int i = 0; i < c.written; ++i) {
    reference.write_text(boxes[i],
                         number_text(i < 3 ? *c.replies[static_cast<std::size_t>(i)]
                                           : *c.replies[static_cast<std::size_t>(i)] / 10));
  }
  expect_shows(reference);
  window_->type("txt_myDex", "99");
  EXPECT_EQ(window_->note(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StoppedPresses,
    ::testing::Values(StopCase{"NoAnswerToTheFourthQuery",
                               {120, 95, 110, std::nullopt, 0, 0},
                               "UOAが応答しません",
                               "UOAssist did not answer in time.",
                               3,
                               ""},
                      StopCase{"UndecodableSkill",
                               {120, 95, 110, 1000000, 0, 0},
                               "UOAの値を読めません",
                               "A reply from UOAssist could not be read.",
                               3,
                               ""},
                      // A low half with only its top bit set decodes to 32768, one past 16 bits.
                      StopCase{"StrengthBeyondSixteenBitsStopsItsChain",
                               {0x8000, 95, 110, 800, 1000, 455},
                               "UOAの値で計算できません",
                               "A value from UOAssist stopped the calculation.",
                               1,
                               "txt_myStr"}),
    [](const auto& info) { return std::string(info.param.name); });

// The assistant's window gone, since the window opened or during the press:
// its 0s are written as the answers they stand for, with their chains, and
// the note says they are no values. A real 0 says nothing.
struct GoneCase {
  const char* name;
  std::size_t gone_from;  // the first query the window is gone for
};
void PrintTo(const GoneCase& c, std::ostream* os) {
  *os << c.name;
}

class GoneWindow : public Behaviour, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneWindow, FillsItsZerosAndSaysTheyAreNoValues) {
  const GoneCase& c = GetParam();
  open(std::make_unique<ScriptedAssistant>(kCharacter, queries_, std::chrono::milliseconds{},
                                           c.gone_from));
  window_->click("Command1");
  EXPECT_TRUE(window_->messages().empty());
  EXPECT_EQ(window_->note(),
            "UOAが終了しています：0の欄はUOAの値ではありません — UOAssist has closed: the boxes it "
            "filled with 0 are not its values.");
  const char* const boxes[] = {"txt_myStr", "txt_myInt", "txt_myDex",
                               "txt_myANA", "txt_myTAC", "txt_myLBJ"};
  const char* const values[] = {"120", "95", "110", "80", "100", "45"};
  Calculator reference;
  for (std::size_t i = 0; i < 6; ++i)
    reference.write_text(boxes[i], i < c.gone_from ? values[i] : "0");
  expect_shows(reference);
  window_->type("txt_myDex", "99");
  EXPECT_EQ(window_->note(), "");
}

INSTANTIATE_TEST_SUITE_P(Closed, GoneWindow,
                         ::testing::Values(GoneCase{"SinceTheWindowOpened", 0},
                                           GoneCase{"DuringThePress", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviour, AnAssistantAnsweringZeroItselfIsNoClosedWindow) {
  open_with_assistant({0, 0, 0, 0, 0, 0});
  window_->click("Command1");
  // Written as the rules say, with the word that no character may be
  // logged in, not that the assistant has closed.
  const std::string note = window_->note();
  EXPECT_EQ(note.find("UOAssist has closed"), std::string::npos) << note;
  EXPECT_NE(note.find("is a character logged in?"), std::string::npos) << note;
  EXPECT_EQ(window_->shown("txt_myStr"), "0");
}

// Beside the calculator: copying the results, keeping the window on top, help.

TEST_F(Behaviour, CtrlCWithoutASelectionCopiesTheResults) {
  window_->pick("cmb_myWepon1", 5);  // katana
  window_->key("sld_myStr", Key::kEnd);
  window_->key(Key::kCopy);
  const std::string copied = window_->clipboard();
  EXPECT_EQ(copied, session::results_summary(window_->core()));
  EXPECT_NE(copied.find("Weapon katana"), std::string::npos) << copied;
  EXPECT_NE(copied.find("STR 160"), std::string::npos) << copied;
}

TEST_F(Behaviour, CtrlCInABoxWithASelectionCopiesTheSelection) {
  // The window opens with the strength box's "75" selected.
  window_->key(Key::kCopy);
  EXPECT_EQ(window_->clipboard(), "75");
  expect_shows(Calculator{});
}

TEST_F(Behaviour, TheMenuCopiesTheResultsKeepsTheWindowOnTopAndOpensHelp) {
  window_->type("txt_myTAC", "100");
  window_->menu(session::Command::kCopyResults);
  EXPECT_EQ(window_->clipboard(), session::results_summary(window_->core()));

  EXPECT_FALSE(window_->on_top());
  window_->menu(session::Command::kKeepOnTop);
  EXPECT_TRUE(window_->on_top());
  window_->menu(session::Command::kKeepOnTop);
  EXPECT_FALSE(window_->on_top());

  EXPECT_EQ(window_->help(), "");
  window_->menu(session::Command::kHelp);
  EXPECT_EQ(window_->help(), session::help_text());
  Calculator reference;
  typed(reference, "txt_myTAC", "100");
  expect_shows(reference);
}

TEST_F(Behaviour, F1OpensTheHelpWithTheVersionAndWhatDataGetReaches) {
  window_->key("sld_myDex", Key::kHelp);
  const std::string help = window_->help();
  EXPECT_NE(help.find(std::string("Tessaloom ") + std::string(kVersion)), std::string::npos);
  EXPECT_NE(help.find("\"data get\""), std::string::npos);
  EXPECT_NE(help.find("スタミナ"), std::string::npos);
  expect_shows(Calculator{});
}

// A paste longer than a box takes is cut at the same length in both windows,
// the box says so in its hint, and the calculator holds what the box shows.
class LongPastes : public Behaviour, public ::testing::WithParamInterface<const char*> {};

TEST_P(LongPastes, AreCutAtTheLimitAndTheBoxSaysSo) {
  const std::string box = GetParam();
  const std::string own_hint(layout::find_control(box)->hint);
  const Field field = *layout::find_control(box)->field;

  // One character over the limit, then a megabyte: both keep the first 32767.
  for (const std::size_t length : {std::size_t{32768}, std::size_t{1} << 20}) {
    window_->paste(box, std::string(length, '7'));
    EXPECT_EQ(window_->shown(box), std::string(32767, '7')) << length;
    EXPECT_EQ(window_->core().text(field), std::string(32767, '7')) << length;
    EXPECT_EQ(window_->tooltip(box), session::kCutPasteHint) << length;
  }

  // A paste that fits is kept whole, and the box's own hint comes back.
  window_->paste(box, std::string(32767, '5'));
  EXPECT_EQ(window_->shown(box), std::string(32767, '5'));
  EXPECT_EQ(window_->core().text(field), std::string(32767, '5'));
  EXPECT_EQ(window_->tooltip(box), own_hint);

  // Keys typed after it arrive where the paste ended: one character more is
  // cut again, a Backspace takes the last one off.
  window_->type_here("6");
  EXPECT_EQ(window_->shown(box), std::string(32767, '5'));
  EXPECT_EQ(window_->tooltip(box), session::kCutPasteHint);
  window_->type_here("\b");
  EXPECT_EQ(window_->shown(box), std::string(32766, '5'));
  EXPECT_EQ(window_->core().text(field), std::string(32766, '5'));
  EXPECT_EQ(window_->tooltip(box), own_hint);
}
INSTANTIATE_TEST_SUITE_P(Boxes, LongPastes,
                         ::testing::Values("txt_myTotalDMG", "cmb_myWepon1", "Combo1"));

// The comparison window beside the calculator.

using session::CompareColumn;

std::string cell(const std::vector<std::string>& row, CompareColumn column) {
  return row[static_cast<std::size_t>(column)];
}

TEST_F(Behaviour, TheMenuOpensOneComparisonOfEveryWeapon) {
  EXPECT_FALSE(window_->comparison_open());
  window_->menu(session::Command::kCompare);
  ASSERT_TRUE(window_->comparison_open());
  const std::vector<std::vector<std::string>> rows = window_->comparison_rows();
  ASSERT_EQ(rows.size(), std::size_t{kWeaponCount});
  for (std::size_t row = 0; row < rows.size(); ++row) {
    EXPECT_EQ(cell(rows[row], CompareColumn::kName), kWeaponCatalogue[row].name);
  }
  EXPECT_EQ(cell(rows[15], CompareColumn::kGroup), "Sword 2H");
  EXPECT_EQ(cell(rows[5], CompareColumn::kDamage), "11～13") << "the first state's total of 100";
  window_->menu(session::Command::kCompare);
  EXPECT_EQ(window_->comparison_rows().size(), std::size_t{kWeaponCount}) << "still one window";
  expect_shows(Calculator{});
}

TEST_F(Behaviour, TheComparisonFollowsEveryChangeAndItsStamina) {
  window_->menu(session::Command::kCompare);
  window_->type("txt_myTAC", "100");
  window_->pick("cmb_myWepon1", 5);  // katana
  std::vector<std::string> katana = window_->comparison_rows()[5];
  EXPECT_EQ(cell(katana, CompareColumn::kDamage),
            window_->shown("lbl_myWepMinDMG2") + "～" + window_->shown("lbl_myWepMaxDMG2"));
  EXPECT_EQ(cell(katana, CompareColumn::kSpeed), window_->shown("lbl_myWepSPD2"));
  EXPECT_EQ(cell(katana, CompareColumn::kSwingTime), "2");

  window_->comparison_stamina(37);
  katana = window_->comparison_rows()[5];
  EXPECT_EQ(cell(katana, CompareColumn::kSwingTime), tenths_text(*SwingTimeUnits(37, 46)));
  EXPECT_EQ(cell(katana, CompareColumn::kNextStep), "45 → 2.5");

  // A speed increase that is no number: every speed column says so.
  window_->type("Combo1", "abc");
  window_->key(Key::kTab);
  katana = window_->comparison_rows()[5];
  EXPECT_EQ(cell(katana, CompareColumn::kSwingTime), "—");
  EXPECT_NE(cell(katana, CompareColumn::kDamage), "—");
  Calculator reference;
  typed(reference, "txt_myTAC", "100");
  reference.choose_weapon(1, 5);
  typed(reference, "Combo1", "abc");
  reference.validate_speed();
  expect_shows(reference);
}

TEST_F(Behaviour, AHeaderClickSortsTheComparisonBySwingTimeAsNumbers) {
  window_->type("Combo1", "-95");  // speeds of 1 and 2: times of 100 seconds and more
  window_->key(Key::kTab);
  window_->menu(session::Command::kCompare);
  const auto times = [this] {
    std::vector<double> out;
    for (const auto& row : window_->comparison_rows()) {
      out.push_back(*parse_number(cell(row, CompareColumn::kSwingTime)));
    }
    return out;
  };
  window_->sort_comparison(CompareColumn::kSwingTime);
  std::vector<double> up = times();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  EXPECT_NE(up.front(), up.back());
  window_->sort_comparison(CompareColumn::kSwingTime);
  std::vector<double> down = times();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
}

TEST_F(Behaviour, CtrlCInTheComparisonCopiesTheRowsAsShown) {
  window_->menu(session::Command::kCompare);
  window_->sort_comparison(CompareColumn::kName);
  window_->copy_comparison();
  std::string expected;
  for (const session::CompareColumnInfo& column : session::kCompareColumns) {
    expected +=
        std::string(column.header) + (&column == &session::kCompareColumns.back() ? "\n" : "\t");
  }
  const std::vector<std::vector<std::string>> rows = window_->comparison_rows();
  EXPECT_EQ(cell(rows.front(), CompareColumn::kName), "axe");
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c)
      expected += row[c] + (c + 1 < row.size() ? "\t" : "\n");
  }
  EXPECT_EQ(window_->clipboard(), expected);
}

TEST_F(Behaviour, TheComparisonSaysWhatARequirementNeedsAndWhyADashStands) {
  window_->menu(session::Command::kCompare);
  window_->type("txt_myStr", "45");
  EXPECT_EQ(window_->comparison_tooltip(15, CompareColumn::kReq),
            session::both(session::compare_words::kCannotWield) + " (STR 95)");  // halberd
  EXPECT_EQ(window_->comparison_tooltip(5, CompareColumn::kReq), "") << "katana needs 25";
  window_->type("Combo1", "abc");
  window_->key(Key::kTab);
  const std::vector<std::vector<std::string>> rows = window_->comparison_rows();
  EXPECT_EQ(cell(rows[5], CompareColumn::kSwingTime), "—");
  ASSERT_TRUE(window_->core().failure());
  // Why, as the form's mark says it: in Japanese, then in English.
  EXPECT_EQ(window_->comparison_tooltip(5, CompareColumn::kSwingTime),
            session::reason_words(window_->core().failure()->reason));
  EXPECT_EQ(
      window_->comparison_tooltip(5, CompareColumn::kSwingTime).rfind("数値ではありません", 0), 0u);
}

// The weapon names of the comparison's rows, top to bottom.
std::vector<std::string> names_of(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> names;
  for (const auto& row : rows) names.push_back(cell(row, CompareColumn::kName));
  return names;
}

TEST_F(Behaviour, TheComparisonsFiltersTakeNameGroupHandsAndStrength) {
  window_->menu(session::Command::kCompare);
  window_->comparison_filter_name("Axe");
  EXPECT_EQ(
      names_of(window_->comparison_rows()),
      (std::vector<std::string>{"pick axe", "axe", "battle axe", "double axe", "executioners axe",
                                "large battle axe", "two handed axe", "war axe"}));
  window_->comparison_filter_name("(axe");  // plain text, never a pattern
  EXPECT_TRUE(window_->comparison_rows().empty());
  window_->comparison_filter_name("");
  window_->comparison_pick("cmp_group", 1);  // Sword 1H
  window_->comparison_pick("cmp_hands", 2);  // two-handed
  EXPECT_EQ(names_of(window_->comparison_rows()), std::vector<std::string>{"scythe"});
  window_->comparison_pick("cmp_group", 0);
  window_->comparison_pick("cmp_hands", 0);
  window_->type("txt_myStr", "30");
  window_->comparison_click("cmp_wieldable");
  EXPECT_EQ(window_->comparison_shown("cmp_wieldable"), "1");
  const auto rows = window_->comparison_rows();
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) EXPECT_LE(std::stoi(cell(row, CompareColumn::kReq)), 30);
  window_->type("txt_myStr", "100");  // the filter follows the strength on screen
  EXPECT_EQ(window_->comparison_rows().size(), std::size_t{kWeaponCount});
}

TEST_F(Behaviour, TheComparisonShowsTimesAtFurtherIncreasesSideBySide) {
  window_->type("Combo1", "20");
  window_->key(Key::kTab);
  window_->menu(session::Command::kCompare);
  window_->comparison_stamina(120);
  const auto rows = window_->comparison_rows();
  ASSERT_EQ(rows.size(), std::size_t{kWeaponCount});
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const double base = *parse_number(kWeaponCatalogue[row].speed);
    const auto time_at = [&](int increase) {
      const auto speed =
          static_cast<std::int16_t>(*AdjustedSpeed(base, static_cast<std::int16_t>(increase)));
      return tenths_text(*SwingTimeUnits(120, speed));
    };
    EXPECT_EQ(cell(rows[row], CompareColumn::kSwingTime), time_at(20)) << row;
    EXPECT_EQ(cell(rows[row], CompareColumn::kSwingPlus10), time_at(30)) << row;
    EXPECT_EQ(cell(rows[row], CompareColumn::kSwingPlus20), time_at(40)) << row;
    EXPECT_EQ(cell(rows[row], CompareColumn::kSwingPlus30), time_at(50)) << row;
    EXPECT_EQ(cell(rows[row], CompareColumn::kSwingAtCap), time_at(75)) << row;
  }
  EXPECT_EQ(window_->comparison_header(CompareColumn::kPerSecond), "avg DMG / s");
}

// "To the next step", read off the window, against a plain walk over the
// calculator's own functions: one stamina, or one percent, at a time.
TEST_F(Behaviour, TheNextStepsAreWhatAPlainWalkFinds) {
  window_->type("Combo1", "15");
  window_->key(Key::kTab);
  window_->menu(session::Command::kCompare);
  window_->comparison_stamina(80);
  const auto rows = window_->comparison_rows();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const double base = *parse_number(kWeaponCatalogue[row].speed);
    const auto speed_at = [&](int increase) {
      return static_cast<std::int16_t>(*AdjustedSpeed(base, static_cast<std::int16_t>(increase)));
    };
    const std::int32_t now = *SwingTimeUnits(80, speed_at(15));
    std::string stamina_step = "—";
    for (std::int32_t s = 81; s <= kLastStamina; ++s) {
      const std::int32_t t = *SwingTimeUnits(s, speed_at(15));
      if (t < now) {
        stamina_step = std::to_string(s) + " → " + tenths_text(t);
        break;
      }
    }
    std::string increase_step = "—";
    for (int further = 1; further < 1000; ++further) {
      const std::int32_t t = *SwingTimeUnits(80, speed_at(15 + further));
      if (t < now) {
        increase_step = "+" + std::to_string(further) + " % → " + tenths_text(t);
        break;
      }
    }
    EXPECT_EQ(cell(rows[row], CompareColumn::kNextStep), stamina_step) << row;
    EXPECT_EQ(cell(rows[row], CompareColumn::kNextIncrease), increase_step) << row;
  }
}

TEST_F(Behaviour, TheComparisonSortsDashesLastInBothDirections) {
  window_->type("txt_myStr", "160");
  window_->type("txt_myDMGup", "2e3");  // the larger bases overflow: dashes among the damages
  window_->menu(session::Command::kCompare);
  for (const int mark : {1, -1}) {
    window_->sort_comparison(CompareColumn::kDamage);
    EXPECT_EQ(window_->comparison_sort_mark(CompareColumn::kDamage), mark);
    const auto rows = window_->comparison_rows();
    std::vector<bool> dashes;
    for (const auto& row : rows) dashes.push_back(cell(row, CompareColumn::kDamage) == "—");
    ASSERT_TRUE(dashes.front() == false && dashes.back() == true) << "mark " << mark;
    EXPECT_TRUE(std::is_partitioned(dashes.begin(), dashes.end(), [](bool d) { return !d; }))
        << "every dash after every number, mark " << mark;
  }
}

TEST_F(Behaviour, TabAndShiftTabLeaveTheComparisonsTable) {
  window_->menu(session::Command::kCompare);
  window_->comparison_focus("cmp_table");
  window_->comparison_key(Key::kTab);
  EXPECT_EQ(window_->comparison_focused(), "cmp_stamina") << "the table is one stop";
  window_->comparison_focus("cmp_table");
  window_->comparison_key(Key::kBackTab);
  EXPECT_EQ(window_->comparison_focused(), "cmp_wieldable");
  window_->comparison_key(Key::kTab);
  EXPECT_EQ(window_->comparison_focused(), "cmp_table");
}

TEST_F(Behaviour, EscapeClosesTheComparison) {
  window_->menu(session::Command::kCompare);
  for (const char* control : {"cmp_table", "cmp_name", "cmp_stamina"}) {
    window_->comparison_focus(control);
    window_->comparison_key(Key::kEscape);
    EXPECT_FALSE(window_->comparison_open()) << control;
    window_->menu(session::Command::kCompare);
    ASSERT_TRUE(window_->comparison_open());
  }
}

// The box shows the stamina the table uses once it is left.
TEST_F(Behaviour, TheStaminaBoxShowsTheStaminaUsedAfterItIsLeft) {
  window_->menu(session::Command::kCompare);
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c :
       {Case{"57", "57"}, Case{"0", "10"}, Case{"9", "10"}, Case{"300", "299"}, Case{"", "299"}}) {
    window_->comparison_type_stamina(c.typed);
    EXPECT_EQ(window_->comparison_shown("cmp_stamina"), c.shown) << "typed \"" << c.typed << "\"";
    const std::int32_t used = std::stoi(c.shown);
    EXPECT_EQ(cell(window_->comparison_rows()[5], CompareColumn::kSwingTime),
              tenths_text(*SwingTimeUnits(used, 46)))
        << "katana at " << used;
  }
}

}  // namespace
}  // namespace tessaloom::test

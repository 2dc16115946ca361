// The session's decisions on their own, against a view that only records
// what it is told: what is copied, marked, noted and shown, and what is no
// event at all.
#include "ui/session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/reasons.h"
#include "tests/behaviour/assistant.h"
#include "tests/support/snapshot.h"
#include "ui/session/stale.h"
#include "ui/session/summary.h"

namespace tessaloom::session {
namespace {

struct RecordingView : View {
  std::vector<std::string> calls;
  void show_text(const layout::Control& c, std::string_view text) override {
    calls.push_back("text " + std::string(c.name) + " " + std::string(text));
  }
  void show_slider(const layout::Control& c, int value) override {
    calls.push_back("slider " + std::string(c.name) + " " + std::to_string(value));
  }
  void show_mark(const layout::Control& c, std::string_view reason) override {
    calls.push_back("mark " + std::string(c.name) + " " + std::string(reason));
  }
  void show_stale(const layout::Control& c, std::string_view tooltip) override {
    calls.push_back("stale " + std::string(c.name) + " " + std::string(tooltip));
  }
  void show_note(const layout::Control* c, std::string_view note) override {
    calls.push_back("note " + std::string(c ? c->name : "none") + " " + std::string(note));
  }
  void show_message(std::string_view caption, std::string_view text) override {
    calls.push_back("message " + std::string(caption) + " " + std::string(text));
  }
  void show_busy(const layout::Control& c, bool busy) override {
    calls.push_back("busy " + std::string(c.name) + (busy ? " on" : " off"));
  }
  void focus_and_select(const layout::Control& c) override {
    calls.push_back("focus " + std::string(c.name));
  }
  void show_hint(const layout::Control& c, std::string_view) override {
    calls.push_back("hint " + std::string(c.name));
  }
  void put_on_clipboard(std::string_view text) override {
    calls.push_back("clipboard " + std::string(text));
  }
  void show_on_top(bool on_top) override { calls.push_back(on_top ? "top on" : "top off"); }
  void show_help(std::string_view, std::string_view) override { calls.push_back("help"); }
  void show_comparison() override { calls.push_back("comparison"); }
};

const layout::Control& row(std::string_view name) {
  return *layout::find_control(name);
}

class SessionTest : public ::testing::Test {
 protected:
  explicit SessionTest(std::unique_ptr<assist::Transport> transport = nullptr)
      : session_(view_, std::move(transport)) {
    session_.load();
    view_.calls.clear();
  }
  RecordingView view_;
  Session session_;
};

TEST(SessionLoad, LooksUpTheAssistantExplainsTheButtonAndFocusesStrength) {
  RecordingView view;
  Session session(view, nullptr);
  session.load();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"hint Command1", "focus txt_myStr"}));
}

TEST_F(SessionTest, ShowsOnlyWhatChanged) {
  session_.type(row("txt_myTAC"), "1");
  // The box typed into as well: its text may need a smaller font.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{
                             "text txt_myTAC 1", "text txt_myTotalDMG 101", "text lbl_myTACDMG 1",
                             "text lbl_Spd(0) 10", "text lbl_Spd(1) 12", "text lbl_Spd(2) 34",
                             "text lbl_Spd(3) 67", "text lbl_Spd(4) 123", "text lbl_Spd(5) 234",
                             "text lbl_SPDat(0) 3", "text lbl_SPDat(1) 2.5", "text lbl_SPDat(2) 2",
                             "text lbl_SPDat(3) 1.5", "text lbl_SPDat(4) 1",
                             "text lbl_SPDat(5) 0.5", "slider sld_myTAC 1"}));
}

// The cut counts UTF-16 units, as both toolkits' boxes do, and never splits
// a character: one beyond the basic plane that would end at unit 32768 goes.
TEST_F(SessionTest, ALongPasteIsCutByTheBoxesUnitsAtACharacterBoundary) {
  struct Case {
    const char* name;
    std::string pasted;
    std::size_t kept_bytes;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // two units
  const std::string kana = "\xE3\x81\x82";       // one unit, three bytes
  const Case cases[] = {
      {"at the limit", std::string(32767, 'x'), 32767},
      {"one over", std::string(32768, 'x'), 32767},
      {"a wide character across the limit", std::string(32766, 'x') + emoji, 32766},
      {"a wide character inside the limit", std::string(32764, 'x') + emoji + "x", 32769},
      {"three-byte characters",
       [&] {
         std::string text;
         for (int i = 0; i < 40000; ++i) text += kana;
         return text;
       }(),
       3 * 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session_.type(row("txt_myTotalDMG"), c.pasted);
    EXPECT_EQ(session_.calculator().text(Field::txt_myTotalDMG), c.pasted.substr(0, c.kept_bytes));
  }
  // The hint comes when a paste is cut, goes when one fits, comes again.
  std::vector<std::string> hints;
  for (const std::string& call : view_.calls) {
    if (call.rfind("hint", 0) == 0) hints.push_back(call);
  }
  EXPECT_EQ(hints, (std::vector<std::string>{"hint txt_myTotalDMG", "hint txt_myTotalDMG",
                                             "hint txt_myTotalDMG"}));
}

TEST_F(SessionTest, WhatIsNoEventRaisesNothing) {
  session_.type(row("txt_myStr"), "75");  // a refused keystroke reported as an edit
  session_.slide(row("sld_myLBJ"), 0);    // a step at the slider's end
  session_.leave(row("txt_myStr"));       // only the speed box counts when left
  session_.pick(row("cmb_myWepon1"), -1);
  EXPECT_TRUE(view_.calls.empty());
  EXPECT_EQ(session_.calculator().recalc_runs(), 0u);
}

// The calls of one kind ("mark", "stale") the view was given, in order.
std::vector<std::string> calls_of(const std::vector<std::string>& calls, std::string_view kind) {
  std::vector<std::string> kept;
  for (const std::string& call : calls) {
    if (call.rfind(std::string(kind) + " ", 0) == 0) kept.push_back(call);
  }
  return kept;
}

TEST_F(SessionTest, AFailureMarksItsBoxOnceAndTheNextCleanEventTakesTheMarkAway) {
  session_.type(row("txt_myStr"), "1e9");
  session_.type(row("txt_myStr"), "1e8");
  session_.type(row("txt_myStr"), "90");
  EXPECT_EQ(calls_of(view_.calls, "mark"),
            (std::vector<std::string>{"mark txt_myStr 数値が -32768～32767 に収まりません\n"
                                      "The number does not fit between -32768 and 32767.",
                                      "mark txt_myStr "}));
}

// The mark says why in both languages, for every reason the core gives.
TEST(FailureMark, SaysWhyInJapaneseThenInEnglish) {
  for (const char* reason : {reasons::kNotNumeric, reasons::kOutOfRange, reasons::kTotalOverflow,
                             reasons::kDamageOverflow, reasons::kSpeedZero}) {
    const std::string mark = failure_mark(reason);
    const std::size_t line = mark.find('\n');
    ASSERT_NE(line, std::string::npos) << reason;
    EXPECT_NE(mark.substr(0, line), reason) << "a Japanese line first";
    EXPECT_EQ(mark.substr(line + 1), reason);
  }
}

// Each box has one mark: full-width digits come before the failure that
// such a text causes, in every box read as a number and in no other.
TEST_F(SessionTest, FullWidthDigitsMarkEveryNumberBoxWithTheirHint) {
  const std::string hint =
      "全角の数字は読めません：半角の数字で入力してください\n"
      "Full-width digits: type half-width digits";
  session_.type(row("txt_myStr"), "１２０");
  session_.type(row("txt_myDMGup"), "５");
  session_.type(row("cmb_myWepon1"), "１");
  session_.pick(row("cmb_myWepon1"), 5);  // reads the flat increase and fails on it
  ASSERT_TRUE(session_.calculator().failure());
  EXPECT_EQ(session_.marked(), &row("txt_myDMGup"));
  EXPECT_EQ(calls_of(view_.calls, "mark"),
            (std::vector<std::string>{"mark txt_myStr " + hint, "mark txt_myDMGup " + hint}));
  EXPECT_EQ(session_.calculator().text(Field::lbl_myStrDMG), "0") << "the value stays unread";
  view_.calls.clear();
  session_.type(row("txt_myDMGup"), "5");
  EXPECT_EQ(calls_of(view_.calls, "mark"), (std::vector<std::string>{"mark txt_myDMGup "}));
}

// Results the failed event did not reach are stale, with the failure's
// reason, until an event writes them; a later event that writes them all
// shows them fresh again, also when their texts stay the same.
TEST_F(SessionTest, ResultsAFailureLeftAreStaleUntilAnEventWritesThem) {
  session_.type(row("Combo1"), "x");
  session_.leave(row("Combo1"));
  // "x" is no number at all.
  const std::string tip =
      "再計算されていません：「速度増加」の値で止まりました。\n"
      "数値ではありません：半角の数字で入力してください（符号・小数点・指数も使えます）\n"
      "not recalculated: the swing speed increase (速度増加) box stopped it.\n"
      "Not a number: use digits, with an optional sign, decimal point or exponent.";
  std::vector<std::string> expected = {"stale lbl_myWepSPD2 " + tip};
  for (int column = 0; column < 10; ++column) {
    expected.push_back("stale lbl_Spd(" + std::to_string(column) + ") " + tip);
  }
  for (int column = 0; column < 10; ++column) {
    expected.push_back("stale lbl_SPDat(" + std::to_string(column) + ") " + tip);
  }
  EXPECT_EQ(calls_of(view_.calls, "stale"), expected);
  EXPECT_TRUE(session_.stale().is_stale(Field::lbl_Spd9));

  view_.calls.clear();
  session_.type(row("Combo1"), "0");
  EXPECT_TRUE(calls_of(view_.calls, "stale").empty()) << "typing alone recalculates nothing";
  session_.leave(row("Combo1"));  // the same texts as before the failure
  EXPECT_EQ(calls_of(view_.calls, "stale").size(), 21u);
  EXPECT_TRUE(session_.stale().fields().none());
}

TEST_F(SessionTest, WithoutAnAssistantAPressShowsTheMessageOnly) {
  session_.press(row("Command1"));
  EXPECT_EQ(view_.calls, (std::vector<std::string>{
                             "busy Command1 on",
                             "message TSLMP UOAが起動していません\nUOAssist is not running.\n\n"
                             "UOAssist is looked up once, when this window opens: start "
                             "UOAssist, then open Tessaloom again.",
                             "busy Command1 off"}));
}

// Sees the session's own calculator each time a query goes out.
class WatchingAssistant final : public assist::Transport {
 public:
  WatchingAssistant(const Session** session, std::vector<std::vector<std::string>>* seen)
      : session_(session), seen_(seen) {}
  bool find() override { return true; }
  assist::Reply query(const assist::Query&, assist::Deadline) override {
    const Calculator& calc = (*session_)->calculator();
    std::vector<std::string> now = test::LinkTexts(calc);
    now.push_back(std::to_string(calc.recalc_runs()));
    const std::size_t step = seen_->size();
    seen_->push_back(std::move(now));
    return assist::Reply::answer(*test::kCharacter[step]);
  }

 private:
  const Session** session_;
  std::vector<std::vector<std::string>>* seen_;
};

// Each answer is written, and its chain has run, before the next query goes
// out: the session writes what the link hands it, one answer at a time.
TEST(SessionPress, WritesEachAnswerAndRunsItsChainBeforeTheNextQuery) {
  RecordingView view;
  const Session* watched = nullptr;
  std::vector<std::vector<std::string>> seen;
  Session session(view, std::make_unique<WatchingAssistant>(&watched, &seen));
  watched = &session;
  session.load();
  session.press(row("Command1"));

  const std::vector<std::string> initial = test::LinkTexts(Calculator{});
  const std::vector<std::string> answers = {"120", "95", "110", "80", "100", "45"};
  const std::string runs[] = {"0", "1", "1", "2", "3", "4"};
  ASSERT_EQ(seen.size(), 6u);
  for (std::size_t step = 0; step < 6; ++step) {
    std::vector<std::string> expected = initial;
    std::copy(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(step),
              expected.begin());
    expected.push_back(runs[step]);
    EXPECT_EQ(seen[step], expected) << "when query " << step << " went out";
  }
  EXPECT_EQ(test::LinkTexts(session.calculator()), answers);
  EXPECT_EQ(session.calculator().recalc_runs(), 5u);
}

// A window delivering a click that came while a press ran: the view presses
// the button again from inside one of the press's own calls.
class PressingAgainView : public RecordingView {
 public:
  std::string during;  // the call inside which the button is pressed again
  Session* session = nullptr;
  void show_busy(const layout::Control& c, bool busy) override {
    RecordingView::show_busy(c, busy);
    again(busy ? "busy on" : "busy off");
  }
  void show_message(std::string_view caption, std::string_view text) override {
    RecordingView::show_message(caption, text);
    again("message");
  }

 private:
  void again(std::string_view call) {
    if (call != during) return;
    during.clear();
    session->press(row("Command1"));
  }
};

TEST(SessionPress, AClickDeliveredWhileAPressRunsOrEndsIsNoSecondPress) {
  RecordingView plain;  // what one press without an assistant shows
  Session once(plain, nullptr);
  once.load();
  plain.calls.clear();
  once.press(row("Command1"));
  ASSERT_EQ(plain.calls.size(), 3u);  // busy on, the message, busy off

  for (const char* during : {"busy on", "message", "busy off"}) {
    PressingAgainView view;
    Session session(view, nullptr);
    session.load();
    view.calls.clear();
    view.during = during;
    view.session = &session;
    session.press(row("Command1"));
    EXPECT_EQ(view.calls, plain.calls) << "pressed again during " << during;
    EXPECT_FALSE(session.busy());
  }
}

// An assistant that answers the six queries from a list, or a lookup that
// found none and says why.
class ListedAssistant final : public assist::Transport {
 public:
  explicit ListedAssistant(std::vector<std::int32_t> replies) : replies_(std::move(replies)) {}
  explicit ListedAssistant(assist::Refusal refusal) : found_(false), refusal_(std::move(refusal)) {}
  bool find() override { return found_; }
  assist::Refusal refusal() const override { return refusal_; }
  assist::Reply query(const assist::Query&, assist::Deadline) override {
    if (next_ >= replies_.size()) return assist::Reply::no_answer();
    return assist::Reply::answer(replies_[next_++]);
  }

 private:
  bool found_ = true;
  assist::Refusal refusal_;
  std::vector<std::int32_t> replies_;
  std::size_t next_ = 0;
};

// What one press shows beside the button, and whether a message box came.
std::pair<std::vector<std::string>, bool> PressOnce(std::unique_ptr<assist::Transport> transport) {
  RecordingView view;
  Session session(view, std::move(transport));
  session.load();
  view.calls.clear();
  session.press(row("Command1"));
  std::vector<std::string> notes;
  for (const std::string& call : calls_of(view.calls, "note")) {
    if (call != "note none ") notes.push_back(call);
  }
  return {notes, !calls_of(view.calls, "message").empty()};
}

assist::Refusal RelayRefused(assist::Refusal::Wine wine, assist::PlaceFault fault) {
  assist::Refusal refusal;
  refusal.wine = wine;
  refusal.relay = std::move(fault);
  return refusal;
}

// Why the lookup found nothing reaches the note beside the message box, as
// what the player can do; a path only where the player must act on it.
TEST(SessionPressNote, TheLookupsReasonIsSaidInBothLanguages) {
  using assist::Flaw;
  using assist::Refusal;
  using assist::SessionFault;
  struct Case {
    const char* name;
    Refusal refusal;
    std::string note;
  };
  Refusal sessions;
  sessions.wine = Refusal::Wine::kNotInSessions;
  sessions.sessions = {
      {"/home/pat/.wine", SessionFault::kNoWindow, std::nullopt},
      {"/home/pat/games/uo32", SessionFault::kRelayNotStarted, std::nullopt},
      {"/home/pat/.local/share/launcher/uo", SessionFault::kNoWindow, std::nullopt}};
  Refusal kinds;
  kinds.wine = Refusal::Wine::kNotInSessions;
  kinds.sessions = {{"/home/pat/uo32", SessionFault::kRelayNotStarted, std::nullopt, 64, 32},
                    {"/home/pat/.wine", SessionFault::kRelayNotStarted, std::nullopt, 32, 64}};
  Refusal no_session;
  no_session.wine = Refusal::Wine::kNoSession;
  Refusal socket = no_session;
  socket.socket = assist::PlaceFault{"/run/user/1000/UOASSIST-TP-MSG-WND", "/run/user/1000",
                                     Flaw::kOpenToOthers, 0};
  const Case cases[] = {
      {"a relay anyone may replace: its directory named, with the fix",
       RelayRefused(Refusal::Wine::kRelayUntrusted,
                    {"/opt/t/libexec/tessaloom/tessaloom_relay.exe", "/opt/t/libexec/tessaloom",
                     Flaw::kWritableByOthers, 0}),
       "/opt/t/libexec/tessaloom は他のユーザーも書き込めます。tessaloom_relay.exeを実行しません："
       "書き込めるのを自分だけにしてください（chmod go-w） — tessaloom_relay.exe is not run: "
       "/opt/t/libexec/tessaloom is writable by other users; make it writable by you alone "
       "(chmod go-w)."},
      {"a relay that is missing: no path of the build or install",
       RelayRefused(Refusal::Wine::kRelayMissing,
                    {"/work/build/libexec/tessaloom/tessaloom_relay.exe",
                     "/work/build/libexec/tessaloom/tessaloom_relay.exe", Flaw::kMissing, 2}),
       "tessaloom_relay.exeがありません：Tessaloomを入れ直すか、中継プログラムをビルドしてください "
       "— "
       "tessaloom_relay.exe is missing: install Tessaloom again, or build the relay "
       "(scripts/run.sh "
       "does)."},
      {"no wine session", no_session,
       "wineのセッションが動いていません：wineでゲームとUOAを起動してから、Tessaloomを開き直してく"
       "ださい"
       " — No wine session is running: start the game and UOAssist under wine, then open "
       "Tessaloom again."},
      {"sessions without the window, and one that cannot run the relay: only that prefix named",
       sessions,
       "動いているwineのセッション2個にUOAのウィンドウがありません：UOAを起動してから、Tessaloomを"
       "開き直してください — UOAssist's window is in none of the 2 wine sessions tried: start "
       "UOAssist, then open Tessaloom again. 中継プログラムがwineのセッション /home/pat/games/uo32 "
       "で起動できませんでした：そのプレフィックスでwineがWindowsのプログラムを動かせるか確かめてく"
       "だ"
       "さい — The relay could not start in the wine session of /home/pat/games/uo32: check that "
       "wine runs Windows programs in that prefix."},
      {"a relay of a kind the prefix or wine cannot run: what to change", kinds,
       "64ビットの中継プログラムは32ビットのプレフィックス /home/pat/uo32 "
       "では起動できません：中継プ"
       "ログラムが32ビットのTessaloomを使うか、64ビットのプレフィックスでゲームを動かしてください "
       "— "
       "The relay could not start in /home/pat/uo32: it is a 64-bit program and the prefix is "
       "32-bit; use a Tessaloom whose relay is 32-bit, or run the game in a 64-bit prefix. "
       "32ビットの中継プログラムがwineのセッション /home/pat/.wine で起動できませんでした：wineの32"
       "ビット部分を入れてください（Debian: apt-get install wine32:i386） — The relay could not "
       "start in the wine session of /home/pat/.wine: it is a 32-bit program; install wine's "
       "32-bit part (on Debian: apt-get install wine32:i386)."},
      {"a socket place open to others, then no session", socket,
       "/run/user/1000 "
       "は他のユーザーにも開かれています。UOAのソケットを使いません：自分だけのものにし"
       "てください（chmod 700） — The assistant's socket is not used: /run/user/1000 is open to "
       "other users; make it yours alone (chmod 700). "
       "wineのセッションが動いていません：wineでゲーム"
       "とUOAを起動してから、Tessaloomを開き直してください — No wine session is running: start the "
       "game and UOAssist under wine, then open Tessaloom again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [notes, message] = PressOnce(std::make_unique<ListedAssistant>(c.refusal));
    EXPECT_TRUE(message);
    EXPECT_EQ(notes, std::vector<std::string>{"note Command1 " + c.note});
  }
}

// 0 for all three attributes is what an assistant answers with no character
// logged in, and 0 for all three skills alone what some assistants always
// answer: written as any answer is, with a word; a real 0 elsewhere is a value.
TEST(SessionPressNote, ZerosThatAreNoValuesAreSaidAndRealZerosAreNot) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> replies;
    std::vector<std::string> texts;
    std::vector<std::string> notes;
  };
  const std::string attributes =
      "note Command1 UOAはSTR・INT・DEXにすべて0を返しました：キャラクターはログインしていますか？ "
      "— "
      "UOAssist answered 0 for strength, intelligence and dexterity: is a character logged in?";
  const std::string skills =
      "note Command1 "
      "UOAはANA・TAC・LBJにすべて0を返しました：スキルを返さないアシスタントもあります"
      "。確かめてください — UOAssist answered 0 for Anatomy, Tactics and Lumberjacking: some "
      "assistants give no skills; check them.";
  const Case cases[] = {
      {"no character logged in: all six 0",
       {0, 0, 0, 0, 0, 0},
       {"0", "0", "0", "0", "0", "0"},
       {attributes}},
      {"attributes 0, skills given",
       {0, 0, 0, 800, 1000, 455},
       {"0", "0", "0", "80", "100", "45"},
       {attributes}},
      {"an assistant that gives no skills",
       {120, 95, 110, 0, 0, 0},
       {"120", "95", "110", "0", "0", "0"},
       {skills}},
      {"a real single 0 skill",
       {120, 95, 110, 800, 1000, 0},
       {"120", "95", "110", "80", "100", "0"},
       {}},
      {"two attributes 0", {0, 95, 0, 800, 1000, 455}, {"0", "95", "0", "80", "100", "45"}, {}},
      // Tenths of a point below one read as 0, but the assistant gave them.
      {"skills under one point", {120, 95, 110, 5, 9, 1}, {"120", "95", "110", "0", "0", "0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingView view;
    Session session(view, std::make_unique<ListedAssistant>(c.replies));
    session.load();
    view.calls.clear();
    session.press(row("Command1"));
    EXPECT_EQ(test::LinkTexts(session.calculator()), c.texts);
    std::vector<std::string> notes;
    for (const std::string& call : calls_of(view.calls, "note")) {
      if (call != "note none ") notes.push_back(call);
    }
    EXPECT_EQ(notes, c.notes);
  }
}

TEST_F(SessionTest, CtrlCLeavesASelectionToItsBoxAndCopiesTheResultsOtherwise) {
  EXPECT_FALSE(session_.copy_shortcut(true));
  EXPECT_TRUE(view_.calls.empty());
  EXPECT_TRUE(session_.copy_shortcut(false));
  ASSERT_EQ(view_.calls.size(), 1u);
  EXPECT_EQ(view_.calls[0], "clipboard " + results_summary(session_.calculator()));
}

TEST_F(SessionTest, KeepOnTopTogglesAndIsNotAnEvent) {
  session_.choose(Command::kKeepOnTop);
  session_.choose(Command::kKeepOnTop);
  session_.choose(Command::kHelp);
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"top on", "top off", "help"}));
  EXPECT_EQ(session_.calculator().recalc_runs(), 0u);
}

TEST(ResultsSummary, ListsTheValuesTheWeaponAndTheTableInAlignedColumns) {
  Calculator calc;
  calc.write_text(Field::txt_myStr, "100");
  calc.write_text(Field::txt_myTAC, "100");
  calc.choose_weapon(1, 5);  // katana
  EXPECT_EQ(results_summary(calc),
            "STR 100  DEX 75  INT 75  TAC 100  ANA 0  LBJ 0\n"
            "Damage increase 0%  Swing speed increase 0%\n"
            "Weapon katana  Req 25  SPD 46 / 46\n"
            "Special moves double strike / armor ignore\n"
            "Total damage increase 203%  Damage 22~26 (base 11~13)\n"
            "Stamina  10 25  45 74 118 190 - - - -\n"
            "Seconds 3.5  3 2.5  2 1.5   1 - - - -\n");
}

// Plays a failing event: each (box, text) typed, an empty text leaving the
// box, then the crossbow picked where the case asks for it.
using Typed = std::vector<std::pair<const char*, const char*>>;
void play_failure(Session& session, const Typed& typed, bool pick_crossbow) {
  for (const auto& [box, text] : typed) {
    if (*text == '\0') {
      session.leave(row(box));
    } else {
      session.type(row(box), text);
    }
  }
  if (pick_crossbow) session.pick(row("cmb_myWepon8"), 2);
}

// The tooltip of a result left behind names, in both languages, the box
// whose value stopped the event, the box the player mends, and why.
TEST(StaleTooltip, NamesTheBoxThatStoppedTheEvent) {
  struct Case {
    const char* name;
    Typed typed;  // box, text; "" leaves the box
    int crossbow_picks;
    std::string japanese, english;
  };
  const std::string out_of_range_ja = "数値が -32768～32767 に収まりません";
  const std::string out_of_range = "The number does not fit between -32768 and 32767.";
  const Case cases[] = {
      {"strength beyond 16 bits",
       {{"txt_myStr", "1e9"}},
       0,
       "「STR」の値で止まりました。\n" + out_of_range_ja,
       "the STR box stopped it.\n" + out_of_range},
      {"Lumberjacking beyond 16 bits",
       {{"txt_myLBJ", "40000"}},
       0,
       "「LBJ」の値で止まりました。\n" + out_of_range_ja,
       "the LBJ box stopped it.\n" + out_of_range},
      {"a flat increase beyond 16 bits",
       {{"txt_myDMGup", "1e5"}},
       0,
       "「DMG増加」の値で止まりました。\n" + out_of_range_ja,
       "the flat damage increase (DMG増加) box stopped it.\n" + out_of_range},
      {"a flat increase too large for the crossbow",
       {{"txt_myDMGup", "1e4"}},
       1,
       "「DMG増加」の値で止まりました。\n基本ダメージ×ダメージ増加率が -32768～32767 を超えます",
       "the flat damage increase (DMG増加) box stopped it.\nBase damage times the total damage "
       "increase would leave the range -32768 to 32767."},
      {"a speed increase of -100",
       {{"Combo1", "-100"}, {"Combo1", ""}},
       0,
       "「速度増加」の値で止まりました。\n速度増加が -100% に近すぎて、武器の速度が 0 になります",
       "the swing speed increase (速度増加) box stopped it.\nA speed increase this close to "
       "-100% makes the weapon speed 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingView view;
    Session session(view, nullptr);
    session.load();
    play_failure(session, c.typed, c.crossbow_picks != 0);
    ASSERT_TRUE(session.calculator().failure());
    // Every result left behind says the same.
    const std::vector<std::string> stale = calls_of(view.calls, "stale");
    ASSERT_FALSE(stale.empty());
    for (const std::string& call : stale) {
      EXPECT_EQ(call.substr(call.find(' ', 6) + 1),
                "再計算されていません：" + c.japanese + "\nnot recalculated: " + c.english);
    }
  }
}

// A filled table left behind is marked cell by cell; a column with nothing
// in it has nothing to doubt.
TEST(ResultsSummary, MarksAStaleTablesFilledCellsOnly) {
  Calculator calc;
  StaleResults stale;
  calc.write_text(Field::txt_myDex, "100");
  stale.take(calc.steps(), calc.failure());
  calc.write_text(Field::Combo1, "x");
  calc.validate_speed();
  stale.take(calc.steps(), calc.failure());
  ASSERT_TRUE(calc.failure());
  const std::string summary = results_summary(calc, stale);
  EXPECT_NE(summary.find("Stamina 10?  12? 34?  67? 123? 234? - - - -\n"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Seconds  3? 2.5?  2? 1.5?   1? 0.5? - - - -\n"), std::string::npos)
      << summary;
}

// A large flat increase, then a weapon whose high end overflows: the low end
// is new, the rest is left from bare hands and says so.
TEST(ResultsSummary, MarksWhatAFailureLeftAndSaysWhy) {
  Calculator calc;
  StaleResults stale;
  calc.write_text(Field::txt_myDMGup, "1e4");
  stale.take(calc.steps(), calc.failure());
  calc.choose_weapon(8, 2);  // crossbow, 18 to 20
  stale.take(calc.steps(), calc.failure());
  ASSERT_TRUE(calc.failure());
  EXPECT_EQ(results_summary(calc, stale),
            "STR 75  DEX 75  INT 75  TAC 0  ANA 0  LBJ 0\n"
            "Damage increase 1e4%  Swing speed increase 0%\n"
            "Weapon crossbow  Req 35  SPD 60? / 24\n"
            "Special moves concussion blow / mortal strike\n"
            "Total damage increase 10100%  Damage 101?~4? (base 18~20)\n"
            "Stamina - - - - - - - - - -\n"
            "Seconds - - - - - - - - - -\n"
            "再計算されていません：基本ダメージ×ダメージ増加率が -32768～32767 を超えます\n"
            "Not recalculated: Base damage times the total damage increase would leave the "
            "range -32768 to 32767.\n");
}

// The summary's last lines say why in Japanese and then in English, for
// every reason that leaves a result behind.
TEST(ResultsSummary, SaysWhyInJapaneseThenInEnglish) {
  struct Case {
    const char* name;
    Typed typed;  // box, text; "" leaves the box
    bool crossbow_picked;
    std::string last_lines;
  };
  const Case cases[] = {
      {"a speed increase that is no number",
       {{"Combo1", "x"}, {"Combo1", ""}},
       false,
       "再計算されていません：数値ではありません：半角の数字で入力してください"
       "（符号・小数点・指数も使えます）\n"
       "Not recalculated: Not a number: use digits, with an optional sign, decimal point or "
       "exponent.\n"},
      {"a strength beyond 16 bits",
       {{"txt_myStr", "1e9"}},
       false,
       "再計算されていません：数値が -32768～32767 に収まりません\n"
       "Not recalculated: The number does not fit between -32768 and 32767.\n"},
      {"a total damage increase beyond 16 bits",
       {{"txt_myDMGup", "3.27e4"}},
       false,
       "再計算されていません：ダメージ増加率の合計が -32768～32767 を超えます\n"
       "Not recalculated: The total damage increase would leave the range -32768 to 32767.\n"},
      {"a flat increase too large for the crossbow",
       {{"txt_myDMGup", "1e4"}},
       true,
       "再計算されていません：基本ダメージ×ダメージ増加率が -32768～32767 を超えます\n"
       "Not recalculated: Base damage times the total damage increase would leave the range "
       "-32768 to 32767.\n"},
      {"a speed increase of -100",
       {{"Combo1", "-100"}, {"Combo1", ""}},
       false,
       "再計算されていません：速度増加が -100% に近すぎて、武器の速度が 0 になります\n"
       "Not recalculated: A speed increase this close to -100% makes the weapon speed 0.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingView view;
    Session session(view, nullptr);
    session.load();
    play_failure(session, c.typed, c.crossbow_picked);
    ASSERT_TRUE(session.calculator().failure());
    const std::string summary = results_summary(session.calculator(), session.stale());
    ASSERT_GE(summary.size(), c.last_lines.size()) << summary;
    EXPECT_EQ(summary.substr(summary.size() - c.last_lines.size()), c.last_lines);
    // Nothing of the reason before those lines.
    const std::string before = summary.substr(0, summary.size() - c.last_lines.size());
    EXPECT_EQ(before.find("ecalculated"), std::string::npos) << summary;
    EXPECT_EQ(before.find("再計算"), std::string::npos) << summary;
  }
}

}  // namespace
}  // namespace tessaloom::session

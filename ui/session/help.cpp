/*
 * Builds the help page and the hint for "data get" from constant text, with the platform chosen at
 * compile time. Both branches define kReach and kReachJa, so help_text joins the pieces without a
 * platform test of its own. The page has an English half and then a Japanese half, each in the
 * order captions, reach, keys and mouse. A change of behaviour has to be worded in both halves,
 * and for the reach in both branches.
 */
#include "ui/session/help.h"

#include "tessaloom/version.h"

namespace tessaloom::session {
namespace {

#ifdef _WIN32
// Says the same as kReachJa below and, more briefly, as data_get_hint; the list of values read
// stands in all of them and must stay in step.
constexpr std::string_view kReach =
    "\"data get\" reads STR, INT, DEX, Anatomy, Tactics and Lumberjacking from UOAssist running "
    "on this desktop (found once, when the window opens).";
constexpr std::string_view kReachJa =
    "「data get」は同じデスクトップで動いている UOAssist から STR・INT・DEX・Anatomy・Tactics・"
    "Lumberjacking を読み込みます（ウィンドウを開いた時に一度だけ探します）。";
#else
// Covers two ways to the values, the relay under wine and a local socket; the socket is named last
// here though it is asked first when present.
constexpr std::string_view kReach =
    "\"data get\" reads STR, INT, DEX, Anatomy, Tactics and Lumberjacking from UOAssist running "
    "under wine with the game: the calculator starts tessaloom_relay.exe, installed with it, in "
    "each wine session you are already running, whatever its prefix and with its own wine "
    "(WINEPREFIX's first), and the relay asks UOAssist there; the first session where it is found "
    "is used. Start the game and UOAssist first; no wine session is ever started, and one that "
    "has ended is said so. An assistant serving the private local "
    "socket, if there is one, is asked instead (found once, when the window opens).";
constexpr std::string_view kReachJa =
    "「data get」はゲームと一緒に wine で動いている UOAssist から STR・INT・DEX・Anatomy・"
    "Tactics・Lumberjacking を読み込みます。一緒にインストールされた tessaloom_relay.exe を、"
    "すでに動いている wine のセッションの中で（プレフィックスを問わず、それぞれのセッションの wine "
    "で、"
    "WINEPREFIX のものから順に）起動し、UOAssist が見つかった最初のセッションで問い合わせます。先に"
    "ゲームと UOAssist を起動してください（wine のセッションを新しく起動することはなく、終了した"
    "セッションはそう伝えます）。"
    "専用のローカルソケットで待つアシスタントがあれば、そちらに問い合わせます（ウィンドウを開いた"
    "時に一度だけ探します）。";
#endif

// The meanings line up by spaces, 17 columns after the indent: "STR, DEX, INT" takes 13 and gets 4
// spaces. A full-width character counts as two, so "DMG増加" takes 7 and gets 10.
constexpr std::string_view kCaptions =
    "Captions\n"
    "  STR, DEX, INT    strength, dexterity, intelligence\n"
    "  TAC, ANA, LBJ    Tactics, Anatomy, Lumberjacking skills\n"
    "  bonus boxes      right of the sliders: the damage bonus of each, in percent\n"
    "                   (Lumberjacking counts for axes only)\n"
    "  DMG増加          damage increase from items, in percent\n"
    "  ダメージ増加率   total damage increase, in percent\n"
    "  速度増加         swing speed increase, in percent\n"
    "  Req              strength the weapon requires\n"
    "  SPD              weapon speed after the increase / base speed\n"
    "  Spm1, Spm2       the weapon's special moves\n"
    "  Base DMG         the weapon's damage; below it, the damage after the increase\n"
    "\n"
    "The breakpoint table\n"
    "  The upper row is stamina, the lower row the swing time in seconds. From the stamina in a\n"
    "  column on, a swing takes the seconds below it, until the next column. A dash is a column\n"
    "  that is not needed.\n";

// Keeps the rows of kCaptions in the same order and the same 17 columns; its "・" is full width
// too, so "Spm1・Spm2" takes 10 and gets 7 spaces.
constexpr std::string_view kCaptionsJa =
    "表示の意味\n"
    "  STR・DEX・INT    筋力・器用さ・知力\n"
    "  TAC・ANA・LBJ    Tactics・Anatomy・Lumberjacking のスキル\n"
    "  スライダー右の枠 それぞれのダメージボーナス（％、Lumberjacking は斧のみ）\n"
    "  DMG増加          装備によるダメージ増加（％）\n"
    "  ダメージ増加率   ダメージ増加の合計（％）\n"
    "  速度増加         スイング速度増加（％）\n"
    "  Req              武器の必要筋力\n"
    "  SPD              増加後の武器速度 / 元の速度\n"
    "  Spm1・Spm2       武器のスペシャルムーブ\n"
    "  Base DMG         武器のダメージ、その下は増加後のダメージ\n"
    "\n"
    "スタミナ表\n"
    "  上の段がスタミナ、下の段がスイング時間（秒）です。その列のスタミナ以上で、次の列まで、\n"
    "  スイングは下の秒数かかります。「-」は使わない列です。\n";

}  // namespace

std::string_view help_caption() {
  return "Tessaloom help / ヘルプ";
}

// Makes a new string at each call. The caption blocks end in a newline and need one more for a
// blank line, while the reach texts end without one and need two.
std::string help_text() {
  std::string text;
  text.append("Tessaloom ").append(kVersion).append("\n\n");
  text.append(kCaptions).append("\n").append(kReach).append("\n\n");
  // The count of 52 weapons is plain text here and in the Japanese half, so it does not follow a
  // change of the weapon table.
  text.append(
      "Ctrl+C copies the results as text when no box has a selection; the right mouse "
      "button opens the menu (copy, compare weapons, keep on top, help).\n"
      "F2 (Compare weapons) opens a table of all 52 weapons for the values on screen: damage, "
      "speed, the swing time at a stamina of your choice and where the next faster swing "
      "starts, with a plot of swing time against stamina. Click a header to sort; Ctrl+C "
      "there copies the selected rows, or all, as tab-separated text.\n\n");
  text.append(kCaptionsJa).append("\n").append(kReachJa).append("\n\n");
  text.append(
      "Ctrl+C（枠で文字を選んでいない時）で結果を文字としてコピーします。右クリックで"
      "メニュー（コピー・武器の比較・常に手前に表示・ヘルプ）を開きます。\n"
      "F2（Compare weapons）で、画面の値での全 52 武器の表を開きます。ダメージ、速度、選んだ"
      "スタミナでのスイング時間と次に速くなるスタミナ、スタミナとスイング時間のグラフを表示"
      "します。見出しをクリックで並べ替え、そこでの Ctrl+C は選んだ行（なければ全部）を"
      "タブ区切りの文字としてコピーします。\n");
  return text;
}

// Needs its own platform test since it is a shorter text than kReach; the view is of a literal and
// stays valid for the whole run.
std::string_view data_get_hint() {
#ifdef _WIN32
  return "Read STR, INT, DEX, Anatomy, Tactics and Lumberjacking from UOAssist on this desktop";
#else
  return "Read STR, INT, DEX, Anatomy, Tactics and Lumberjacking from the assistant on the local "
         "socket, or from UOAssist under wine";
#endif
}

}  // namespace tessaloom::session

/*
 * Turns the record of a failed search for the assistant into sentences that say why and, where the
 * player can act, what to do. refusal_sentences speaks of the socket first, then of wine, and
 * hands over to session_sentences when sessions were tried. That function groups the sessions by
 * fault, so that several with the same trouble mostly share one sentence. Faults of a file or
 * directory go through place_sentence, which takes its wording from kFlawWords. The result can be
 * empty, and press_note then uses its general words.
 */
#include "ui/session/refusal_words.h"

#include <array>
#include <string_view>

#include "ui/session/press_words.h"

namespace tessaloom::session {

using assist::Flaw;
using assist::PlaceFault;
using assist::Refusal;
using assist::SessionFault;

namespace {

// What is wrong with a file or directory, after its path: "… は" + japanese,
// path + " " + english; and what the player can do about it.
struct FlawWords {
  Flaw flaw;
  // Follows the path directly, so the Japanese begins with its particle and the English with its
  // verb.
  PressWords is;
  // Both languages are empty when there is no advice to give; each is tested on its own, so fill
  // in both or neither.
  PressWords fix;
};

// The last row doubles as the fallback of words_of, so add new rows above it. Raise the count with
// them: a count larger than the rows would leave a blank entry at the end, and that would become
// the fallback.
constexpr std::array<FlawWords, 13> kFlawWords = {{
    {Flaw::kMissing, {"がありません", "is missing"}, {"", ""}},
    {Flaw::kNotAbsolute, {"は絶対パスではありません", "is not an absolute path"}, {"", ""}},
    {Flaw::kSymlink,
     {"はシンボリックリンクです", "is a symbolic link"},
     {"本物のファイルに置き換えてください", "put the real file in its place"}},
    {Flaw::kNotRegularFile,
     {"は通常のファイルではありません", "is not a regular file"},
     {"本物のファイルに置き換えてください", "put the real file in its place"}},
    {Flaw::kNotDirectory, {"はディレクトリではありません", "is not a directory"}, {"", ""}},
    {Flaw::kNotSocket,
     {"はソケットではありません", "is not a socket"},
     {"取り除いてください", "remove it"}},
    {Flaw::kOtherOwner,
     {"は他のユーザーのものです", "belongs to another user"},
     {"自分かrootのものにしてください", "make it yours or root's"}},
    {Flaw::kWritableByOthers,
     {"は他のユーザーも書き込めます", "is writable by other users"},
     {"書き込めるのを自分だけにしてください（chmod go-w）",
      "make it writable by you alone (chmod go-w)"}},
    {Flaw::kOpenToOthers,
     {"は他のユーザーにも開かれています", "is open to other users"},
     {"自分だけのものにしてください（chmod 700）", "make it yours alone (chmod 700)"}},
    {Flaw::kNotWineserver, {"はwineserverではありません", "is not a wineserver"}, {"", ""}},
    {Flaw::kNotServed,
     {"は接続を受け付けません", "does not accept connections"},
     {"そこのUOAを起動し直してください", "start the assistant there again"}},
    {Flaw::kServedByOther,
     {"は他のユーザーのプログラムが使っています", "is served by another user"},
     {"", ""}},
    {Flaw::kUnreadable, {"を読めません", "could not be read"}, {"", ""}},
}};

const FlawWords& words_of(Flaw flaw) {
  for (const FlawWords& words : kFlawWords) {
    if (words.flaw == flaw) return words;
  }
  // A flaw without a row reads as "could not be read", so the sentence still has a verb after the
  // path.
  return kFlawWords.back();
}

// Adds no full stop, with or without a fix, unlike the English one, which closes its sentence in
// both cases.
std::string with_fix_ja(std::string said, PressWords fix) {
  return fix.japanese.empty() ? said : said + "：" + std::string(fix.japanese);
}

std::string with_fix_en(std::string said, PressWords fix) {
  return said + (fix.english.empty() ? "." : "; " + std::string(fix.english) + ".");
}

// "<at> is writable by other users; make it writable by you alone." after a
// lead-in that says what was not used.
Sentence place_sentence(const PlaceFault& place, std::string_view lead_ja,
                        std::string_view lead_en) {
  // The two languages order their parts differently: Japanese puts the path and its flaw before
  // the lead-in, English after it. With the path /opt/r.exe, kSymlink and the lead-in
  // "tessaloom_relay.exe is not run", the English is "tessaloom_relay.exe is not run: /opt/r.exe
  // is a symbolic link; put the real file in its place."
  const FlawWords& words = words_of(place.flaw);
  return {with_fix_ja(place.at + " " + std::string(words.is.japanese) + "。" + std::string(lead_ja),
                      words.fix),
          with_fix_en(std::string(lead_en) + ": " + place.at + " " + std::string(words.is.english),
                      words.fix)};
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  // The separator goes in only once there is text before it: "a" and "b" with ", " give "a, b", a
  // single part stays as it is, and no parts give an empty string.
  for (const std::string& part : parts) text += (text.empty() ? "" : std::string(between)) + part;
  return text;
}

// The sessions of one fault, in the order tried.
std::vector<const assist::SessionTried*> with_fault(const Refusal& refusal, SessionFault fault) {
  // The pointers lead into refusal.sessions, so they hold only while that refusal lives and its
  // sessions are not changed.
  std::vector<const assist::SessionTried*> found;
  for (const assist::SessionTried& tried : refusal.sessions) {
    if (tried.fault == fault) found.push_back(&tried);
  }
  return found;
}

std::string prefixes_of(const std::vector<const assist::SessionTried*>& sessions) {
  std::vector<std::string> prefixes;
  for (const assist::SessionTried* tried : sessions) prefixes.push_back(tried->prefix);
  return joined(prefixes, ", ");
}

// Appends to out in a fixed order of faults, not in the order the sessions were tried; within one
// sentence the prefixes keep the order tried. Faults that name no place are told once for all
// their sessions.
void session_sentences(const Refusal& refusal, std::vector<Sentence>& out) {
  if (auto none = with_fault(refusal, SessionFault::kNoWindow); !none.empty()) {
    // Counts the sessions with this fault alone: of five tried, three without a window give "3",
    // and the other two are told by their own faults below.
    const std::string count = std::to_string(none.size());
    out.push_back(
        {"動いているwineのセッション" + count +
             "個にUOAのウィンドウがありません：UOAを起動してから、Tessaloomを開き直してください",
         "UOAssist's window is in none of the " + count +
             " wine sessions tried: start UOAssist, then open Tessaloom again."});
  }
  // A relay that could not start: what the player can change follows from
  // the kinds of program the relay is and the prefix runs.
  std::vector<const assist::SessionTried*> wider, narrow, other;
  for (const assist::SessionTried* tried : with_fault(refusal, SessionFault::kRelayNotStarted)) {
    // The order of the tests sorts each session into exactly one list. A 64-bit relay with a
    // 32-bit prefix goes to wider, a 32-bit relay to narrow whatever the prefix, and the rest,
    // such as 64 with 64, to other.
    if (tried->relay_bits == 64 && tried->prefix_bits == 32) {
      wider.push_back(tried);
    } else if (tried->relay_bits == 32) {
      narrow.push_back(tried);
    } else {
      other.push_back(tried);
    }
  }
  // Here the prefix itself rules the relay out, so the advice is to change one of the two, not to
  // repair wine.
  if (!wider.empty()) {
    const std::string where = prefixes_of(wider);
    out.push_back({"64ビットの中継プログラムは32ビットのプレフィックス " + where +
                       " では起動できません：中継プログラムが32ビットのTessaloomを使うか、64ビット"
                       "のプレフィックスでゲームを動かしてください",
                   "The relay could not start in " + where +
                       ": it is a 64-bit program and the prefix is 32-bit; use a Tessaloom whose "
                       "relay is 32-bit, or run the game in a 64-bit prefix."});
  }
  // The advice is about wine's 32-bit part, since the relay needs it even when the prefix is
  // 64-bit.
  if (!narrow.empty()) {
    const std::string where = prefixes_of(narrow);
    out.push_back({"32ビットの中継プログラムがwineのセッション " + where +
                       " で起動できませんでした：wineの32ビット部分を入れてください（Debian: "
                       "apt-get install wine32:i386）",
                   "The relay could not start in the wine session of " + where +
                       ": it is a 32-bit program; install wine's 32-bit part (on Debian: apt-get "
                       "install wine32:i386)."});
  }
  // The bits point to no cause here, so the sentence asks for a general check of wine in that
  // prefix.
  if (!other.empty()) {
    const std::string where = prefixes_of(other);
    out.push_back({"中継プログラムがwineのセッション " + where +
                       " で起動できませんでした：そのプレフィックスでwineがWindowsのプログラムを動"
                       "かせるか確かめてください",
                   "The relay could not start in the wine session of " + where +
                       ": check that wine runs Windows programs in that prefix."});
  }
  if (auto slow = with_fault(refusal, SessionFault::kRelayNoAnswer); !slow.empty()) {
    const std::string where = prefixes_of(slow);
    out.push_back({"中継プログラムがwineのセッション " + where +
                       " で時間内に応答しませんでした：wineが動いているか確かめて、Tessaloomを開き"
                       "直してください",
                   "The relay did not answer in time in the wine session of " + where +
                       ": check that its wine works, then open Tessaloom again."});
  }
  if (auto stopped = with_fault(refusal, SessionFault::kServerStopped); !stopped.empty()) {
    const std::string where = prefixes_of(stopped);
    out.push_back(
        {"wineのセッション " + where +
             " のwineserverが停止しています：再開させてから、Tessaloomを開き直してください",
         "The wineserver of " + where + " is stopped: let it go on, then open Tessaloom again."});
  }
  // Leaves the prefix out: the advice is the same whichever session ended, and one sentence serves
  // for several.
  if (auto ended = with_fault(refusal, SessionFault::kEnded); !ended.empty()) {
    out.push_back(
        {"調べている間にwineのセッションが終了しました：ゲームを起動し直してから、Tessaloomを開き直"
         "してください",
         "A wine session ended while it was tried: start the game again, then open "
         "Tessaloom again."});
  }
  if (auto no_wine = with_fault(refusal, SessionFault::kNoLoader); !no_wine.empty()) {
    out.push_back({"wineのセッションのwineが見つかりません：wineをPATHに置いてください",
                   "The wine program of a wine session was not found: put wine on PATH."});
  }
  // One sentence for each session, not one for the group, because each has its own path and flaw
  // and so its own fix.
  for (const assist::SessionTried* tried : with_fault(refusal, SessionFault::kLoaderUntrusted)) {
    // Without a recorded place there is no path or flaw to name, and the session adds nothing to
    // out.
    if (tried->place) {
      out.push_back(place_sentence(*tried->place, "wineを実行しません",
                                   "The wine of the session of " + tried->prefix + " is not run"));
    }
  }
  // Speaks of a lock holder and not of a session with a prefix, as the process was not accepted as
  // a wineserver of a session.
  for (const assist::SessionTried* tried : with_fault(refusal, SessionFault::kServerUntrusted)) {
    if (tried->place) {
      out.push_back(place_sentence(*tried->place, "wineのセッションとみなしません",
                                   "A lock holder is not taken for a wine session"));
    }
  }
  // There is no prefix to print, so the sentence stands once, without a name or a count.
  if (!with_fault(refusal, SessionFault::kPrefixUnknown).empty()) {
    out.push_back({"プレフィックスの分からないwineのセッションは使いません",
                   "A wine session whose prefix could not be told was passed over."});
  }
}
}  // namespace

std::vector<Sentence> refusal_sentences(const Refusal& refusal) {
  std::vector<Sentence> out;
  // Independent of the wine part below: a refused socket is told first, and the reasons from wine
  // can follow it.
  if (refusal.socket) {
    out.push_back(place_sentence(*refusal.socket, "UOAのソケットを使いません",
                                 "The assistant's socket is not used"));
  }
  switch (refusal.wine) {
    // Adds nothing, so with no socket refused either the list comes back empty.
    case Refusal::Wine::kNotTried:
      break;
    case Refusal::Wine::kRelayMissing:
      // Where it should be says nothing the player can act on: the fix is
      // the program's own files.
      out.push_back(
          {"tessaloom_relay."
           "exeがありません：Tessaloomを入れ直すか、中継プログラムをビルドしてください",
           "tessaloom_relay.exe is missing: install Tessaloom again, or build the relay "
           "(scripts/run.sh does)."});
      break;
    case Refusal::Wine::kRelayUntrusted:
      // The place is optional; without it this case adds no sentence, and the caller has to cope
      // with an empty list.
      if (refusal.relay) {
        out.push_back(place_sentence(*refusal.relay, "tessaloom_relay.exeを実行しません",
                                     "tessaloom_relay.exe is not run"));
      }
      break;
    case Refusal::Wine::kNoSession:
      out.push_back(
          {"wineのセッションが動いていません：wineでゲームとUOAを起動してから、Tessaloomを開き直し"
           "てください",
           "No wine session is running: start the game and UOAssist under wine, then "
           "open Tessaloom again."});
      break;
    case Refusal::Wine::kNotInSessions:
      session_sentences(refusal, out);
      break;
  }
  return out;
}
}  // namespace tessaloom::session

/*
 * Turns the result of a press into the note for the player, in Japanese and English. zeros_of
 * sorts the raw answers into one kind of zeros, which is what press_note takes as its second
 * argument. press_note then joins the outcome or the reasons behind it, a closed window or the
 * zeros, and the wine session used. Empty words stand for nothing to say, and add_sentence drops
 * them.
 */
#include "ui/session/press_words.h"

#include <algorithm>
#include <initializer_list>

namespace tessaloom::session {

PressWords press_words(assist::PressOutcome outcome) {
  using assist::PressOutcome;
  switch (outcome) {
    case PressOutcome::kDone:
      return {};
    case PressOutcome::kNotRunning:
      return {"UOAが起動していません", "UOAssist is not running."};
    case PressOutcome::kNoAnswer:
      return {"UOAが応答しません", "UOAssist did not answer in time."};
    case PressOutcome::kUndecodable:
      return {"UOAの値を読めません", "A reply from UOAssist could not be read."};
    case PressOutcome::kStoppedBySink:
      // The session stops a press only when a written value failed its handling.
      return {"UOAの値で計算できません", "A value from UOAssist stopped the calculation."};
    case PressOutcome::kEnded:
      return {"UOAのwineセッションが終了しました", "The wine session of the assistant has ended."};
    case PressOutcome::kNotStarted:
      return {
          "中継プログラムがwineのセッションで起動できませんでした：wineが動いているか確かめて、もう"
          "一度押してください",
          "The relay could not start in the wine session: check that its wine still runs, "
          "then press again."};
  }
  // A value without a case gets empty words, so the note says nothing of the outcome.
  return {};
}

PressWords window_gone_words() {
  return {"UOAが終了しています：0の欄はUOAの値ではありません",
          "UOAssist has closed: the boxes it filled with 0 are not its values."};
}

PressWords zeros_words(Zeros zeros) {
  switch (zeros) {
    case Zeros::kNone:
      return {};
    case Zeros::kAttributes:
      return {"UOAはSTR・INT・DEXにすべて0を返しました：キャラクターはログインしていますか？",
              "UOAssist answered 0 for strength, intelligence and dexterity: is a character "
              "logged in?"};
    case Zeros::kSkills:
      return {
          "UOAはANA・TAC・LBJにすべて0を返しました：スキルを返さないアシスタントもあります。"
          "確かめてください",
          "UOAssist answered 0 for Anatomy, Tactics and Lumberjacking: some assistants give "
          "no skills; check them."};
  }
  return {};
}

// With all six fields at 0 the attributes win and the skills go unmentioned. STR 0, INT 0, DEX 25
// and three skills at 0 give kSkills.
Zeros zeros_of(const std::vector<assist::Answer>& answers) {
  // A window gone answers 0 too, but that is said on its own.
  const auto all_zero = [&](std::initializer_list<Field> fields) {
    for (Field field : fields) {
      // A field with no answer at all does not count as zero, so an empty or partial list of
      // answers cannot raise a warning about its missing fields.
      const bool zero = std::any_of(answers.begin(), answers.end(), [&](const assist::Answer& a) {
        return a.field == field && a.reply == 0 && !a.window_gone;
      });
      if (!zero) return false;
    }
    return true;
  };
  if (all_zero({Field::txt_myStr, Field::txt_myInt, Field::txt_myDex})) return Zeros::kAttributes;
  if (all_zero({Field::txt_myANA, Field::txt_myTAC, Field::txt_myLBJ})) return Zeros::kSkills;
  return Zeros::kNone;
}

namespace {

void add_sentence(std::string& note, std::string_view japanese, std::string_view english) {
  // The Japanese text decides for both: without it the English is dropped too.
  if (japanese.empty()) return;
  if (!note.empty()) note += " ";
  note += std::string(japanese) + " — " + std::string(english);
}

}  // namespace

std::string press_note(const assist::PressResult& result, Zeros zeros) {
  std::string note;
  const std::vector<Sentence> why = refusal_sentences(result.reason);
  // Without reasons, a press that found nothing falls back to the plain words for kNotRunning, so
  // the note is not left blank.
  if (result.outcome == assist::PressOutcome::kNotRunning && !why.empty()) {
    // The message box says that it is not running; the note, why.
    for (const Sentence& sentence : why) add_sentence(note, sentence.japanese, sentence.english);
  } else {
    const PressWords words = press_words(result.outcome);
    add_sentence(note, words.japanese, words.english);
  }
  // The two exclude each other: once a window has gone, the zeros are explained by that, and
  // asking about a login would mislead.
  if (result.window_gone) {
    const PressWords gone = window_gone_words();
    add_sentence(note, gone.japanese, gone.english);
  } else {
    const PressWords zero = zeros_words(zeros);
    add_sentence(note, zero.japanese, zero.english);
  }
  if (!result.found_in.empty()) {
    // The joined strings are temporaries that last until the call returns, which is enough because
    // add_sentence copies them into the note.
    add_sentence(note, "wineのセッション " + result.found_in + " のUOAを使います",
                 "Using UOAssist in the wine session of " + result.found_in + ".");
  }
  return note;
}

}  // namespace tessaloom::session

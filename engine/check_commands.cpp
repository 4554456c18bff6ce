// The commands that answer a stop of the whole-text check (the spelling dialog's buttons),
// each with its guard: it records its undo step, acts on the dictionaries and, through the
// parser, on the text, and lets the word loop go on.
#include <algorithm>

#include "engine/custom_dictionary.h"
#include "engine/parsing_engine.h"
#include "engine/spell_base.h"

namespace lexium {
namespace {

// The unsigned cast matters: with a signed char, bytes from 128 up would compare as negative and
// accented letters at the line's end would go too. Spaces are dropped along with the controls.
AnsiString TrimTrailingControls(AnsiString line) {
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.pop_back();
  return line;
}

std::int32_t Length(const AnsiString& text) { return static_cast<std::int32_t>(text.size()); }

}  // namespace

void TLexiumSpellBase::CommandIgnore() {
  if (!CommandsAct()) return;
  // Recorded before the parser acts, because the record takes the cursor position and CheckedWord
  // as they are now.
  RecordUndo(saIgnore, AnsiString(), false, false);
  // The code tells the parser step which command acts: 10 here, 11 for ignore all, 12 for add.
  // Replacements pass 0 to 2, and undo passes 3 to 5.
  ParserIgnoreWord(10);
  CheckNextWords();
}

void TLexiumSpellBase::CommandIgnoreOnce() { TLexiumSpellBase::CommandIgnore(); }

// A dictionary entry a command adds: the undo record learns whether the entry is new, so
// that undo never takes out an entry that was there before.
TLexiumUndo* TLexiumSpellBase::RecordCommandUndo(TSpellAction action, const AnsiString& replacement) {
  // RecordUndo adds nothing without a parser or with FMaxUndo at 0. Comparing the newest record
  // before and after shows this, so an older command's record is never marked by mistake.
  TLexiumUndo* before = NewestUndo();
  RecordUndo(action, replacement, false, false);
  return NewestUndo() != before ? NewestUndo() : nullptr;
}

template <class Has, class Add>
void AddEntryFor(TLexiumUndo* record, Has has, Add add) {
  // Must be asked before add runs; afterwards the entry would be found in either case and
  // EntryAdded would stay false.
  const bool had = has();
  const bool added = add();
  if (record) record->EntryAdded = added && !had;
}

void TLexiumSpellBase::CommandIgnoreAll() {
  if (!CommandsAct() || RepeatPrompt) return;
  TLexiumUndo* record = RecordCommandUndo(saIgnoreAll, AnsiString());
  const AnsiString word = CheckedWord;
  AddEntryFor(
      record, [&] { return SessionWordList->HasIgnoreWord(word); },
      [&] { return SessionWordList->AddIgnore(word); });
  ParserIgnoreWord(11);
  CheckNextWords();
}

void TLexiumSpellBase::CommandChange(const AnsiString& Replacement) {
  if (!CommandsAct() || RepeatPrompt) return;
  // Both texts are copied first: the argument is a reference, and CheckedWord is needed again
  // after the replacement.
  const AnsiString replacement = Replacement;
  const AnsiString word = CheckedWord;
  RecordUndo(saChange, replacement, false, false);
  ParserReplaceWord(replacement, 0);
  // Steps back over the replacement so that the loop reads it as the next word. The parser is
  // tested again because it may be gone after the replacement.
  if (FRecheckReplacedWords && CurrentParser) StepCursor(*CurrentParser, -Length(replacement));
  LearnCorrection(word, replacement);
  CheckNextWords();
}

void TLexiumSpellBase::CommandChangeEdited(const AnsiString& EditedLine) {
  if (!CommandsAct() || RepeatPrompt) return;
  const AnsiString edited = EditedLine;
  AnsiString line;
  CurrentParser->CurrentLine(line);
  line = TrimTrailingControls(line);
  // Thrown before any undo record or text change. Only the parser's line was trimmed, so an added
  // trailing space counts as an edit.
  if (line == edited) throw EAssertionFailed();
  // The shared head, then the shared tail, which never overlaps the head.
  const std::size_t shorter = std::min(line.size(), edited.size());
  std::size_t head = 0;
  while (head < shorter && line[head] == edited[head]) ++head;
  std::size_t tail = 0;
  while (head + tail < shorter && line[line.size() - 1 - tail] == edited[edited.size() - 1 - tail])
    ++tail;
  const AnsiString old_part = line.substr(head, line.size() - head - tail);
  const AnsiString new_part = edited.substr(head, edited.size() - head - tail);
  std::int32_t x = 0, y = 0;
  CurrentParser->CursorPosition(x, y);
  // The window parser numbers line positions from 0, the string parser from 1.
  const std::int32_t first = dynamic_cast<TControlParser2*>(CurrentParser) ? 0 : 1;
  const std::int32_t n = Length(old_part);
  CurrentParser->PlaceCursor(static_cast<std::int32_t>(head) + n + first, y, kPlaceCursor);
  CurrentParser->SelectWord(n);
  // RecordUndo saves CheckedWord as the old text, so it must hold the replaced stretch and not the
  // word the check stopped at.
  CheckedWord = old_part;
  RecordUndo(saChange, new_part, false, true);
  ParserReplaceWord(new_part, 0);
  if (!CurrentParser) return;
  if (FRecheckReplacedWords) StepCursor(*CurrentParser, -Length(new_part));
  CurrentParser->CursorPosition(x, y);
  Tokenizer->SetParsePosition(CurrentParser, x, y);
  CheckNextWords();
}

void TLexiumSpellBase::CommandChangeAll(const AnsiString& Replacement) {
  if (!CommandsAct() || RepeatPrompt) return;
  const AnsiString replacement = Replacement;
  const AnsiString word = CheckedWord;
  TLexiumUndo* record = RecordCommandUndo(saChangeAll, replacement);
  AnsiString held;
  AddEntryFor(
      record, [&] { return SessionWordList->GetAutoCorrect(word, held); },
      [&] { return SessionWordList->AddAutoCorrect(word, replacement); });
  ParserReplaceWord(replacement, 1);
  LearnCorrection(word, replacement);
  CheckNextWords();
}

void TLexiumSpellBase::CommandAdd() {
  if (!CommandsAct() || RepeatPrompt) return;
  TLexiumUndo* record = RecordCommandUndo(saAdd, AnsiString());
  const AnsiString word = CheckedWord;
  // Without an active user dictionary nothing is stored, and the word is only passed over this
  // once.
  if (TCustomDictionary* dictionary = ActiveUserDictionary) {
    AddEntryFor(
        record, [&] { return dictionary->HasIgnoreWord(word); },
        [&] { return dictionary->AddIgnore(word); });
  }
  ParserIgnoreWord(12);
  CheckNextWords();
}

void TLexiumSpellBase::CommandAutoCorrect(const AnsiString& Replacement) {
  if (!CommandsAct() || RepeatPrompt) return;
  const AnsiString replacement = Replacement;
  const AnsiString word = CheckedWord;
  TLexiumUndo* record = RecordCommandUndo(saAutoCorrect, replacement);
  if (TCustomDictionary* dictionary = ActiveUserDictionary) {
    AnsiString held;
    AddEntryFor(
        record, [&] { return dictionary->GetAutoCorrect(word, held); },
        [&] { return dictionary->AddAutoCorrect(word, replacement); });
  }
  LearnCorrection(word, replacement);
  ParserReplaceWord(replacement, 2);
  CheckNextWords();
}

void TLexiumSpellBase::CommandUndo() {
  if (!CommandsAct() || !CanUndo()) return;
  // May take back several records: the loop's own corrections go together with the command before
  // them.
  UndoLast();
  CheckNextWords();
}

void TLexiumSpellBase::CommandDeleteRepeated() {
  if (!CommandsAct() || !RepeatPrompt) return;
  const AnsiString single = PreviousWord;
  RecordUndo(saChange, single, false, false);
  ParserReplaceWord(single, 0);
  CheckNextWords();
}

void TLexiumSpellBase::CommandResume() {
  if (!CommandsAct()) return;
  UndoRecords.Clear();
  std::int32_t px = 0, py = 0, cx = 0, cy = 0;
  CurrentParser->CursorPosition(px, py);
  // The cursor stands behind the checked word, so its length is taken off to reach the word's
  // start: 8 with "teh" gives 5.
  px = std::max<std::int32_t>(0, px - Length(CheckedWord));
  CurrentParser->CaretPosition(cx, cy);
  // A caret before the word wins even with FResumeFromLastPosition set, so text edited further up
  // is read again. On the same line, a caret at 2 and a word at 5 resume at 2; a caret at 9
  // resumes at 5.
  const bool caret_first = cy < py || (cy == py && cx < px);
  if (!FResumeFromLastPosition || caret_first) {
    px = cx;
    py = cy;
  }
  Tokenizer->SetParsePosition(CurrentParser, px, py);
  PreviousWord.clear();  // the loop reads again from elsewhere
  CheckNextWords();
}

void TLexiumSpellBase::CommandNoOp() {}

void TLexiumSpellBase::CommandCancel() {
  // CheckCompleting keeps a cancel that arrives during completion from starting it a second time.
  if (!CheckRunning || CheckCompleting) return;
  CheckCancelled = true;
  CompleteCheck();
}

}  // namespace lexium

// The undo records of the whole-text check: made before each change or skip, taken back
// newest first, the word loop's own corrections together with the command before them.
#include "engine/custom_dictionary.h"
#include "engine/parsing_engine.h"
#include "engine/spell_base.h"

namespace lexium {

void TLexiumSpellBase::RecordUndo(TSpellAction action, const AnsiString& replacement,
                                  bool madeByCheck, bool lineEdit) {
  if (!CurrentParser || FMaxUndo == 0) return;
  auto* record = new TLexiumUndo();
  CurrentParser->CursorPosition(record->WordX, record->WordY);
  record->OldText = CheckedWord;
  record->UndoAction = action;
  record->NewText = replacement;
  record->MadeByCheck = madeByCheck;
  record->LineEdit = lineEdit;
  UndoRecords.Add(record);
  // A handler may empty the list meanwhile: the parser's value goes to the record only
  // while the list still holds it.
  int data = 0;
  ParserUndoLast(0, action, data);
  if (UndoRecords.IndexOf(record) >= 0) record->UndoData = data;
  // Any limit below -1 keeps every record, as -1 does.
  const int limit = FMaxUndo < -1 ? -1 : FMaxUndo;
  while (limit != -1 && UndoRecords.Count() > limit) UndoRecords.Delete(0);
}

TLexiumUndo* TLexiumSpellBase::NewestUndo() const {
  return UndoRecords.Count() ? UndoRecords[UndoRecords.Count() - 1] : nullptr;
}

void TLexiumSpellBase::UndoLast() {
  // The loop's own corrections (MadeByCheck) are taken back with the record before them.
  bool undone = false;
  for (;;) {
    if (UndoRecords.Count() == 0 || !CurrentParser) break;
    // The record stays in the list until the text is restored, so that the handlers called
    // meanwhile see it; they may empty the list, so the undo works from its own copy.
    TLexiumUndo* newest = UndoRecords[UndoRecords.Count() - 1];
    const TLexiumUndo e = *newest;
    int data = e.UndoData;
    ParserUndoLast(1, e.UndoAction, data);
    const auto restore_text = [this, &e](int code) {
      if (!CurrentParser) return;
      CurrentParser->PlaceCursor(e.WordX + static_cast<std::int32_t>(e.NewText.size()), e.WordY,
                                 kPlaceCursor);
      CurrentParser->SelectWord(static_cast<std::int32_t>(e.NewText.size()));
      ParserReplaceWord(e.OldText, code);
    };
    const auto back_to_word = [this, &e] {
      if (CurrentParser) CurrentParser->PlaceCursor(e.WordX, e.WordY, kPlaceCursor);
    };
    switch (e.UndoAction) {
      case saIgnore:
        back_to_word();
        break;
      case saIgnoreAll:
        if (e.EntryAdded) SessionWordList->RemoveIgnore(e.OldText);
        back_to_word();
        break;
      case saChange:
        restore_text(3);
        if (e.LineEdit) {
          if (CurrentParser) Tokenizer->SetParsePosition(CurrentParser, e.WordX, e.WordY);
        } else {
          back_to_word();
        }
        break;
      case saChangeAll:
        if (e.EntryAdded) SessionWordList->RemoveAutoCorrect(e.OldText);
        restore_text(4);
        back_to_word();
        break;
      case saAdd:
        if (e.EntryAdded && ActiveUserDictionary) ActiveUserDictionary->RemoveIgnore(e.OldText);
        back_to_word();
        break;
      case saAutoCorrect:
        // Only the entry the command put into the user's dictionary is taken out.
        if (e.EntryAdded && ActiveUserDictionary) ActiveUserDictionary->RemoveAutoCorrect(e.OldText);
        restore_text(5);
        back_to_word();
        break;
    }
    if (const int at = UndoRecords.IndexOf(newest); at >= 0) UndoRecords.Delete(at);
    ParserUndoLast(2, e.UndoAction, data);
    undone = true;
    if (!e.MadeByCheck) break;
  }
  // The loop reads again from an earlier place: the word before it is not known.
  if (undone) PreviousWord.clear();
}

}  // namespace lexium

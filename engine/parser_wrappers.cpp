// The only ways the whole-text check changes, skips and undoes text: each goes through the
// check's parser with its events around it. Also the Sender of the check's events.
#include "engine/event_list.h"
#include "engine/spell_base.h"

namespace lexium {

void TLexiumSpellBase::ParserReplaceWord(const AnsiString& Replacement, int State) {
  const AnsiString replacement = Replacement;  // a handler may change what it refers to
  if (!ChangeAnnounced) {
    ChangeAnnounced = true;
    DoBeforeChange(CurrentControl());
  }
  if (OnParserReplaceWord) OnParserReplaceWord(this, true, replacement, State);
  if (CurrentParser) CurrentParser->ReplaceWord(replacement, State);
  if (OnParserReplaceWord) OnParserReplaceWord(this, false, replacement, State);
}

void TLexiumSpellBase::ParserIgnoreWord(int State) {
  if (OnParserIgnoreWord) OnParserIgnoreWord(this, true, State);
  ParserIgnoreWordListeners->State = State;
  ParserIgnoreWordListeners->Before = true;
  ParserIgnoreWordListeners->NotifyListeners(this);
  if (CurrentParser) CurrentParser->SkipWord(State);
  if (OnParserIgnoreWord) OnParserIgnoreWord(this, false, State);
  ParserIgnoreWordListeners->Before = false;
  ParserIgnoreWordListeners->NotifyListeners(this);
}

void TLexiumSpellBase::ParserUndoLast(int undoState, TSpellAction undoAction, int& undoData) {
  if (OnParserUndoLast) OnParserUndoLast(this, undoState, undoAction, undoData);
  if (CurrentParser) CurrentParser->UndoParser(undoState, undoAction, undoData);
}

TObject* TLexiumSpellBase::CurrentControl() {
  if (auto* window = dynamic_cast<TControlParser2*>(CurrentParser))
    if (platform::TComponent* control = window->ParserControl()) return control;
  return this;
}

}  // namespace lexium

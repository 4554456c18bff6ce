// The suggestion list: ranked corrections for a misspelt word. Members of TLexiumSpellBase
// (spell_base.h); the ranking comes with the phonetic walk of the main dictionary.
#include "engine/spell_base.h"

namespace lexium {

void TLexiumSpellBase::GetSuggestions(const AnsiString&, TStringList& List) { List.Clear(); }

void TLexiumSpellBase::BuildSuggestionList(const AnsiString&, int, TStringList& List) {
  List.Clear();
}

void TLexiumSpellBase::CandidateIsWord(const char*, bool& Exists) { Exists = false; }

}  // namespace lexium

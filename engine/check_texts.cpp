/*
 * Looks up a message by its identifier and falls back to built-in English wording for a few of
 * them.
 */
#include "engine/check_texts.h"

namespace lexium {

AnsiString CheckText(TLexiumSpellBase& spell, TSpellLanguageString id) {
  AnsiString text;
  spell.GetUIString(id, text);
  if (!text.empty()) return text;
  switch (id) {
    case lsSpelling: return "Spelling";
    case lsEndMessage: return "The spelling check is complete.";
    case lsWordsChecked: return "Words checked:";
    case lsEndSelectionMessage:
      return "The selection has been checked.  Would you like to check the remainder of the "
             "document?";
    // The text is empty here, so other identifiers give an empty string.
    default: return text;
  }
}

}  // namespace lexium

// The pack's user-interface texts that the whole-text check shows, by their identifiers,
// with the English text used when the language tables give none.
#pragma once

#include "engine/spell_base.h"
#include "engine/ui_strings.h"  // the identifiers

namespace lexium {

// GetUIString's text, or the English one when that is empty.
AnsiString CheckText(TLexiumSpellBase& spell, TSpellLanguageString id);

}  // namespace lexium

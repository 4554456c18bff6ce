// What the folder picker does with the folder the user chose: checks that it exists and
// is not searched already, then appends it to the configuration's added folders, which
// re-applies the configuration, so DictionarySearchFolders holds it at once.
#pragma once

#include "engine/spell_base.h"

namespace lexium {

// Empty when the folder was added; else the message for the user. The text may be in the
// operating system's form ("/home/me/dict") or the system's ("C:\dict").
AnsiString AddDictionaryFolder(TLexiumSpellBase& spell, const AnsiString& typed);

// "Dictionary folders: A; B", the folders searched now with their macros expanded.
AnsiString SearchFoldersText(TLexiumSpellBase& spell);

}  // namespace lexium

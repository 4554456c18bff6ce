// The two engines the options window holds, and the settings its form resource gives them.
#pragma once

#include "engine/spell.h"
#include "thesaurus/thesaurus_base.h"

namespace quorspell {

void ReadSpellResource(lexium::TLexiumSpell& spell);
void ReadThesaurusResource(lexium::TLexiumThesaurus& thesaurus);

// Where the plug-in's spelling engine finds its dictionaries and keeps its learning
// dictionary: the plug-in's dict folder (pluginDir ends with a backslash). The options
// window and qcheck both set the engine up so, to share the dictionaries.
void SetSpellEnginePaths(lexium::TLexiumSpell& spell, const platform::AnsiString& pluginDir);

}  // namespace quorspell

// The two engines the options window holds, and the settings its form resource gives them.
#pragma once

#include "engine/spell.h"
#include "thesaurus/thesaurus_base.h"

namespace quorspell {

void ReadSpellResource(lexium::TLexiumSpell& spell);
void ReadThesaurusResource(lexium::TLexiumThesaurus& thesaurus);

}  // namespace quorspell

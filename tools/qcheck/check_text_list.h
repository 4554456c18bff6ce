// qcheck --list: the whole-text check run without a dialog, each stop answered with Ignore,
// and the misspelt words printed one a line in text order, as `aspell list` and
// `hunspell -l` print them. check_text.h holds the file's codec; qcheck_main.cpp the rest.
#pragma once

#include <ostream>

#include "engine/spell_base.h"
#include "platform/forms.h"

namespace qcheck {

// Lists, in UTF-8, the words of the memo's text that the check stops at as misspelt and
// those it would correct on its own because no dictionary accepts them; repeated words are
// not listed. The component is left silent and the text may hold the check's own
// corrections. False when `out` failed (the check is then cancelled).
bool ListMisspeltWords(lexium::TLexiumSpellBase& spell, platform::TCustomEdit& memo,
                       std::ostream& out);

}  // namespace qcheck

// What happens when a result item is launched (mode 1: a "paste " launch may be taken over
// by the clipboard) or its context menu is built (mode 2: two look-up entries).
#pragma once

#include "platform/code_page.h"

namespace quorspell {

using platform::AnsiString;

int ProcessTrigger(const AnsiString& launch, int compare4, int compare5, int mode);
// The two context-menu lines for a word.
AnsiString ContextMenuText(const AnsiString& word);
// A word inside a menu line must not start a new field or line.
AnsiString MenuSafe(const AnsiString& text);

extern const char* const kWebSearchAddress;       // followed by "\"word\""
extern const char* const kOnlineDictionaryAddress;  // followed by the word

}  // namespace quorspell

// Small text routines of the plug-in: trimming, cutting a text at its first separator,
// replacing every occurrence of a text, and putting a text on the clipboard.
#pragma once

#include "platform/code_page.h"

namespace quorspell {

using platform::AnsiString;

// Removes characters with codes 0 to 32 from both ends.
AnsiString TrimControl(const AnsiString& text);
// Puts the text on the clipboard as plain 8-bit text; false when the clipboard refused.
bool CopyTextToClipboard(const AnsiString& text);
// Cuts text at the first separator: head gets what comes before, text what comes after.
bool SplitFirstToken(AnsiString& text, AnsiString& head, const AnsiString& separator, bool trim);
// Replaces every occurrence of find; inserted text is never searched again.
int ReplaceAllText(AnsiString& text, const AnsiString& find, const AnsiString& replacement);

}  // namespace quorspell

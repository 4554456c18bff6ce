/*
 * Trims, cuts and rewrites 8-bit text, with SplitFirstToken and ReplaceAllText changing the
 * caller's string in place, and puts text on the clipboard.
 */
#include "plugin/helper_funcs.h"

#include "platform/shell.h"

namespace quorspell {

AnsiString TrimControl(const AnsiString& text) { return AnsiString(platform::TrimControlChars(text)); }

bool CopyTextToClipboard(const AnsiString& text) {
  try {
    return platform::Clipboard().SetText(text);
  } catch (...) {
    return false;  // a clipboard held by another program is not the launcher's problem
  }
}

bool SplitFirstToken(AnsiString& text, AnsiString& head, const AnsiString& separator, bool trim) {
  if (text.empty()) {
    head.clear();
    return false;
  }
  // An empty separator counts as not found. Called repeatedly, "a,b" gives "a", then "b", then
  // false.
  const std::size_t pos = separator.empty() ? AnsiString::npos : text.find(separator);
  if (pos == AnsiString::npos) {
    head = trim ? TrimControl(text) : text;
    text.clear();
    return true;
  }
  head = text.substr(0, pos);
  text = text.substr(pos + separator.size());
  if (trim) {
    head = TrimControl(head);
    text = TrimControl(text);
  }
  return true;
}

int ReplaceAllText(AnsiString& text, const AnsiString& find, const AnsiString& replacement) {
  if (find.empty()) return 0;  // nothing to find: the text stays as it is
  int count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = text.find(find, start);
    if (pos == AnsiString::npos) return count;
    text.replace(pos, find.size(), replacement);
    // Skipping the inserted text ends the loop even if it contains find: "a" to "aa" turns "aba"
    // into "aabaa" and returns 2.
    start = pos + replacement.size();
    ++count;
  }
}

}  // namespace quorspell

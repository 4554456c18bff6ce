/*
 * Answers launcher events on a result item, either by copying its text to the clipboard or by
 * sending look-up menu entries for its word. The menu is plain text in which '|' parts the fields
 * and a line break parts the entries, so words go through MenuSafe before they are joined in.
 */
#include "plugin/triggers.h"

#include "plugin/adv_config_form.h"
#include "plugin/helper_funcs.h"
#include "plugin/plugin_state.h"

namespace quorspell {

const char* const kWebSearchAddress = "https://www.google.com/search?q=";
const char* const kOnlineDictionaryAddress =
    "https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va=";

namespace {
const AnsiString kPaste = "paste ";
}  // namespace

// Replaces one character by one space, so "a|b" becomes "a b" and the length stays the same.
AnsiString MenuSafe(const AnsiString& text) {
  AnsiString safe = text;
  for (char& c : safe)
    if (c == '|' || c == '\r' || c == '\n') c = ' ';
  return safe;
}

AnsiString ContextMenuText(const AnsiString& raw_word) {
  const AnsiString word = MenuSafe(raw_word);
  const AnsiString icon = IconDir + "Lookup.ico";
  AnsiString menu = "type=item|caption=Define " + word + " within QUOR|hint=lookup definition of " +
                    word + " within QUOR|launch=restartsearch define " + word + "|icon=" + icon;
  menu += "\n";
  menu += "type=item|caption=Web define for " + word + "|hint=lookup definition of " + word +
          " online|launch=" + kOnlineDictionaryAddress + word + " /STAYOPEN|icon=" + icon;
  return menu;
}

// Returns 1 only when the text went to the clipboard; a sent context menu still gives 0.
int ProcessTrigger(const AnsiString& launch, int compare4, int compare5, int mode) {
  if (compare4 != compare5) return 0;
  if (mode == 1) {
    if (AdvConfigForm && AdvConfigForm->CheckBoxTriggerPasteIntoActiveWindow->Checked &&
        launch.starts_with(kPaste)) {
      CopyTextToClipboard(launch.substr(kPaste.size()));
      return 1;
    }
    return 0;
  }
  if (mode == 2) {
    const AnsiString prefix = "restartsearch " + AnsiString(AliasBuffer) + " ";
    // The word is what follows "paste " or, with the alias "qspell", "restartsearch qspell "; any
    // other launch text is used whole. A bare "paste " leaves an empty word and sends no menu.
    AnsiString word = launch;
    if (launch.starts_with(kPaste)) word = launch.substr(kPaste.size());
    if (launch.size() > prefix.size() && launch.starts_with(prefix)) word = launch.substr(prefix.size());
    if (!word.empty()) SendCommand("addmenu.contextmenu", ContextMenuText(word));
  }
  return 0;
}

}  // namespace quorspell

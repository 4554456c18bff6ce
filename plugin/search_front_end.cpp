/*
 * Answers each search the launcher begins, either with a ready text or with a word check that
 * fills the options window's results. PluginSearchBegins refreshes AliasBuffer first, because the
 * menu and the backtick answer are both built from it, and HandleSpecialQuery may claim the text
 * before RunSearch gets it. A word search shows its progress in SearchState and ItemResultCount,
 * and NotifySearchState reports them when it ends.
 */
#include "plugin/search_front_end.h"

#include <cstring>

#include "plugin/adv_config_form.h"
#include "plugin/helper_funcs.h"
#include "plugin/plugin_state.h"
#include "plugin/triggers.h"

namespace quorspell {

void GetPluginAlias(const char* default_alias) {
  AskHost("plugin_alias", AliasBuffer);
  // AskHost zeroed the first byte, so a launcher that gives no alias leaves an empty string and
  // the default steps in.
  if (AliasBuffer[0] == 0) CopyBounded(AliasBuffer, default_alias, kPathBufferSize);
}

AnsiString StatusBarMenuText() {
  AnsiString menu;
  menu += "type=submenu|caption=QuorSpell|hint=QuorSpell Plugin|icon=" + IconFilename + "\n";
  menu += "type=item|caption=Configure QuorSpell|hint=Configure QuorSpell|launch=restartsearch ";
  menu += MenuSafe(AliasBuffer) + " `|icon=" + IconFilename + "\n";
  menu += "type=item|caption=View QuorSpell ReadMe|hint=View QuorSpell ReadMe|launch=";
  menu += AnsiString(PluginDir) + "README.TXT|icon=" + IconFilename + "\n";
  menu += "type=endmenu\n";
  return menu;
}

AnsiString AboutText() {
  AnsiString about = kDisplayName;
  about += " - ";
  about += kVersionString;
  about += " (";
  about += kReleaseDate;
  about += ") by ";
  about += kAuthor;
  about += "\r\n\r\n";
  about += kLongDescription;
  about += "\r\n\r\n";
  return about;
}

bool HandleSpecialQuery(const AnsiString& text) {
  if (text.empty()) {
    SendCommand("window.richeditmode", AboutText());
    return true;
  }
  if (text == "`") {
    if (AdvConfigForm) AdvConfigForm->Show();
    SendCommand("setsearch", AnsiString(AliasBuffer) + " ");
    return true;
  }
  return false;
}

void RunSearch(const AnsiString& text, const AnsiString& typed) {
  SearchState = 1;
  try {
    if (AdvConfigForm) AdvConfigForm->ClearResults();
    ItemResultCount = 0;
    if (AdvConfigForm && AdvConfigForm->CheckWord(text, typed)) {
      AdvConfigForm->LookupThesaurus(text);
      SendCommand("setshowallmode", "");
    }
    ItemResultCount = AdvConfigForm ? AdvConfigForm->GetResultCount() : 0;
  } catch (...) {
    // A search that failed is over as well: never left running, and no items to fetch.
    ItemResultCount = 0;
    // Cleared before the notice, which passes on the values as they stand.
    SearchState = 0;
    NotifySearchState();
    throw;
  }
  SearchState = 0;
  NotifySearchState();
}

void StartSearch(const AnsiString& text, const AnsiString& typed) { RunSearch(text, typed); }

int PluginSearchBegins(const char* search_text, int) {
  const AnsiString typed = TrimControl(search_text ? search_text : "");
  // Only this copy is lowered: "Teh" is looked up as "teh" while typed keeps "Teh".
  AnsiString text = typed;
  platform::CharLowerBuffA(text.data(), text.size());
  GetPluginAlias("qspell");
  SendCommand("addmenu.statusbar", StatusBarMenuText());
  // 1 means answered here, with no search notice; 0 means the search has already run to its end.
  if (HandleSpecialQuery(text)) return 1;
  StartSearch(text, typed);
  return 0;
}

}  // namespace quorspell

// The search front end: every search of the launcher comes through PluginSearchBegins,
// which normalises the text, refreshes the alias, sends the status-bar menu, answers the
// two special queries itself and runs the word search otherwise. The result lists it fills
// are the options window's (adv_config_form.h).
#pragma once

#include "platform/code_page.h"

namespace quorspell {

using platform::AnsiString;

int PluginSearchBegins(const char* search_text, int unused);
void GetPluginAlias(const char* default_alias);
bool HandleSpecialQuery(const AnsiString& text);
// `typed` is the text before lower-casing (see TAdvConfigForm::CheckWord).
void StartSearch(const AnsiString& text, const AnsiString& typed = {});
void RunSearch(const AnsiString& text, const AnsiString& typed = {});

// The status-bar menu text and the about text, as sent to the launcher.
AnsiString StatusBarMenuText();
AnsiString AboutText();

}  // namespace quorspell

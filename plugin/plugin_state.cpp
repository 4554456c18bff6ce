/*
 * Keeps the id and callbacks received from the launcher, some shared texts and the progress of the
 * current search, and wraps the callbacks so that callers need no null test. The wrappers pass
 * HostId as first argument, so id and callbacks have to be in place before they have an effect;
 * until then NotifySearchState and SendCommand do nothing and AskHost yields an empty text.
 */
#include "plugin/plugin_state.h"

#include <cstring>

namespace quorspell {

int HostId = 0;
THostGetStrValCallback HostGetStrValCallback = nullptr;
THostSetStrValCallback HostSetStrValCallback = nullptr;
TNotifySearchCallback NotifySearchCallback = nullptr;
char PluginDir[kPathBufferSize] = {};
char UserDataDir[kPathBufferSize] = {};
char AliasBuffer[kPathBufferSize] = {};
AnsiString IconFilename;
AnsiString IconDir;
int SearchState = 0;
int ItemResultCount = 0;

const char* const kDisplayName = "QuorSpell";
const char* const kVersionString = "1.04.01";
const char* const kReleaseDate = "February 14th, 2012";
const char* const kAuthor = "QuorSpell authors - quorspell@lexium-software.test";
const char* const kLongDescription =
    "This plugin spellchecks words and provides a thesaurus for looking up word synonyms.\n\n"
    " Powered by Lexium Spell and Kadom's Thesaurus.\n\n"
    " Type qspell `"
    " to open advanced configuration dialog.";

void NotifySearchState() {
  if (NotifySearchCallback) NotifySearchCallback(HostId, ItemResultCount, SearchState);
}

void SendCommand(const char* command, const AnsiString& value) {
  if (HostSetStrValCallback) HostSetStrValCallback(HostId, command, value.c_str());
}

void AskHost(const char* key, char* buffer) {
  // Emptied first, so that without a callback the result is "" and GetPluginAlias falls back to
  // its default.
  buffer[0] = 0;
  if (HostGetStrValCallback) HostGetStrValCallback(HostId, key, buffer, kPathBufferSize - 1);
  // The launcher is trusted to stop at 259 characters; never read past the buffer anyway.
  buffer[kPathBufferSize - 1] = 0;
}

void CopyBounded(char* destination, const AnsiString& text, int capacity) {
  if (!destination || capacity < 1) return;
  // With capacity 260 a text of 300 characters is cut to 259, which leaves the last place for the
  // zero.
  const std::size_t n = text.size() < static_cast<std::size_t>(capacity - 1)
                            ? text.size()
                            : static_cast<std::size_t>(capacity - 1);
  std::memcpy(destination, text.data(), n);
  destination[n] = 0;
}

void ResetModuleState() {
  HostId = 0;
  HostGetStrValCallback = nullptr;
  HostSetStrValCallback = nullptr;
  NotifySearchCallback = nullptr;
  // A zero in the first byte ends the text; the bytes behind it keep their old values.
  PluginDir[0] = UserDataDir[0] = AliasBuffer[0] = 0;
  IconFilename.clear();
  IconDir.clear();
  SearchState = 0;
  ItemResultCount = 0;
}

}  // namespace quorspell

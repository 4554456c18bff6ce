// Module-wide state of the plug-in, shared by the exports, the search front end, the
// result items and the triggers. It starts zeroed and lives until the library unloads.
// See plugin_exports.cpp for the exports that fill it.
#pragma once

#include "platform/code_page.h"
#include "plugin/plugin_api.h"

namespace quorspell {

using platform::AnsiString;

class TAdvConfigForm;

constexpr int kPathBufferSize = 260;  // a buffer holds at most 259 characters and a zero

extern int HostId;
extern THostGetStrValCallback HostGetStrValCallback;
extern THostSetStrValCallback HostSetStrValCallback;
extern TNotifySearchCallback NotifySearchCallback;
extern char PluginDir[kPathBufferSize];
extern char UserDataDir[kPathBufferSize];
extern char AliasBuffer[kPathBufferSize];
extern AnsiString IconFilename;
extern AnsiString IconDir;
extern int SearchState;
extern int ItemResultCount;
extern TAdvConfigForm*& AdvConfigForm;  // exported as data under "_AdvConfigForm"

// The fixed texts of the plug-in.
extern const char* const kDisplayName;       // "QuorSpell"
extern const char* const kVersionString;     // "1.04.01"
extern const char* const kReleaseDate;       // "February 14th, 2012"
extern const char* const kAuthor;
extern const char* const kLongDescription;   // 188 characters

// The search-state notice: (HostId, ItemResultCount, SearchState) when a callback is set.
void NotifySearchState();
// Sends a command to the launcher; nothing happens before DoInit handed over the sink.
void SendCommand(const char* command, const AnsiString& value);
// Asks the launcher for a key into a 260-byte buffer (first byte zeroed before).
void AskHost(const char* key, char* buffer);
// Copies at most capacity - 1 bytes and a zero; nothing with a capacity below 1 or no buffer.
void CopyBounded(char* destination, const AnsiString& text, int capacity);

// Resets everything to its zeroed start (tests that drive the exports in-process).
void ResetModuleState();

}  // namespace quorspell

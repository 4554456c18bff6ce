// The exports the Quor launcher looks up by name. Each one catches everything: no error
// may travel into the launcher, which gets the export's failure value instead.
#include <cstring>

#include "platform/paths.h"
#include "plugin/plugin_api.h"
#include "platform/shell.h"
#include "plugin/adv_config_form.h"
#include "plugin/library_main.h"
#include "plugin/plugin_state.h"
#include "plugin/search_front_end.h"
#include "plugin/triggers.h"

// Turns the launcher's plain C calls into work on one options window and on the plug-in's shared
// search state. DoInit comes first: it stores the launcher's callbacks and the folders that later
// calls build paths from, then starts the window. A search passes through PluginSearchBegins,
// after which the launcher reads the item count and fetches the items one by one from the window.
// A chosen item comes back as its launch text and goes to ProcessTrigger. Exports that do real
// work run inside Guard, while those with a fixed or trivial answer return it directly.
#define QS_EXPORT QS_PLUGIN_EXPORT

using namespace quorspell;

namespace {

// The body must return int on every path, so an export without a result of its own still ends its
// lambda with a return. The failure value is chosen by each export and may equal its success
// value.
template <class F>
int Guard(int failure, F&& body) {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

struct StrVal {
  const char* key;
  const char* value;
};

const StrVal kStrVals[] = {
    {"displayname", kDisplayName},
    {"versionstring", kVersionString},
    {"releasedatestring", kReleaseDate},
    {"author", kAuthor},
    {"updateurl", ""},
    {"homepageurl", "https://quorspell.lexium-software.test/"},
    {"shortdescription", "Quor Spell Checker/Thesaurus"},
    {"longdescription", kLongDescription},
    {"advconfigstring", "Advanced Options"},
    {"readmestring", "View Help File"},
    {"iconfilename", "QuorSpell.ico"},
    {"regexstr", ""},
    {"regexfilterstr", ""},
    {"keywordstr", ""},
    {"scorestr", "999"},
    {"aliasstr", "qspell"},
};

}  // namespace

// The options window, exported as data for the launcher.
QS_PLUGIN_EXPORT TAdvConfigForm* _AdvConfigForm;
// Set to null at compile time, before any start-up code runs, so no later initialisation can wipe
// out the window that the library's attach routine stores here.
TAdvConfigForm* _AdvConfigForm = nullptr;
namespace quorspell {
// A second name for the same pointer, not a copy: when ReleaseApplication sets it to null, the
// exported variable is null too.
TAdvConfigForm*& AdvConfigForm = _AdvConfigForm;
}

QS_EXPORT int _PluginFunc_DoInit(const char* path, int host_id, void*, void*,
                                 THostGetStrValCallback get, THostSetStrValCallback set) {
  return Guard(0, [&] {
    // The id and callbacks are stored before AskHost puts its question to the launcher.
    HostId = host_id;
    HostGetStrValCallback = get;
    HostSetStrValCallback = set;
    CopyBounded(PluginDir, path ? path : "", kPathBufferSize);
    // Keeps the folder with its backslash: "C:\Quor\spell.dll" becomes "C:\Quor\". File names are
    // appended directly, so that backslash must stay.
    if (char* slash = std::strrchr(PluginDir, '\\')) slash[1] = 0;
    AskHost("userdatadir", UserDataDir);
    IconFilename = AnsiString(PluginDir) + "QuorSpell.ico";
    IconDir = AnsiString(PluginDir) + "icons\\";
    // A start-up that fails leaves the window without results; the call still succeeds.
    try {
      // Runs after UserDataDir is filled, because the options file's name begins with it.
      if (AdvConfigForm) AdvConfigForm->StartUp();
    } catch (...) {
    }
    // Outside the inner try, so a failed start-up still gets its clean-up at exit.
    ReleaseApplicationAtExit();
    return 1;
  });
}

// Frees nothing: the window lives until the library is unloaded or the process exits.
QS_EXPORT int _PluginFunc_DoShutDown() { return 1; }

QS_EXPORT int _PluginFunc_GetStrVal(const char* key, char* destination, int capacity) {
  return Guard(0, [&] {
    if (!key) return 0;
    for (const StrVal& v : kStrVals) {
      if (std::strcmp(key, v.key) != 0) continue;
      // Without a destination the call only tells whether the key is known.
      if (!destination) return 1;
      if (capacity > 0) {
        CopyBounded(destination, v.value, capacity);
      } else {
        // With no positive capacity the value is copied whole with its closing zero, so "qspell"
        // needs 7 bytes at the destination.
        std::memcpy(destination, v.value, std::strlen(v.value) + 1);
      }
      return 1;
    }
    return 0;
  });
}

QS_EXPORT int _PluginFunc_SetStrVal(const char* key, void* value) {
  return Guard(0, [&] {
    if (!key || std::strcmp(key, "notifysearchcallback") != 0) return 0;
    // For this key the value is a function pointer, not text.
    NotifySearchCallback = reinterpret_cast<TNotifySearchCallback>(value);
    return 1;
  });
}

QS_EXPORT int _PluginFunc_SupportCheck(const char* name, int) {
  return name && std::strcmp(name, "quorapi") == 0 ? 1 : 0;
}

QS_EXPORT int _PluginFunc_DoAdvConfig() {
  return Guard(1, [] {
    if (AdvConfigForm) AdvConfigForm->Show();
    return 1;
  });
}

QS_EXPORT int _PluginFunc_DoShowReadMe() {
  return Guard(1, [] {
    platform::Shell().Open(AnsiString(PluginDir) + "README.txt");
    return 1;
  });
}

QS_EXPORT int _PluginFunc_SetState(int) { return 1; }

QS_EXPORT int _PluginFunc_Inform_SearchBeginsV2(const char*, const char* search_text, int unused,
                                                int, int) {
  return Guard(0, [&] { return PluginSearchBegins(search_text, unused); });
}

QS_EXPORT int _PluginFunc_Inform_RegexSearchMatchV2() { return 0; }

QS_EXPORT void _PluginFunc_Inform_SearchEnds() {
  Guard(0, [] {
    // Both are reset before the notification, so a launcher that asks for the count from inside it
    // already gets 0.
    SearchState = 0;
    ItemResultCount = 0;
    NotifySearchState();
    return 0;
  });
}

QS_EXPORT void _PluginFunc_Inform_WindowIsHiding() {}
QS_EXPORT void _PluginFunc_Inform_WindowIsUnHiding() {}

QS_EXPORT int _PluginFunc_Ask_WantFeature(int feature) {
  return feature == 0 || feature == 1 || feature == 3 ? 1 : 0;
}

QS_EXPORT int _PluginFunc_Ask_SearchState() { return SearchState; }
QS_EXPORT int _PluginFunc_Ask_IsAnyResultAvailable() { return 0; }
QS_EXPORT int _PluginFunc_Ask_HowManyItemResultsAreReady() { return ItemResultCount; }

QS_EXPORT int _PluginFunc_Request_LockResults(int lock) {
  return Guard(1, [&] {
    // Only the count is dropped here; the window keeps its word lists and SearchState stays as it
    // is.
    if (lock == 0) {
      ItemResultCount = 0;
      NotifySearchState();
    }
    return 1;
  });
}

QS_EXPORT int _PluginFunc_Request_ItemResultByIndex(int index, char* launch, char* caption,
                                                    char* group, char* icon_file, int* index_out,
                                                    int max_length, int* zero_out, int* score,
                                                    int* entry_type) {
  return Guard(1, [&] {
    // The entry type is set before the look-up, which overwrites it only for an item it
    // works out: a look-up that fails leaves 6.
    if (zero_out) *zero_out = 0;
    if (score) *score = 100;
    int unused_type = 6;
    // The look-up writes straight into the launcher's variable, or into a local one when none was
    // passed.
    int& type = entry_type ? *entry_type : unused_type;
    type = 6;
    // The launcher asks for every item of every search, one at a time, from its one thread:
    // the texts keep their room from item to item.
    static AnsiString l, c, g, icon;
    if (AdvConfigForm) {
      // Caption comes before launch here, the reverse of this export's own parameters.
      AdvConfigForm->GetResultItem(index, c, l, g, type);
    } else {
      // The texts are static, so without clearing they would still hold the previous item.
      l.clear();
      c.clear();
      g.clear();
    }
    if (max_length > 0) {
      CopyBounded(launch, l, max_length);
      CopyBounded(caption, c, max_length);
      CopyBounded(group, g, max_length);
      icon.clear();
      // The group names the icon: "Thesaurus" gives "Thesaurus.ico" in IconDir. An item without a
      // group gets an empty icon path.
      if (!g.empty()) icon.append(IconDir).append(g).append(".ico");
      CopyBounded(icon_file, icon, max_length);
    }
    if (index_out) *index_out = index;
    return 1;
  });
}

QS_EXPORT int _PluginFunc_Request_TextResultCharp(char** text) {
  // Results are handed over as items only, so the pointer is set to null rather than left unset.
  if (text) *text = nullptr;
  return 0;
}

QS_EXPORT int _PluginFunc_Allow_ProcessTriggerV2(const char* launch, void*, void*, int compare4,
                                                 int compare5, void*, void*, void*, void*,
                                                 int mode) {
  // A null launch text is passed on as an empty one.
  return Guard(0, [&] { return ProcessTrigger(launch ? launch : "", compare4, compare5, mode); });
}

QS_EXPORT int _PluginFunc_Do_AdjustResultScore() { return 0; }
QS_EXPORT int _PluginFunc_ReceiveKey() { return 0; }
QS_EXPORT int _PluginFunc_IdleTime() { return 0; }

// The plug-in's search over any search text, through its exports as the launcher calls
// them, on the dictionaries lexc made: no crash; every item the count announces can be
// fetched and fits the launcher's buffers; the commands sent hold no line or field a word
// could have added; launching an item is handled.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_dictionaries.h"
#include "platform/fake_file_services.h"
#include "platform/fake_system_services.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "plugin/adv_config_form.h"
#include "plugin/plugin_api.h"
#include "plugin/plugin_state.h"

extern "C" {
// The linker matches these by name alone, so the parameter lists must be kept in step with the
// plug-in's definitions by hand.
int _PluginFunc_DoInit(const char* path, int host_id, void*, void*, THostGetStrValCallback get,
                       THostSetStrValCallback set);
int _PluginFunc_Inform_SearchBeginsV2(const char*, const char* search_text, int, int, int);
void _PluginFunc_Inform_SearchEnds();
int _PluginFunc_Ask_HowManyItemResultsAreReady();
int _PluginFunc_Request_LockResults(int lock);
int _PluginFunc_Request_ItemResultByIndex(int index, char* launch, char* caption, char* group,
                                          char* icon_file, int* index_out, int max_length,
                                          int* zero_out, int* score, int* entry_type);
int _PluginFunc_Allow_ProcessTriggerV2(const char* launch, void*, void*, int compare4,
                                       int compare5, void*, void*, void*, void*, int mode);
}

namespace {

using platform::AnsiString;

const char kPluginDir[] = "C:\\Quor\\Plugins\\QuorSpell\\";
// What the plug-in sent through SetStrVal, in order; emptied before each search, so the menus
// checked belong to the current input.
std::vector<std::pair<std::string, std::string>> g_commands;

// Answers the user data folder and an empty text for other keys. snprintf cuts the value to
// max_length and ends it with a zero; a length of 0 or less writes nothing.
int GetStrVal(int, const char* key, char* buffer, int max_length) {
  const char* value = std::strcmp(key, "userdatadir") == 0 ? "C:\\Quor\\UserData\\" : "";
  if (max_length > 0) std::snprintf(buffer, static_cast<std::size_t>(max_length), "%s", value);
  return 1;
}

// A std::string cannot be built from a null pointer, so null is recorded as an empty text.
int SetStrVal(int, const char* command, const char* value) {
  g_commands.emplace_back(command ? command : "", value ? value : "");
  return 1;
}

// A menu is lines of "type=..." fields, each field once.
void CheckMenu(const std::string& menu) {
  std::size_t pos = 0;
  while (pos < menu.size()) {
    // On a last line without a newline, end is npos and the huge length is cut by substr to what
    // is left. A newline at the very end adds no empty line, but an empty line in the middle fails
    // the "type=" check.
    const std::size_t end = menu.find('\n', pos);
    const std::string line = menu.substr(pos, end - pos);
    fuzzing::Check(line.compare(0, 5, "type=") == 0, "each menu line is one entry", menu);
    fuzzing::Check(line.find('\r') == std::string::npos, "no CR in a menu", menu);
    for (const char* field : {"|caption=", "|launch=", "|hint=", "|icon="}) {
      // In "type=x|caption=a|caption=b" the first match is at 6 and the search from 7 finds
      // another at 16, so the entry fails: text from a word has become a field.
      const std::size_t first = line.find(field);
      fuzzing::Check(first == std::string::npos || line.find(field, first + 1) == std::string::npos,
                     "no field twice in a menu entry", line);
    }
    if (end == std::string::npos) break;
    pos = end + 1;
  }
}

// A running plug-in with fakes around it. The fakes, folders and dictionaries are in place before
// DoInit, so that start-up meets them; the members are built before the constructor's body runs,
// although they are declared below it.
struct Plugin {
  Plugin() {
    platform::SetFileServices(&files);
    platform::SetSystemServices(&system);
    platform::SetMessageBoxes(&messages);
    platform::SetClipboard(&clipboard);
    platform::SetShell(&shell);
    platform::SetFormBackend(&windows);
    files.folders.insert("C:\\Quor\\UserData");
    files.folders.insert("C:\\Quor\\Plugins\\QuorSpell\\dict");
    files.folders.insert("C:\\registry");
    platform::SetRegistryDir("C:\\registry");
    files.files[std::string(kPluginDir) + "dict\\American.adm"] = fuzzing::ReadBuildFile("American.adm");
    files.files[std::string(kPluginDir) + "dict\\Kadom.adt"] = fuzzing::ReadBuildFile("Kadom.adt");
    quorspell::ResetModuleState();
    // This object owns the form: it is made after the reset and before DoInit, and freed in the
    // destructor.
    quorspell::AdvConfigForm = new quorspell::TAdvConfigForm(nullptr);
    fuzzing::Check(_PluginFunc_DoInit("C:\\Quor\\Plugins\\QuorSpell\\QuorSpell.dll", 7, nullptr, nullptr,
                                      GetStrVal, SetStrVal) == 1,
                   "the plug-in starts");
  }
  // The body runs while the members still exist, so the form is freed with the fakes still
  // installed.
  ~Plugin() {
    platform::FreeComponent(quorspell::AdvConfigForm);
    quorspell::AdvConfigForm = nullptr;
    platform::SetFileServices(nullptr);
    platform::SetSystemServices(nullptr);
  }
  platform::FakeFileServices files;
  platform::FakeSystemServices system;
  platform::RecordingMessageBoxes messages;
  platform::FakeClipboard clipboard;
  platform::FakeShell shell;
  platform::RecordingFormBackend windows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // Started once, on the first input, and kept for the later ones, so plug-in state can carry over
  // from one input to the next.
  static Plugin plugin;
  fuzzing::FuzzInput in(bytes, size);
  const std::uint8_t flags = in.Byte();
  const std::string text = in.Piece('\0');
  // Returns before the search begins, so no search is left without its end.
  if (text.size() > 256) return 0;
  g_commands.clear();
  plugin.shell.opened.clear();
  _PluginFunc_Inform_SearchBeginsV2("", text.c_str(), 0, 0, 0);
  const int count = _PluginFunc_Ask_HowManyItemResultsAreReady();
  // The upper bound also keeps the fetch loop below short when the count is wrong.
  fuzzing::Check(count >= 0 && count < 10000, "a sane item count", text);
  _PluginFunc_Request_LockResults(1);
  constexpr int kLength = 64;  // shorter than many captions: every copy must stop in time
  std::vector<std::string> launches;
  for (int i = 0; i < count; ++i) {
    char launch[kLength + 8], caption[kLength + 8], group[kLength + 8], icon[kLength + 8];
    // All four buffers have the same size, so sizeof launch fits each. With 'Z' everywhere, a zero
    // found in the first 64 bytes must have been written by the plug-in, and byte 64 shows an
    // overrun: a caption of 100 characters has to be cut to 63 and its zero.
    for (char* b : {launch, caption, group, icon}) std::memset(b, 'Z', sizeof launch);
    // Starting at -1 makes an output the plug-in never sets fail the check on index and zero;
    // score and type are taken but not checked.
    int index = -1, zero = -1, score = -1, type = -1;
    _PluginFunc_Request_ItemResultByIndex(i, launch, caption, group, icon, &index, kLength, &zero, &score, &type);
    for (const char* b : {launch, caption, group, icon}) {
      fuzzing::Check(std::memchr(b, 0, kLength) != nullptr, "an item text ends inside its buffer", text);
      fuzzing::Check(b[kLength] == 'Z', "nothing is written past the buffer", text);
    }
    fuzzing::Check(index == i && zero == 0, "the item answers its index", text);
    launches.emplace_back(launch);
  }
  _PluginFunc_Request_LockResults(0);
  for (const auto& [command, value] : g_commands)
    if (command.compare(0, 8, "addmenu.") == 0) CheckMenu(value);
  if ((flags & 1) && !launches.empty()) {
    // Launches are the texts as cut to the 64-byte buffer. Below reads one byte, so with 3 items a
    // byte of 7 picks item 1, and items past the first 256 are never picked.
    const std::string& launch = launches[in.Below(launches.size())];
    _PluginFunc_Allow_ProcessTriggerV2(launch.c_str(), nullptr, nullptr, in.Byte(), in.Byte(), nullptr,
                                       nullptr, nullptr, nullptr, in.Byte() % 4);
    // The list was not emptied after the search, so this goes over the search's menus again
    // together with those the launch added.
    for (const auto& [command, value] : g_commands)
      if (command.compare(0, 8, "addmenu.") == 0) CheckMenu(value);
  }
  _PluginFunc_Inform_SearchEnds();
  return 0;
}

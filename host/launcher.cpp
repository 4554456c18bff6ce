/*
 * Drives one loaded plug-in through its exported functions and keeps what comes back. The
 * plug-in's callbacks carry only an id, so a shared map from id to Launcher leads each call to the
 * right object. Start must succeed before Search, Launch, ContextMenu or GetStrVal, since these
 * call straight through the export table. Commands the plug-in sends during such a call land in
 * the commands record, from which ContextMenu takes its menu text.
 */
#include "host/launcher.h"

#include "host/host_os.h"
#include "platform/paths.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace quor {
namespace {

// The callbacks carry only the launcher id; find the launcher by it.
std::map<int, Launcher*>& Launchers() {
  static std::map<int, Launcher*> launchers;
  return launchers;
}

Launcher* Find(int id) {
  const auto it = Launchers().find(id);
  return it == Launchers().end() ? nullptr : it->second;
}

extern "C" int HostGetStrVal(int id, const char* key, char* buffer, int max_length) {
  Launcher* l = Find(id);
  return l ? l->OnGetStrVal(key, buffer, max_length) : 0;
}

extern "C" int HostSetStrVal(int id, const char* command, const char* value) {
  Launcher* l = Find(id);
  return l ? l->OnSetStrVal(command, value) : 0;
}

extern "C" int HostNotify(int id, int count, int state) {
  Launcher* l = Find(id);
  return l ? l->OnNotify(count, state) : 0;
}

}  // namespace

std::string DefaultUserDataDir() {
  return UserDataBase() + kNativeSeparator + "quor" + kNativeSeparator;
}

std::string ToPluginPath(const std::string& native) { return platform::FromNativePath(native); }

// host_id moves up to the first free number: with 7 taken by another launcher, this one becomes 8.
Launcher::Launcher() {
  while (Find(host_id)) ++host_id;
  Launchers()[host_id] = this;
}

// Stop comes before the erase so that callbacks made during DoShutDown still find this launcher.
Launcher::~Launcher() {
  Stop();
  Launchers().erase(host_id);
}

bool Launcher::Start(const std::string& library_path) {
  Launchers().erase(host_id);
  while (Find(host_id)) ++host_id;
  Launchers()[host_id] = this;
  error_.clear();
  if (!library_.Load(library_path)) {
    error_ = library_.error();
    return false;
  }
  const PluginExports& e = library_.exports();
  if (e.SupportCheck("quorapi", 0) != 1) {
    error_ = "plug-in " + library_path + " does not speak quorapi";
    // Unloading before DoInit has run means that a later Stop returns early and does not shut down
    // a plug-in that was never initialised.
    library_.Unload();
    return false;
  }
  if (user_data_dir.empty()) user_data_dir = DefaultUserDataDir();
  // back() needs a non-empty string, which the default above provides.
  if (user_data_dir.back() != '/' && user_data_dir.back() != kNativeSeparator)
    user_data_dir += kNativeSeparator;
  // The plug-in's texts are Windows-1252: a folder it cannot name would be one of '?'s (the
  // launcher's own folder too: the user's dictionaries are made there).
  for (const std::string& path : {AbsolutePath(library_path), user_data_dir, ProgramPath()}) {
    if (platform::NativePathFits(path)) continue;
    error_ = path + " holds characters outside Windows-1252, which the plug-in cannot use in a "
             "path; install it or point quor at a folder without them";
    library_.Unload();
    return false;
  }
  MakeFolders(user_data_dir);
  // The notice callback goes in before DoInit, as an untyped pointer through the general value
  // setter; the other two are arguments of DoInit itself.
  e.SetStrVal("notifysearchcallback", reinterpret_cast<void*>(&HostNotify));
  e.DoInit(ToPluginPath(AbsolutePath(library_path)).c_str(), host_id, nullptr, nullptr, &HostGetStrVal, &HostSetStrVal);
  return true;
}

void Launcher::Stop() {
  if (!library_.loaded()) return;
  library_.exports().DoShutDown();
  library_.Unload();
}

std::string Launcher::GetStrVal(const std::string& key, bool* found) {
  // Large enough for every answer; the capacity is handed over too.
  char buffer[1024] = {};
  const int answer = exports().GetStrVal(key.c_str(), buffer, sizeof buffer);
  if (found) *found = answer == 1;
  return buffer;
}

// The key is recorded even when the call then answers 0. An unknown key is answered 1 with an
// empty text, and a value longer than max_length is cut to it.
int Launcher::OnGetStrVal(const char* key, char* buffer, int max_length) {
  const std::string k = key ? key : "";
  asked.push_back(k);
  std::string value;
  if (k == "userdatadir") value = ToPluginPath(user_data_dir);
  if (k == "plugin_alias") value = alias;
  if (!buffer || max_length < 0) return 0;
  const std::size_t n = value.size() < static_cast<std::size_t>(max_length) ? value.size()
                                                                            : static_cast<std::size_t>(max_length);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = 0;
  return 1;
}

int Launcher::OnSetStrVal(const char* command, const char* value) {
  commands.push_back({command ? command : "", value ? value : ""});
  if (on_command) on_command(commands.back());
  return 1;
}

int Launcher::OnNotify(int count, int state) {
  notices.push_back({host_id, count, state});
  return 1;
}

int Launcher::Search(const std::string& text) {
  const PluginExports& e = exports();
  // The last search's items lend their texts' room to this one's.
  std::swap(items_, spare_items_);
  // After the swap items_ holds the items from two searches ago, which go now; spare_items_ holds
  // the previous ones, whose strings are reused below.
  items_.clear();
  if (!keep_records) {
    commands.clear();
    notices.clear();
    asked.clear();
  }
  const std::string query = alias + " " + text;
  last_answer_ = e.Inform_SearchBeginsV2(query.c_str(), text.c_str(), 0, 0, 0);
  const int count = e.Ask_HowManyItemResultsAreReady();
  // The results stay locked while they are fetched by index; a return added before the unlocking
  // call after the loop would leave them locked.
  e.Request_LockResults(1);
  // At least one byte, so that front() and back() on the buffers are valid even when
  // item_text_length is 0 or negative.
  const std::size_t size = static_cast<std::size_t>(item_text_length > 0 ? item_text_length : 1);
  // One set of buffers for all the items: each is emptied before the request and ends within
  // its room after it, whatever the plug-in wrote.
  std::vector<char> launch(size), caption(size), group(size), icon(size);
  items_.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    for (auto* buffer : {&launch, &caption, &group, &icon}) buffer->front() = '\0';
    ResultItem item;
    if (static_cast<std::size_t>(i) < spare_items_.size()) {
      item = std::move(spare_items_[static_cast<std::size_t>(i)]);
      // The numbers still belong to an old item, so they go back to -1 in case the plug-in leaves
      // one unset; the four texts are all assigned below.
      item.index = item.zero = item.score = item.entry_type = -1;
    }
    e.Request_ItemResultByIndex(i, launch.data(), caption.data(), group.data(), icon.data(),
                                &item.index, item_text_length, &item.zero, &item.score,
                                &item.entry_type);
    for (auto* buffer : {&launch, &caption, &group, &icon}) buffer->back() = '\0';
    item.launch = launch.data();
    item.caption = caption.data();
    item.group = group.data();
    item.icon = icon.data();
    items_.push_back(std::move(item));
  }
  e.Request_LockResults(0);
  return count;
}

LaunchOutcome Launcher::Launch(const ResultItem& item) {
  // The plug-in has the first say: an answer of 1 settles the outcome, whatever the launch text
  // begins with.
  if (exports().Allow_ProcessTriggerV2(item.launch.c_str(), nullptr, nullptr, 0, 0, nullptr,
                                       nullptr, nullptr, nullptr, 1) == 1)
    return {LaunchOutcome::kHandledByPlugin, item.launch};
  // 6 is the length of the prefix with its space, so "paste word" gives "word"; 14 does the same
  // for the next prefix.
  if (item.launch.starts_with("paste ")) return {LaunchOutcome::kPaste, item.launch.substr(6)};
  if (item.launch.starts_with("restartsearch "))
    return {LaunchOutcome::kRestartSearch, item.launch.substr(14)};
  // " /STAYOPEN" asks the launcher to stay open; it is not part of the address.
  const std::string stay_open = " /STAYOPEN";
  std::string target = item.launch;
  // The size test keeps the subtraction from wrapping round. "a.htm /STAYOPEN" has 15 characters
  // and the suffix 10, so the first 5 remain.
  if (target.size() >= stay_open.size() &&
      target.compare(target.size() - stay_open.size(), stay_open.size(), stay_open) == 0)
    target.erase(target.size() - stay_open.size());
  return {LaunchOutcome::kOpen, target};
}

std::vector<MenuEntry> Launcher::ContextMenu(const ResultItem& item) {
  // Marks where the record ends now, so that only commands sent during this call are read, not
  // those of an earlier menu.
  const std::size_t before = commands.size();
  exports().Allow_ProcessTriggerV2(item.launch.c_str(), nullptr, nullptr, 0, 0, nullptr, nullptr,
                                   nullptr, nullptr, 2);
  std::vector<MenuEntry> entries;
  for (std::size_t i = before; i < commands.size(); ++i)
    if (commands[i].command == "addmenu.contextmenu") {
      const auto more = ParseMenu(commands[i].value);
      entries.insert(entries.end(), more.begin(), more.end());
    }
  return entries;
}

// Makes one entry of each non-empty line, whose fields are split at '|'. Unknown keys are ignored,
// and of a repeated key the last value stands.
std::vector<MenuEntry> Launcher::ParseMenu(const std::string& text) {
  std::vector<MenuEntry> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    MenuEntry entry;
    std::size_t f = 0;
    while (f <= line.size()) {
      std::size_t bar = line.find('|', f);
      if (bar == std::string::npos) bar = line.size();
      const std::string field = line.substr(f, bar - f);
      const std::size_t eq = field.find('=');
      // Only the first '=' splits: "launch=a=b" gives the key "launch" and the value "a=b".
      // Without '=' the whole field is the key and the value is empty.
      const std::string key = field.substr(0, eq), value = eq == std::string::npos ? "" : field.substr(eq + 1);
      if (key == "type") entry.type = value;
      if (key == "caption") entry.caption = value;
      if (key == "hint") entry.hint = value;
      if (key == "launch") entry.launch = value;
      if (key == "icon") entry.icon = value;
      f = bar + 1;
    }
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace quor

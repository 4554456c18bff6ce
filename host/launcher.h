// The launcher stand-in: the Quor launcher's side of the conversation with a plug-in. It
// hands the plug-in its callbacks, runs searches, fetches the result items, acts on a
// launch and builds context menus. quor_main.cpp puts a command line around it; the tests
// drive the real shared library through it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/loader.h"

namespace quor {

struct Command {
  std::string command;
  std::string value;
};

struct ResultItem {
  std::string caption, launch, group, icon;
  int index = -1, zero = -1, score = -1, entry_type = -1;
};

struct Notice {
  int host_id, count, state;
};

struct MenuEntry {
  std::string type, caption, hint, launch, icon;
};

// What launching an item made the launcher do.
struct LaunchOutcome {
  enum Kind {
    kHandledByPlugin,  // the trigger call answered 1
    kPaste,            // text pasted into the window that was active before
    kRestartSearch,    // text put into the search box and searched again
    kOpen,             // file or web address opened
  } kind;
  std::string text;
};

class Launcher {
 public:
  Launcher();
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // Settings before Start.
  std::string user_data_dir;  // native form; handed over in the backslash form with "\"
  std::string alias = "qspell";
  int host_id = 7;
  int item_text_length = 1024;  // the maximum length handed to the item request
  bool verbose = false;
  std::function<void(const Command&)> on_command;  // sees every command as it comes

  // Loads the plug-in, checks "quorapi", hands over the notice callback and calls DoInit
  // with the library's path in the backslash form. False with error() otherwise.
  bool Start(const std::string& library_path);
  void Stop();
  const std::string& error() const { return error_; }
  PluginLibrary& library() { return library_; }
  const PluginExports& exports() const { return library_.exports(); }

  // A descriptive value, or nullopt-like empty with found false.
  std::string GetStrVal(const std::string& key, bool* found = nullptr);

  // Hands the text after the alias to the plug-in and fetches the items as the launcher
  // does: count, lock, items 0 to count - 1, unlock. Texts are of the plug-in's code page.
  int Search(const std::string& text);
  const std::vector<ResultItem>& items() const { return items_; }
  int last_answer() const { return last_answer_; }

  LaunchOutcome Launch(const ResultItem& item);
  std::vector<MenuEntry> ContextMenu(const ResultItem& item);
  static std::vector<MenuEntry> ParseMenu(const std::string& text);

  std::vector<Command> commands;  // every command the plug-in sent
  std::vector<Notice> notices;    // every search-state notice
  std::vector<std::string> asked;  // every key the plug-in asked for
  // False: each Search begins the three records anew, so a long session stays flat.
  bool keep_records = true;

  // The callbacks, for the library.
  int OnGetStrVal(const char* key, char* buffer, int max_length);
  int OnSetStrVal(const char* command, const char* value);
  int OnNotify(int count, int state);

 private:
  PluginLibrary library_;
  std::vector<ResultItem> items_;
  std::vector<ResultItem> spare_items_;  // the items before the last search, their room kept
  std::string error_;
  int last_answer_ = 0;
};

// The user data folder quor uses: $XDG_DATA_HOME/quor/ (or ~/.local/share/quor/), on
// Windows %APPDATA%\quor\.
std::string DefaultUserDataDir();
// The backslash form the plug-in expects.
std::string ToPluginPath(const std::string& native);

}  // namespace quor

// quor: a stand-in for the Quor launcher. It loads the QuorSpell library as the launcher
// does and answers one query (quor qspell WORD), prints the descriptive values (--info),
// or runs an interactive session (quor alone).

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_os.h"
#include "host/launcher.h"
#include "host/launcher_display.h"
#include "host/prompt.h"
#include "platform/code_page.h"
#include "platform/command_line.h"
#include "platform/shell.h"

namespace {

using quor::Launcher;
using quor::ResultItem;

// What the command line asked for, filled by main before the launcher exists. An empty library
// sends main to DefaultLibrary; an empty user_data leaves the folder the Launcher already has.
// query is a flag of its own because text may be empty: quor qspell, with no word, is still a
// query and not a session.
struct Options {
  std::string library;
  std::string alias = "qspell";
  std::string user_data;
  bool json = false;
  bool verbose = false;
  bool info = false;
  bool query = false;
  std::string text;
};

// Hands code back so that main can write return Usage(...): --help prints to standard output with
// 0, a bad command line to standard error with 2.
int Usage(std::ostream& out, int code) {
  out << "usage: quor [options] [ALIAS WORD...]\n"
         "  quor qspell WORD     answer one query and print its result items\n"
         "  quor                 interactive: type queries, launch items, open menus\n"
         "options:\n"
         "  --info               print the plug-in's descriptive values\n"
         "  --json               print the answer of a query as JSON\n"
         "  --verbose            print every command the plug-in sends\n"
         "  --alias NAME         the plug-in's alias (default qspell)\n"
         "  --lib PATH           the plug-in library (default: libQuorSpell.so beside quor, or in\n"
         "                       plugins/QuorSpell/ beside it)\n"
         "  --user-data DIR      the launcher's user data folder (default $XDG_DATA_HOME/quor)\n"
         "  --console-forms      show the plug-in's windows on the terminal (Windows; on Linux\n"
         "                       they always are)\n";
  return code;
}

// Typed text is UTF-8, while queries and result items are code page bytes; a character the code
// page lacks becomes '?' here.
std::string Ansi(const std::string& utf8) { return platform::Utf8ToAnsi(utf8); }
// Every text shown on the terminal, control characters written visibly.
std::string Utf8(const std::string& ansi) { return quor::TerminalText(ansi); }

// Gives a quoted JSON string from code page bytes, which become UTF-8 first. The loop variable is
// unsigned so that bytes of 0x80 and above, the parts of a multi-byte character, do not pass the c
// < 0x20 test as negative numbers; they are copied unchanged.
std::string Json(const std::string& ansi) {
  std::string out = "\"";
  for (unsigned char c : platform::AnsiToUtf8(ansi)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The plug-in beside quor (the build folder), else in the plug-in folder of an installed
// copy, where quor keeps its plug-ins as the launcher does.
std::string DefaultLibrary() {
  const std::string path = quor::ProgramPath();
  // The last separator is kept: /opt/quor/quor gives /opt/quor/. In a path without one,
  // find_last_of gives npos and npos + 1 wraps to 0, so folder is empty and both names below are
  // relative to the current folder.
  const std::string folder = path.substr(0, path.find_last_of(std::string("/") + quor::kNativeSeparator) + 1);
  const std::string beside = folder + quor::kDefaultPluginName;
  const std::string installed =
      folder + "plugins" + quor::kNativeSeparator + "QuorSpell" + quor::kNativeSeparator + quor::kDefaultPluginName;
  // The installed copy is taken when it exists and the one beside quor does not. When neither
  // exists, the path beside quor goes on to Start, whose failure main reports.
  return ::access(beside.c_str(), F_OK) != 0 && ::access(installed.c_str(), F_OK) == 0 ? installed : beside;
}

// The plug-in finds its dictionaries in dict and makes the user's dictionaries in the
// launcher's folder (its first dictionary folder, %AppDir%), with no other place to go;
// where it cannot, none is made and the plug-in says nothing, so quor says it, once.
void WarnWhenFolderIsNotWritable(const std::string& library) {
  const std::string separators = std::string("/") + quor::kNativeSeparator;
  // Made absolute first, because a bare library name has no separator at which to cut off its
  // folder. The two folders tested here can differ: dict lies beside the library, the user's
  // dictionaries beside the program.
  const std::string absolute = quor::AbsolutePath(library);
  const std::string plugin = absolute.substr(0, absolute.find_last_of(separators));
  const std::string dict = plugin + quor::kNativeSeparator + "dict";
  if (::access(dict.c_str(), F_OK) != 0) {
    std::cerr << "quor: warning: " << dict << " does not exist: the plug-in has no dictionary to check words with\n";
    return;
  }
  const std::string program = quor::ProgramPath();
  const std::string own = program.substr(0, program.find_last_of(separators));
  // A program directly under the root, such as /quor, leaves nothing before its separator; the
  // root itself is then tested instead of an empty path.
  const std::string folder = own.empty() ? std::string(1, quor::kNativeSeparator) : own;
  if (::access(folder.c_str(), W_OK) != 0)
    std::cerr << "quor: warning: " << folder
              << " is not writable: your dictionaries cannot be created or saved there\n";
}

void PrintItems(const Launcher& l, std::ostream& out) {
  const auto& items = l.items();
  out << items.size() << (items.size() == 1 ? " item" : " items") << "\n";
  // The numbers start at 0 and are the N of :launch and :menu, since ParseIndex checks against the
  // same l.items().
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ResultItem& item = items[i];
    out << "  " << i << ". " << Utf8(item.caption) << "\n"
        << "     group: " << Utf8(item.group) << "   launch: " << Utf8(item.launch) << "\n";
  }
}

// The commands of the search, then each item's context menu, asked for after it.
void PrintJson(const Launcher& l, const std::string& text, std::size_t search_commands,
               const std::vector<std::vector<quor::MenuEntry>>& menus, std::ostream& out) {
  out << "{\"query\": " << Json(text) << ", \"answer\": " << l.last_answer()
      << ", \"count\": " << l.items().size() << ", \"items\": [";
  for (std::size_t i = 0; i < l.items().size(); ++i) {
    const ResultItem& item = l.items()[i];
    out << (i ? ", " : "") << "{\"caption\": " << Json(item.caption) << ", \"group\": " << Json(item.group)
        << ", \"launch\": " << Json(item.launch) << ", \"icon\": " << Json(item.icon)
        << ", \"entry_type\": " << item.entry_type << ", \"score\": " << item.score << ", \"menu\": [";
    // menus runs parallel to l.items(): the caller must pass a menu for each item, even an empty
    // one, or this index leaves the vector.
    for (std::size_t k = 0; k < menus[i].size(); ++k)
      out << (k ? ", " : "") << "{\"caption\": " << Json(menus[i][k].caption)
          << ", \"launch\": " << Json(menus[i][k].launch) << ", \"icon\": " << Json(menus[i][k].icon) << "}";
    out << "]}";
  }
  out << "], \"commands\": [";
  // Stops at the count taken right after the search, so commands recorded while the menus were
  // fetched stay out.
  for (std::size_t i = 0; i < search_commands; ++i)
    out << (i ? ", " : "") << "{\"command\": " << Json(l.commands[i].command)
        << ", \"value\": " << Json(l.commands[i].value) << "}";
  out << "]}\n";
}

// What a person sees of the commands that matter to them.
void ShowCommand(const quor::Command& c, bool verbose) {
  // Verbose lines go to standard error, which leaves standard output to the results.
  if (verbose) {
    std::cerr << "[command] " << c.command << " = " << Utf8(c.value) << "\n";
    return;
  }
  // No line break is added here, unlike for the search box: the breaks are those of the value.
  if (c.command == "window.richeditmode") std::cout << quor::TerminalText(c.value, true);
  if (c.command == "setsearch") std::cout << "search box: " << Utf8(c.value) << "\n";
}

// Runs one search and prints its result, for a single query, the session and a launch that
// restarts the search. text is in code page bytes and without the alias. In plain mode an answer
// other than 0 prints no items; JSON carries the answer whatever it is. The exit code is 0 in both
// cases.
int RunQuery(Launcher& l, const std::string& text, bool json) {
  // Drops what was recorded before, so that the JSON lists the commands of this search alone.
  l.commands.clear();
  l.Search(text);
  if (json) {
    // Taken before the menus are fetched, because those requests can add to l.commands.
    const std::size_t search_commands = l.commands.size();
    std::vector<std::vector<quor::MenuEntry>> menus;
    for (const ResultItem& item : l.items()) menus.push_back(l.ContextMenu(item));
    PrintJson(l, text, search_commands, menus, std::cout);
  } else if (l.last_answer() == 0) {
    PrintItems(l, std::cout);
  }
  return 0;
}

// Reads an item number from the rest of the line. index is written just before returning true, so
// callers may leave theirs unset but must not use it after false; the person has then been told
// why.
bool ParseIndex(std::istringstream& in, const Launcher& l, const std::string& command, std::size_t& index) {
  std::string given;
  if (!(in >> given)) {
    std::cout << command << " needs the number of an item: " << command << " N, N from 0 to "
              << (l.items().empty() ? std::string("the last item (search first)")
                                    : std::to_string(l.items().size() - 1))
              << "\n";
    return false;
  }
  long n = -1;
  std::size_t used = 0;
  try {
    n = std::stol(given, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // used must cover the whole word: 3x stops after one of two characters and is refused. A word
  // that is no number, or too large for a long, left used at 0. n < 0 is tested before the cast,
  // which would turn -1 into a huge index. With no items, every number is refused.
  if (used != given.size() || n < 0 || static_cast<std::size_t>(n) >= l.items().size()) {
    std::cout << "no such item\n";
    return false;
  }
  index = static_cast<std::size_t>(n);
  return true;
}

// Acts on a launch string as the launcher would.
void ActOn(Launcher& l, const ResultItem& item) {
  const quor::LaunchOutcome outcome = l.Launch(item);
  switch (outcome.kind) {
    case quor::LaunchOutcome::kHandledByPlugin: {
      // The plug-in answers 1 whether or not its copy worked: look at the clipboard itself.
      const std::string word = item.launch.starts_with("paste ") ? item.launch.substr(6) : item.launch;
      platform::AnsiString held;
      // Reading the clipboard is not enough, as it may still hold an older text: for paste hello,
      // it must hold exactly hello.
      if (platform::Clipboard().GetText(held) && held == word) {
        std::cout << "the plug-in took the paste over: copied to the clipboard: " << Utf8(word) << "\n";
      } else {
        std::cout << "the plug-in took the paste over, but the word did not reach the clipboard"
                  << quor::kClipboardNeeds << "\n";
      }
      break;
    }
    case quor::LaunchOutcome::kPaste:
      std::cout << "paste into the previous window: " << Utf8(outcome.text) << "\n";
      break;
    case quor::LaunchOutcome::kRestartSearch: {
      std::cout << "search box: " << Utf8(outcome.text) << "\n";
      const std::string prefix = l.alias + " ";
      // With the alias qspell, the text qspell helo searches for helo. The blank in prefix keeps
      // qspeller from matching.
      if (outcome.text.compare(0, prefix.size(), prefix) == 0) {
        // item may be an element of l.items(), as :launch passes it, and this searches again, so
        // nothing after it reads item.
        RunQuery(l, outcome.text.substr(prefix.size()), false);
      } else {
        std::cout << "(no plug-in here answers this text)\n";
      }
      break;
    }
    case quor::LaunchOutcome::kOpen:
      std::cout << "open: " << Utf8(outcome.text) << "\n";
      if (!platform::Shell().Open(outcome.text)) std::cout << "(nothing could open it here)\n";
      break;
  }
}

// Every interactive command, as :help lists them.
const char* const kCommands[][2] = {
    {"ALIAS WORD", "search for WORD"},
    {":launch N", "launch item N"},
    {":menu N", "the context menu of item N"},
    {":menu N K", "launch entry K of that menu"},
    {":bar", "the plug-in's status-bar menu (sent with each search)"},
    {":bar K", "launch entry K of it"},
    {":options", "open the options window"},
    {":readme", "open the plug-in's read-me"},
    {":help", "this list"},
    {":quit", "leave quor (also :q or end of input)"},
};

void Help(const Launcher& l) {
  for (const auto& c : kCommands) {
    std::string name = c[0];
    if (name.starts_with("ALIAS")) name = l.alias + name.substr(5);
    // Pads to 12 columns: ":launch N" has 9 characters and gets 3 blanks. A name of 12 or more,
    // possible with a long alias, gets one; the test also keeps the unsigned 12 - name.size() from
    // wrapping.
    std::cout << "  " << name << std::string(name.size() < 12 ? 12 - name.size() : 1, ' ') << c[1] << "\n";
  }
}

// The items of a menu text, without its submenu and endmenu lines.
std::vector<quor::MenuEntry> MenuItems(const std::string& text) {
  // The K of :bar counts in this filtered list, both when it is listed and when an entry is
  // launched, so the numbers agree.
  std::vector<quor::MenuEntry> items;
  for (const quor::MenuEntry& e : Launcher::ParseMenu(text))
    if (e.type == "item") items.push_back(e);
  return items;
}

void ListMenu(const std::vector<quor::MenuEntry>& menu) {
  for (std::size_t i = 0; i < menu.size(); ++i)
    std::cout << "  " << i << ". " << Utf8(menu[i].caption) << "   launch: " << Utf8(menu[i].launch) << "\n";
}

void LaunchEntry(Launcher& l, const std::vector<quor::MenuEntry>& menu, long k) {
  if (k < 0 || static_cast<std::size_t>(k) >= menu.size()) {
    std::cout << "no such entry\n";
    return;
  }
  // A menu entry is acted on like a result item that has nothing but a launch string, the one
  // field ActOn itself reads.
  ResultItem entry;
  entry.launch = menu[static_cast<std::size_t>(k)].launch;
  ActOn(l, entry);
}

// status_bar refers to main's string, which the on_command callback replaces whenever
// addmenu.statusbar arrives, so :bar shows the newest menu. A copy would stay as it was before the
// first search.
int Interactive(Launcher& l, const std::string& status_bar) {
  std::cout << "quor: type '" << l.alias << " WORD' to search; :help lists the commands\n";
  // Queries of a long session are not kept: memory stays flat.
  l.keep_records = false;
  quor::Prompt prompt(l.user_data_dir + "history");
  std::string line;
  while (prompt.ReadLine("quor> ", line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == ":quit" || word == ":q") break;
    if (word == ":help") {
      Help(l);
    } else if (word == ":launch") {
      std::size_t n;
      if (ParseIndex(in, l, word, n)) ActOn(l, l.items()[n]);
    } else if (word == ":menu") {
      std::size_t n;
      if (!ParseIndex(in, l, word, n)) continue;
      // Fetched anew for :menu N K as well, so K counts in this menu and not in one listed
      // earlier.
      const std::vector<quor::MenuEntry> menu = l.ContextMenu(l.items()[n]);
      long k = -1;
      // A second word that is no number makes this read fail, and the menu is listed as for :menu
      // N.
      if (in >> k) {
        LaunchEntry(l, menu, k);
      } else if (menu.empty()) {
        std::cout << "(no context-menu entries)\n";
      } else {
        ListMenu(menu);
      }
    } else if (word == ":bar") {
      const std::vector<quor::MenuEntry> menu = MenuItems(status_bar);
      long k = -1;
      if (menu.empty()) {
        std::cout << "(the plug-in sends its status-bar menu with each search; search first)\n";
      } else if (in >> k) {
        LaunchEntry(l, menu, k);
      } else {
        ListMenu(menu);
      }
    } else if (word == ":options") {
      l.exports().DoAdvConfig();
      quor::RunShownWindows();  // a window shown runs until it is closed, as in the launcher
    } else if (word == ":readme") {
      l.exports().DoShowReadMe();
    } else if (word == l.alias) {
      std::string rest;
      std::getline(in, rest);
      // Removes the one blank after the alias. getline keeps the blanks further on, so qspell a b
      // searches for "a b".
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      RunQuery(l, Ansi(rest), false);
      quor::RunShownWindows();  // a window shown runs until it is closed, as in the launcher
    } else if (word.starts_with(":")) {
      std::cout << "no command " << word << "; :help lists the commands\n";
    } else if (!word.empty()) {
      std::cout << "(no plug-in here answers this text; type " << l.alias << " and a word, or :help)\n";
    }
  }
  return 0;
}

}  // namespace

// Reads the whole command line before it loads anything, then starts the plug-in, runs one of the
// three modes and stops it. Returns 0 on success, 1 when the plug-in does not start and 2 for a
// bad command line.
int main(int argc, char** argv) {
  quor::UseUtf8Console();
  const std::vector<std::string> args = platform::Utf8Arguments(argc, argv);
  Options o;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = args[i];
    // Moves i on, so that the loop does not read the value as an argument of its own; false when
    // the option is the last argument.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") return Usage(std::cout, 0);
    if (a == "--json") {
      o.json = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--info") {
      o.info = true;
    } else if (a == "--alias") {
      if (!value(o.alias)) return Usage(std::cerr, 2);
    } else if (a == "--lib") {
      if (!value(o.library)) return Usage(std::cerr, 2);
      o.library = platform::SystemPath(o.library);
    } else if (a == "--user-data") {
      if (!value(o.user_data)) return Usage(std::cerr, 2);
      o.user_data = platform::SystemPath(o.user_data);
    } else if (a == "--console-forms") {
      quor::UseConsoleForms();
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      std::cerr << "quor: unknown option " << a << "\n";
      return Usage(std::cerr, 2);
    } else {
      // Words and options may mix: quor qspell --json helo leaves qspell and helo here. A lone --
      // or a word such as -x lands here too.
      rest.push_back(a);
    }
  }
  if (!rest.empty()) {
    // Compared after the loop, so --alias also counts when it follows the alias it names.
    if (rest[0] != o.alias) {
      std::cerr << "quor: no plug-in answers the alias '" << rest[0] << "' (the alias is '" << o.alias
                << "')\n";
      return 2;
    }
    o.query = true;
    for (std::size_t i = 1; i < rest.size(); ++i) o.text += (i > 1 ? " " : "") + rest[i];
  }

  Launcher l;
  l.alias = o.alias;
  l.verbose = o.verbose;
  if (!o.user_data.empty()) l.user_data_dir = o.user_data;
  std::string status_bar;
  // Set before Start, so that a command sent during the start reaches it too. With --json nothing
  // is shown, even with --verbose, since ShowCommand can write to standard output and would break
  // the JSON there.
  l.on_command = [&](const quor::Command& c) {
    if (c.command == "addmenu.statusbar") status_bar = c.value;
    if (!o.json) ShowCommand(c, o.verbose);
  };
  const std::string library = o.library.empty() ? DefaultLibrary() : o.library;
  // Before the start, where the plug-in says what it found in that folder.
  if (::access(library.c_str(), F_OK) == 0) WarnWhenFolderIsNotWritable(library);
  if (!l.Start(library)) {
    std::cerr << "quor: " << l.error() << "\n";
    return 1;
  }
  int code = 0;
  // --info wins over a query given with it, which is then not run.
  if (o.info) {
    // Opens the object before the first key; later keys get ", " in its place, so no comma is left
    // over at the end.
    const char* separator = "{";
    for (const char* key : {"displayname", "versionstring", "releasedatestring", "author", "updateurl",
                            "homepageurl", "shortdescription", "longdescription", "advconfigstring",
                            "readmestring", "iconfilename", "regexstr", "regexfilterstr", "keywordstr",
                            "scorestr", "aliasstr"}) {
      if (o.json) {
        std::cout << separator << Json(key) << ": " << Json(l.GetStrVal(key));
        separator = ", ";
      } else {
        std::cout << key << ": " << Utf8(l.GetStrVal(key)) << "\n";
      }
    }
    if (o.json) std::cout << "}\n";
  } else if (o.query) {
    code = RunQuery(l, Ansi(o.text), o.json);
    quor::RunShownWindows();
  } else {
    code = Interactive(l, status_bar);
  }
  l.Stop();
  return code;
}

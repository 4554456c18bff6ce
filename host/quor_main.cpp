// quor: a stand-in for the Quor launcher. It loads the QuorSpell library as the launcher
// does and answers one query (quor qspell WORD), prints the descriptive values (--info),
// or runs an interactive session (quor alone).

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_os.h"
#include "host/launcher.h"
#include "platform/code_page.h"
#include "platform/shell.h"

namespace {

using quor::Launcher;
using quor::ResultItem;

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

int Usage(std::ostream& out, int code) {
  out << "usage: quor [options] [ALIAS WORD...]\n"
         "  quor qspell WORD     answer one query and print its result items\n"
         "  quor                 interactive: type queries, launch items, open menus\n"
         "options:\n"
         "  --info               print the plug-in's descriptive values\n"
         "  --json               print the answer of a query as JSON\n"
         "  --verbose            print every command the plug-in sends\n"
         "  --alias NAME         the plug-in's alias (default qspell)\n"
         "  --lib PATH           the plug-in library (default: libQuorSpell.so beside quor)\n"
         "  --user-data DIR      the launcher's user data folder (default $XDG_DATA_HOME/quor)\n";
  return code;
}

std::string Ansi(const std::string& utf8) { return platform::Utf8ToAnsi(utf8); }
std::string Utf8(const std::string& ansi) { return platform::AnsiToUtf8(ansi); }

std::string Json(const std::string& ansi) {
  std::string out = "\"";
  for (unsigned char c : Utf8(ansi)) {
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

std::string DefaultLibrary() {
  const std::string self = quor::ProgramPath();
  return self.substr(0, self.find_last_of(std::string("/") + quor::kNativeSeparator) + 1) +
         quor::kDefaultPluginName;
}

void PrintItems(const Launcher& l, std::ostream& out) {
  const auto& items = l.items();
  out << items.size() << (items.size() == 1 ? " item" : " items") << "\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ResultItem& item = items[i];
    out << "  " << i << ". " << Utf8(item.caption) << "\n"
        << "     group: " << Utf8(item.group) << "   launch: " << Utf8(item.launch) << "\n";
  }
}

void PrintJson(const Launcher& l, const std::string& text, std::ostream& out) {
  out << "{\"query\": " << Json(text) << ", \"answer\": " << l.last_answer()
      << ", \"count\": " << l.items().size() << ", \"items\": [";
  for (std::size_t i = 0; i < l.items().size(); ++i) {
    const ResultItem& item = l.items()[i];
    out << (i ? ", " : "") << "{\"caption\": " << Json(item.caption) << ", \"group\": " << Json(item.group)
        << ", \"launch\": " << Json(item.launch) << ", \"icon\": " << Json(item.icon)
        << ", \"entry_type\": " << item.entry_type << ", \"score\": " << item.score << "}";
  }
  out << "], \"commands\": [";
  for (std::size_t i = 0; i < l.commands.size(); ++i)
    out << (i ? ", " : "") << "{\"command\": " << Json(l.commands[i].command)
        << ", \"value\": " << Json(l.commands[i].value) << "}";
  out << "]}\n";
}

// What a person sees of the commands that matter to them.
void ShowCommand(const quor::Command& c, bool verbose) {
  if (verbose) {
    std::cerr << "[command] " << c.command << " = " << Utf8(c.value) << "\n";
    return;
  }
  if (c.command == "window.richeditmode") std::cout << Utf8(c.value);
  if (c.command == "setsearch") std::cout << "search box: " << Utf8(c.value) << "\n";
}

int RunQuery(Launcher& l, const std::string& text, bool json) {
  l.commands.clear();
  l.Search(text);
  if (json) {
    PrintJson(l, text, std::cout);
  } else if (l.last_answer() == 0) {
    PrintItems(l, std::cout);
  }
  return 0;
}

bool ParseIndex(std::istringstream& in, const Launcher& l, std::size_t& index) {
  long n = -1;
  if (!(in >> n) || n < 0 || static_cast<std::size_t>(n) >= l.items().size()) {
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
    case quor::LaunchOutcome::kHandledByPlugin:
      std::cout << "the plug-in handled the launch (word copied to the clipboard)\n";
      break;
    case quor::LaunchOutcome::kPaste:
      std::cout << "paste into the previous window: " << Utf8(outcome.text) << "\n";
      break;
    case quor::LaunchOutcome::kRestartSearch: {
      std::cout << "search box: " << Utf8(outcome.text) << "\n";
      const std::string prefix = l.alias + " ";
      if (outcome.text.compare(0, prefix.size(), prefix) == 0) {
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

int Interactive(Launcher& l) {
  std::cout << "quor: type '" << l.alias << " WORD' to search; :launch N, :menu N [K], :options, "
            << ":readme, :help, :quit\n";
  std::vector<quor::MenuEntry> menu;
  std::string line;
  while (std::cout << "quor> " << std::flush, std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == ":quit" || word == ":q") break;
    if (word == ":help") {
      std::cout << "  " << l.alias << " WORD   search\n  :launch N     launch item N\n"
                << "  :menu N       context menu of item N\n  :menu N K     launch entry K of it\n"
                << "  :options      open the options window\n  :readme       open the read-me\n";
    } else if (word == ":launch") {
      std::size_t n;
      if (ParseIndex(in, l, n)) ActOn(l, l.items()[n]);
    } else if (word == ":menu") {
      std::size_t n;
      if (!ParseIndex(in, l, n)) continue;
      menu = l.ContextMenu(l.items()[n]);
      long k = -1;
      if (in >> k) {
        if (k < 0 || static_cast<std::size_t>(k) >= menu.size()) {
          std::cout << "no such entry\n";
        } else {
          ResultItem entry;
          entry.launch = menu[static_cast<std::size_t>(k)].launch;
          ActOn(l, entry);
        }
        continue;
      }
      if (menu.empty()) std::cout << "(no context-menu entries)\n";
      for (std::size_t i = 0; i < menu.size(); ++i)
        std::cout << "  " << i << ". " << Utf8(menu[i].caption) << "   launch: " << Utf8(menu[i].launch) << "\n";
    } else if (word == ":options") {
      l.exports().DoAdvConfig();
    } else if (word == ":readme") {
      l.exports().DoShowReadMe();
    } else if (word == l.alias) {
      std::string rest;
      std::getline(in, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      RunQuery(l, Ansi(rest), false);
    } else if (!word.empty()) {
      std::cout << "(no plug-in here answers this text; type " << l.alias << " and a word)\n";
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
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
    } else if (a == "--user-data") {
      if (!value(o.user_data)) return Usage(std::cerr, 2);
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      std::cerr << "quor: unknown option " << a << "\n";
      return Usage(std::cerr, 2);
    } else {
      rest.push_back(a);
    }
  }
  if (!rest.empty()) {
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
  l.on_command = [&](const quor::Command& c) {
    if (!o.json) ShowCommand(c, o.verbose);
  };
  if (!l.Start(o.library.empty() ? DefaultLibrary() : o.library)) {
    std::cerr << "quor: " << l.error() << "\n";
    return 1;
  }
  int code = 0;
  if (o.info) {
    for (const char* key : {"displayname", "versionstring", "releasedatestring", "author", "updateurl",
                            "homepageurl", "shortdescription", "longdescription", "advconfigstring",
                            "readmestring", "iconfilename", "regexstr", "regexfilterstr", "keywordstr",
                            "scorestr", "aliasstr"})
      std::cout << key << ": " << Utf8(l.GetStrVal(key)) << "\n";
  } else if (o.query) {
    code = RunQuery(l, Ansi(o.text), o.json);
  } else {
    code = Interactive(l);
  }
  l.Stop();
  return code;
}

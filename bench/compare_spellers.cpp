// Side by side, in one run on the same words: suggestions from our engine (GetSuggestions),
// from the loaded plug-in through its exports (a launcher search, items fetched), from
// hunspell and from aspell (their libraries), each word timed alone; and word checks
// (AcceptsWord, Hunspell_spell, aspell_speller_check) over the word list and as many
// non-words. Built and run by compare_spellers.sh.
// Usage: compare_spellers [--master RWS] [--no-hunspell] [--no-checks] KEY.tsv WORDLIST DICT_FOLDER PLUGIN
//   KEY.tsv: lines "ok|bad <tab> word fed <tab> intended word" (UTF-8).
//   --master: aspell reads this master word list instead of its en_US dictionary (then
//   hunspell, which has no such list, is better left out with --no-hunspell).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/peer_spellers.h"
#include "bench/scratch_registry.h"
#include "engine/configuration.h"
#include "engine/spell_base.h"
#include "host/launcher.h"
#include "platform/code_page.h"
#include "platform/paths.h"

namespace {

// Measures suggestion lists and word checks from several spellers on the same input and prints the
// results as Markdown tables. main loads the cases and the check list, sets up our engine, the
// plug-in and the two peers, then passes a callback for each to TimeSuggestions and TimeChecks.
// The callbacks hide the differences in encoding and in memory ownership, so the timing functions
// see only UTF-8 suggestion lists or a yes or no. The scratch registry has to exist before the
// engine and the launcher are created, and has to outlast them.
struct Case {
  bool misspelt;
  std::string word, intended;  // UTF-8
};

struct Timing {
  double mean_ms = 0, worst_ms = 0, p99_ms = 0;
  std::string worst_word;
  int top1 = 0, top5 = 0, words = 0;
  std::map<char, std::pair<double, int>> by_letter;  // first letter: total ms, words
};

using Suggest = std::function<std::vector<std::string>(const std::string&)>;

// Every misspelt word once, each timed alone; the shares of intended words ranked first and
// within the first five.
Timing TimeSuggestions(const std::vector<Case>& cases, const Suggest& suggest) {
  Timing t;
  double total = 0;
  std::vector<double> times;
  for (const Case& c : cases) {
    if (!c.misspelt) continue;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> list = suggest(c.word);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total += ms;
    times.push_back(ms);
    auto& letter = t.by_letter[c.word.empty() ? '?' : c.word[0]];
    letter.first += ms;
    ++letter.second;
    if (ms > t.worst_ms) t.worst_ms = ms, t.worst_word = c.word;
    const auto at = std::find(list.begin(), list.end(), c.intended) - list.begin();
    t.top1 += at < 1;
    t.top5 += at < 5;
    ++t.words;
  }
  t.mean_ms = total / std::max(1, t.words);
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    t.p99_ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  }
  return t;
}

// Words per second over the list and its non-words, the best of seven passes: a pass takes
// a few tens of milliseconds, and one run's passes moved by a third with the machine's load.
double TimeChecks(const std::vector<std::string>& words, const std::function<bool(const std::string&)>& check,
                  std::size_t& accepted) {
  double best = 1e30;
  for (int pass = 0; pass < 7; ++pass) {
    std::size_t yes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& w : words) yes += check(w);
    // The minimum is kept because other load on the machine can only lengthen a pass, so the
    // shortest one is the least disturbed.
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Each pass overwrites the count, so it is not multiplied by seven. Words and non-words are
    // counted together here, as the list holds both.
    accepted = yes;
  }
  return static_cast<double>(words.size()) / best;
}

// The component as the plug-in sets it up, over DICT_FOLDER, writing nothing.
std::unique_ptr<lexium::TLexiumSpellBase> Engine(const std::string& dict) {
  auto spell = std::make_unique<lexium::TLexiumSpellBase>(nullptr);
  // Storage is switched off before the other settings are changed, and the store is marked loaded
  // only after they are in place.
  spell->ChangeConfigStorage(lexium::csNone);
  platform::TStringList folders;
  folders.Add(platform::FromNativePath(dict));
  spell->ChangeConfigDictionaryDir(folders);
  spell->ChangeSuggestionsLearning(false);
  spell->ConfigStore->SetLoaded(true);
  return spell;
}

// Cuts text at each occurrence of by and keeps empty fields: "a\t" gives "a" and "", and an empty
// text gives one empty field. The separator must not be empty, or start would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> out;
  // The bound includes text.size() so that a separator at the very end still yields its empty last
  // field.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t at = text.find(by, start);
    // Without a further separator at is npos; the length is then huge, and substr cuts it down to
    // the rest of the text.
    out.push_back(text.substr(start, at - start));
    if (at == std::string::npos) break;
    start = at + by.size();
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string master;
  bool with_hunspell = true, with_checks = true;
  std::vector<char*> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--master" && i + 1 < argc)
      master = argv[++i];
    else if (a == "--no-hunspell")
      with_hunspell = false;
    else if (a == "--no-checks")
      with_checks = false;
    else
      args.push_back(argv[i]);
  }
  if (args.size() != 4) {
    std::fprintf(stderr,
                 "usage: compare_spellers [--master RWS] [--no-hunspell] [--no-checks] KEY.tsv WORDLIST "
                 "DICT_FOLDER PLUGIN\n");
    return 2;
  }
  const bench_support::ScratchRegistry registry("compare_spellers");
  std::vector<Case> cases;
  {
    std::ifstream in(args[0]);
    for (std::string line; std::getline(in, line);) {
      const std::vector<std::string> f = Split(line, "\t");
      if (f.size() == 3) cases.push_back({f[0] == "bad", f[1], f[2]});
    }
  }
  std::vector<std::string> checks;  // UTF-8: the list, then each word with "q" added
  {
    std::ifstream in(args[1]);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) checks.push_back(line);
    const std::size_t n = checks.size();
    for (std::size_t i = 0; i < n; ++i) checks.push_back(checks[i] + "q");
  }

  auto engine = Engine(args[2]);
  quor::Launcher launcher;
  if (!launcher.Start(args[3])) {
    std::fprintf(stderr, "compare_spellers: %s\n", launcher.error().c_str());
    return 1;
  }
  launcher.Search("warm");  // the first search loads the configuration and dictionaries
  const bench::PeerSpellers peers(master, with_hunspell);
  if (!peers.error.empty()) {
    std::fprintf(stderr, "compare_spellers: aspell: %s\n", peers.error.c_str());
    return 1;
  }
  Hunhandle* const hun = peers.hun;
  AspellSpeller* const asp = peers.asp;

  const Timing t_engine = TimeSuggestions(cases, [&](const std::string& w) {
    platform::TStringList list;
    engine->GetSuggestions(platform::Utf8ToAnsi(w), list);
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(platform::AnsiToUtf8(list[i]));
    return out;
  });
  const Timing t_plugin = TimeSuggestions(cases, [&](const std::string& w) {
    launcher.Search(platform::Utf8ToAnsi(w));
    launcher.commands.clear();
    launcher.notices.clear();
    launcher.asked.clear();
    std::vector<std::string> out;
    for (const quor::ResultItem& item : launcher.items()) out.push_back(platform::AnsiToUtf8(item.caption));
    return out;
  });
  const Timing t_hun = !hun ? Timing() : TimeSuggestions(cases, [&](const std::string& w) {
    char** list = nullptr;
    const int n = Hunspell_suggest(hun, &list, w.c_str());
    std::vector<std::string> out(list, list + n);
    Hunspell_free_list(hun, &list, n);
    return out;
  });
  const Timing t_asp = TimeSuggestions(cases, [&](const std::string& w) {
    const AspellWordList* list = aspell_speller_suggest(asp, w.c_str(), static_cast<int>(w.size()));
    std::vector<std::string> out;
    AspellStringEnumeration* e = aspell_word_list_elements(list);
    while (const char* s = aspell_string_enumeration_next(e)) out.push_back(s);
    delete_aspell_string_enumeration(e);
    return out;
  });

  std::vector<std::string> ansi_checks;
  for (const std::string& w : checks) ansi_checks.push_back(platform::Utf8ToAnsi(w));
  std::size_t ok_ours = 0, ok_hun = 0, ok_asp = 0;
  double c_ours = 0, c_hun = 0, c_asp = 0;
  if (with_checks) {
    c_ours = TimeChecks(ansi_checks, [&](const std::string& w) { return engine->AcceptsWord(w); }, ok_ours);
    if (hun) c_hun = TimeChecks(checks, [&](const std::string& w) { return Hunspell_spell(hun, w.c_str()) != 0; }, ok_hun);
    c_asp = TimeChecks(checks, [&](const std::string& w) {
      return aspell_speller_check(asp, w.c_str(), static_cast<int>(w.size())) == 1;
    }, ok_asp);
  }

  std::printf("%d misspelt words, each timed alone; %zu word checks (the list and as many non-words)\n\n",
              t_engine.words, checks.size());
  std::printf("| suggestions | QuorSpell mean ms | worst ms | peer mean ms | worst ms | "
              "peer / QuorSpell, mean | worst |\n|---|---:|---:|---:|---:|---:|---:|\n");
  const struct {
    const char* name;
    const Timing& ours;
    const Timing& peer;
  } rows[] = {{"engine vs aspell", t_engine, t_asp},
              {"engine vs hunspell", t_engine, t_hun},
              {"plug-in exports vs aspell", t_plugin, t_asp},
              {"plug-in exports vs hunspell", t_plugin, t_hun}};
  for (const auto& r : rows) {
    if (r.peer.words == 0) continue;  // a peer left out
    std::printf("| %s | %.3f | %.2f | %.3f | %.2f | %.2f | %.2f |\n", r.name, r.ours.mean_ms,
                r.ours.worst_ms, r.peer.mean_ms, r.peer.worst_ms, r.peer.mean_ms / r.ours.mean_ms,
                r.peer.worst_ms / r.ours.worst_ms);
  }
  std::printf("\n99th percentile ms: engine %.2f, plug-in %.2f, aspell %.2f", t_engine.p99_ms, t_plugin.p99_ms,
              t_asp.p99_ms);
  if (hun) std::printf(", hunspell %.2f", t_hun.p99_ms);
  std::printf("; the worst words: %s, %s, %s", t_engine.worst_word.c_str(), t_plugin.worst_word.c_str(),
              t_asp.worst_word.c_str());
  if (hun) std::printf(", %s", t_hun.worst_word.c_str());
  std::printf("\n");
  // aspell's time over ours, word by word grouped by first letter: where the gap lies.
  std::printf("\naspell / engine (aspell / plug-in) by first letter, mean ms over the letter's words:\n");
  int shown = 0;
  for (const auto& [letter, engine_sum] : t_engine.by_letter) {
    const auto plugin_at = t_plugin.by_letter.find(letter);
    const auto aspell_at = t_asp.by_letter.find(letter);
    if (plugin_at == t_plugin.by_letter.end() || aspell_at == t_asp.by_letter.end()) continue;
    std::printf("%c %d: %.2f (%.2f)%s", letter, engine_sum.second, aspell_at->second.first / engine_sum.first,
                aspell_at->second.first / plugin_at->second.first, ++shown % 6 == 0 ? "\n" : "; ");
  }
  std::printf("\n");
  std::printf("\n| quality | top-1 | top-5 |\n|---|---:|---:|\n");
  const struct {
    const char* name;
    const Timing& t;
  } quality[] = {{"QuorSpell engine", t_engine}, {"QuorSpell plug-in", t_plugin}, {"aspell", t_asp},
                 {"hunspell", t_hun}};
  for (const auto& q : quality) {
    if (q.t.words == 0) continue;
    const double n = std::max(1, q.t.words);
    std::printf("| %s | %.1f%% | %.1f%% |\n", q.name, 100 * q.t.top1 / n, 100 * q.t.top5 / n);
  }
  if (with_checks) std::printf("\n| word checks | words/s | QuorSpell / checker | accepted |\n|---|---:|---:|---:|\n");
  const struct {
    const char* name;
    double rate;
    std::size_t accepted;
  } checkers[] = {{"QuorSpell (AcceptsWord)", c_ours, ok_ours},
                  {"aspell (aspell_speller_check)", c_asp, ok_asp},
                  {"hunspell (Hunspell_spell)", c_hun, ok_hun}};
  for (const auto& c : checkers)
    if (c.rate > 0)
      std::printf("| %s | %.0f | %.2f | %zu |\n", c.name, c.rate, c_ours / c.rate, c.accepted);
  launcher.Stop();
  return 0;
}

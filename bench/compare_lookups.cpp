// Side by side: the committed American word list and as many non-words checked by our
// American.adm, by hunspell (en_US) and by aspell (en_US), in one run. Built and run by
// compare_lookups.sh, which needs hunspell's and aspell's libraries and dictionaries.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/peer_spellers.h"
#include "engine/main_dictionary.h"
#include "platform/code_page.h"
#include "platform/paths.h"

namespace {

// Runs one word list through three spelling checkers and prints their speed and how much each
// accepts. main derives a non-word from each entry, then hands both lists to Measure with a
// callback per checker, so the loop and the clock are the same for all three. Opening our
// dictionary is timed apart from the look-ups. Wrong usage exits with 2; a dictionary or an aspell
// speller that cannot be opened exits with 1.
struct Result {
  double words_per_second = 0;
  std::size_t accepted_words = 0, accepted_non_words = 0;
};

// Best of three passes over words and non-words; check answers whether it accepts a word.
Result Measure(const std::vector<std::string>& words, const std::vector<std::string>& non_words,
               const std::function<bool(const std::string&)>& check) {
  Result r;
  // Longer than a real pass could take, so the first pass replaces it.
  double best = 1e30;
  for (int pass = 0; pass < 3; ++pass) {
    std::size_t yes = 0, no = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& w : words) yes += check(w);
    for (const std::string& w : non_words) no += check(w);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < best) best = s;
    // Overwritten, not added up: the counts describe one pass, however many are run.
    r.accepted_words = yes;
    r.accepted_non_words = no;
  }
  // 100,000 words and 100,000 non-words with a best pass of 0.05 s give 4,000,000 words per
  // second.
  r.words_per_second = static_cast<double>(words.size() + non_words.size()) / best;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare_lookups WORDLIST American.adm\n");
    return 2;
  }
  std::vector<std::string> words, non_words;  // UTF-8
  std::ifstream in(argv[1]);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) words.push_back(line);
  // "cat" becomes "cattq". back() needs a non-empty string, which the filter on empty lines
  // ensures.
  for (const std::string& w : words) non_words.push_back(w + w.back() + "q");
  std::vector<std::string> ansi_words, ansi_non_words;
  // Converted before Measure starts its clock, so our engine's time holds look-ups only.
  for (const std::string& w : words) ansi_words.push_back(platform::Utf8ToAnsi(w));
  for (const std::string& w : non_words) ansi_non_words.push_back(platform::Utf8ToAnsi(w));

  const auto open_start = std::chrono::steady_clock::now();
  lexium::TMainDictionary dict;
  dict.OpenDictionaryFile(platform::FromNativePath(argv[2]));
  dict.SetMapped(true);
  const double open_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - open_start).count();
  if (!dict.Mapped()) {
    std::fprintf(stderr, "compare_lookups: cannot open %s\n", argv[2]);
    return 1;
  }
  const bench::PeerSpellers peers;
  if (!peers.error.empty()) {
    std::fprintf(stderr, "compare_lookups: aspell: %s\n", peers.error.c_str());
    return 1;
  }
  Hunhandle* const hun = peers.hun;
  AspellSpeller* const asp = peers.asp;

  // Our engine takes words in its own code page, the others UTF-8.
  const Result r_ours = Measure(ansi_words, ansi_non_words, [&](const std::string& w) { return dict.ContainsWord(w); });
  const Result r_hun = Measure(words, non_words, [&](const std::string& w) { return Hunspell_spell(hun, w.c_str()) != 0; });
  const Result r_asp = Measure(words, non_words, [&](const std::string& w) {
    // aspell answers 1 for a known word, 0 for an unknown one and -1 on an error, so an error
    // counts as not accepted.
    return aspell_speller_check(asp, w.c_str(), static_cast<int>(w.size())) == 1;
  });

  std::printf("%zu words and %zu non-words; American.adm opened and read in %.2f ms\n", words.size(),
              non_words.size(), open_ms);
  std::printf("%-10s %14s %10s %16s %20s\n", "checker", "words/s", "ratio", "words accepted", "non-words accepted");
  const struct {
    const char* name;
    const Result& r;
  } rows[] = {{"QuorSpell", r_ours}, {"hunspell", r_hun}, {"aspell", r_asp}};
  // The ratio divides our rate by the row's: 4,000,000 against 1,000,000 prints 4.00x, and our own
  // row prints 1.00x.
  for (const auto& row : rows)
    std::printf("%-10s %14.0f %9.2fx %16zu %20zu\n", row.name, row.r.words_per_second,
                r_ours.words_per_second / row.r.words_per_second, row.r.accepted_words, row.r.accepted_non_words);
  std::printf("(ratio: QuorSpell's speed over the checker's)\n");
  return 0;
}

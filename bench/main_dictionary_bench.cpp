// Main dictionary speed on the shipped American.adm: open, mapping, look-up of every word
// of the committed list and of as many non-words, the phonetic walk. Run it from the build
// folder or set QS_DICT_DIR; by default it reads the build's dict folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/main_dictionary.h"
#include "engine/phonetics.h"
#include "platform/code_page.h"
#include "platform/paths.h"

namespace {

using lexium::TMainDictionary;

std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("/bench/"));
}

std::string DictionaryPath() {
  const char* dir = std::getenv("QS_DICT_DIR");
  return platform::FromNativePath(std::string(dir ? dir : QS_DICT_DIR) + "/American.adm");
}

const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> out;
    std::ifstream in(SourceDir() + "/data/american/american-english");
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(platform::Utf8ToAnsi(line));
    return out;
  }();
  return words;
}

// Each word with its last letter doubled and a q after it: fails late, the costly case.
const std::vector<std::string>& NonWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> out;
    for (const std::string& w : Words()) out.push_back(w + w.back() + "q");
    return out;
  }();
  return words;
}

void Lookups(benchmark::State& state, const std::vector<std::string>& words) {
  TMainDictionary dict;
  dict.OpenDictionaryFile(DictionaryPath());
  if (dict.FilePath().empty() || words.empty()) {
    state.SkipWithError("dict/American.adm or the word list not found; set QS_DICT_DIR");
    return;
  }
  std::size_t found = 0;
  for (auto _ : state)
    for (const std::string& w : words) found += dict.ContainsWord(w);
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.size()));
}

void BM_LookupWords(benchmark::State& state) { Lookups(state, Words()); }
void BM_LookupNonWords(benchmark::State& state) { Lookups(state, NonWords()); }

void BM_Open(benchmark::State& state) {
  for (auto _ : state) {
    TMainDictionary dict;
    dict.OpenDictionaryFile(DictionaryPath());
    benchmark::DoNotOptimize(dict.FilePath());
  }
}

void BM_OpenAndMap(benchmark::State& state) {
  for (auto _ : state) {
    TMainDictionary dict;
    dict.OpenDictionaryFile(DictionaryPath());
    dict.SetMapped(true);
    if (!dict.Mapped()) state.SkipWithError("dict/American.adm not found; set QS_DICT_DIR");
  }
}

// The phonetic walk over the primary dictionary, as a suggestion search runs it.
void BM_PhoneticWalk(benchmark::State& state) {
  TMainDictionary dict;
  dict.OpenDictionaryFile(DictionaryPath());
  lexium::TPhoneticsMap english;
  english.LoadLanguageRules(0x0409);
  const char* misspelt[] = {"recieve", "tomorow", "wensday", "seperate", "definately", "acommodate"};
  for (auto _ : state)
    for (const char* w : misspelt) {
      platform::TStringList list;
      dict.CollectPhoneticMatches(w, english, list);
      benchmark::DoNotOptimize(list.Count());
    }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(misspelt)));
}

BENCHMARK(BM_LookupWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupNonWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneticWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAndMap)->Unit(benchmark::kMicrosecond);

}  // namespace

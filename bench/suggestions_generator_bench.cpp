// Costs on the suggestion path: encoding a word with the English phonetic rules, the word
// distance, and one full near-miss run over an 8-letter word with a cheap acceptance test.
#include <benchmark/benchmark.h>

#include <string_view>
#include <unordered_set>

#include "engine/phonetics.h"
#include "engine/suggestions_generator.h"
#include "engine/word_distance.h"

namespace {

constexpr const char* kWords[] = {"knight",   "strengths", "extraordinary", "mississippi",
                                  "thought",  "receive",   "necessary",     "phonetic"};

void BM_EncodeWord(benchmark::State& state) {
  lexium::TPhoneticsMap map;
  map.LoadLanguageRules(1033);
  lexium::TPhoneticCode code;
  std::size_t i = 0;
  for (auto _ : state) {
    map.EncodeWord(kWords[i++ % std::size(kWords)], code);
    benchmark::DoNotOptimize(code.Length());
  }
}
BENCHMARK(BM_EncodeWord);

void BM_WordDistance(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const char* a = kWords[i % std::size(kWords)];
    const char* b = kWords[(i + 3) % std::size(kWords)];
    ++i;
    benchmark::DoNotOptimize(lexium::WordDistance(a, b));
  }
}
BENCHMARK(BM_WordDistance);

void BM_GenerateEightLetters(benchmark::State& state) {
  const std::unordered_set<std::string_view> words = {"received", "receive", "recited",
                                                      "relieved", "recede",  "deceived"};
  const lexium::TExistsCallback known = [&words](const char* candidate, bool& exists) {
    exists = words.count(candidate) > 0;
  };
  lexium::TSuggestionsGenerator generator;
  platform::TStringList list;
  for (auto _ : state) {
    list.Clear();
    generator.GenerateCaseVariants("recieved", -1, known, &list);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_GenerateEightLetters);

}  // namespace

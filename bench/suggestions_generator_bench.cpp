// Costs on the suggestion path: encoding a word with the English phonetic rules, the word
// distance (also with one side prepared, as the phonetic walk weighs codes), one full
// near-miss run over an 8-letter word with a cheap acceptance test, and the duplicate check
// of a candidate list as full as the phonetic walk lets it grow, by index and by the list.
#include <benchmark/benchmark.h>

#include <string>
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

void BM_WordDistancePrepared(benchmark::State& state) {
  lexium::TDistancePattern pattern;
  pattern.Prepare(kWords[3]);
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(pattern.DistanceTo(kWords[i++ % std::size(kWords)]));
}
BENCHMARK(BM_WordDistancePrepared);

// 2500 distinct texts; the look-ups find every other one, in another case.
platform::TStringList FullList() {
  platform::TStringList list;
  for (int i = 0; i < 2500; ++i) list.Add("word" + std::to_string(i * 7));
  return list;
}

void BM_DuplicateCheckByIndex(benchmark::State& state) {
  const platform::TStringList list = FullList();
  lexium::TCandidateIndex index;
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(index.IndexOf(list, "WORD" + std::to_string(i++ % 5000 * 7 / 2)));
}
BENCHMARK(BM_DuplicateCheckByIndex);

void BM_DuplicateCheckByList(benchmark::State& state) {
  const platform::TStringList list = FullList();
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(list.IndexOf("WORD" + std::to_string(i++ % 5000 * 7 / 2)));
}
BENCHMARK(BM_DuplicateCheckByList);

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

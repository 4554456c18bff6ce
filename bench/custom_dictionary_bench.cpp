// User dictionary speed: adding words, look-ups that hit and miss, loading a large file and
// writing it back (through the in-memory file services, so the disk is not measured).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/custom_dictionary.h"
#include "platform/fake_file_services.h"
#include "tools/writers/custom_dictionary_writer.h"

namespace {

using lexium::TCustomDictionary;

// Times a user dictionary filled with generated words: building it, probing it, and a load and
// save round trip. Word gives a different word for each index, with a non-ASCII letter in it, so
// an index range stands for a known set of words. The file benchmark prepares its input once,
// outside the timed loop, and reads it again in every iteration.
std::string Word(int i) { return "w\xE9rd" + std::to_string(i * 7919); }

void BM_AddIgnore(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A new dictionary each time, so every add is a first add; creating and destroying it is timed
    // too.
    TCustomDictionary dict;
    for (int i = 0; i < n; ++i) dict.AddIgnore(Word(i));
    benchmark::DoNotOptimize(dict.WordTotal());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AddIgnore)->Arg(1000)->Arg(100000);

void BM_LookUp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool hit = state.range(1) != 0;
  TCustomDictionary dict;
  for (int i = 0; i < n; ++i) dict.AddIgnore(Word(i));
  std::vector<std::string> probes;
  // Hits step through the added words by 37, wrapping at n: with n = 1000, i = 28 gives 1036 %
  // 1000 = 36. Misses start at n, just past the last index added.
  for (int i = 0; i < 1024; ++i) probes.push_back(hit ? Word(i * 37 % n) : Word(n + i));
  std::size_t k = 0;
  // The mask wraps k after 1023, which works because there are 1024 probes, a power of two.
  for (auto _ : state) benchmark::DoNotOptimize(dict.HasIgnoreWord(probes[k++ & 1023]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookUp)->Args({1000, 1})->Args({1000, 0})->Args({100000, 1})->Args({100000, 0});

void BM_LoadAndSave(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  platform::ScopedFakeFiles files;
  std::vector<writers::CustomDictionaryEntry> entries;
  for (int i = 0; i < n; ++i) entries.push_back({'I', Word(i), ""});
  files.fake.files["u\\big.adu"] = writers::CustomDictionaryBytes(entries);
  for (auto _ : state) {
    TCustomDictionary dict;
    dict.OpenCustomFile("u\\big.adu");
    dict.SetDictLoaded(true);
    dict.AddIgnore("extra");
    // Saved under another name, so big.adu stays the same input for the next iteration.
    benchmark::DoNotOptimize(dict.SaveDictionary("u\\copy.adu"));
    dict.RemoveIgnore("extra");
    dict.SetHasChanges(false);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadAndSave)->Arg(100000);

}  // namespace

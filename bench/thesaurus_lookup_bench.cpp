// Look-ups in the shipped thesaurus: the first (which loads it), a word with its contexts,
// and a miss. It reads the build's dict folder, or QS_DICT_DIR when set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "thesaurus/thesaurus_file.h"

namespace {

std::string KadomPath() {
  const char* dir = std::getenv("QS_DICT_DIR");
  return platform::FromNativePath(std::string(dir ? dir : QS_DICT_DIR) + "/Kadom.adt");
}

lexium::TThesaurusFile& Kadom() {
  static lexium::TThesaurusFile file;
  if (file.SourceFile().empty()) file.SetSourceFile(KadomPath());
  return file;
}

// The first look-up, which reads the whole file.
void FirstLookup(benchmark::State& state) {
  for (auto _ : state) {
    lexium::TThesaurusFile file;
    file.SetSourceFile(KadomPath());
    if (!file.LookupContexts("happy")) {
      state.SkipWithError("dict/Kadom.adt not found");
      return;
    }
  }
}
BENCHMARK(FirstLookup);

void LookupContexts(benchmark::State& state, const char* word) {
  lexium::TThesaurusFile& file = Kadom();
  if (!file.LookupContexts("happy")) {
    state.SkipWithError("dict/Kadom.adt not found");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(file.LookupContexts(word));
}

BENCHMARK_CAPTURE(LookupContexts, happy, "happy");
BENCHMARK_CAPTURE(LookupContexts, Run_fallback, "Run");
BENCHMARK_CAPTURE(LookupContexts, miss, "xqzt");

}  // namespace

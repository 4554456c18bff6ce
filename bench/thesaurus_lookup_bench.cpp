// Look-ups in the shipped thesaurus: a word with its contexts, and a miss. Run from the
// build folder (it reads dict/Kadom.adt) or set QS_DICT_DIR.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "thesaurus/thesaurus_file.h"

namespace {

lexium::TThesaurusFile& Kadom() {
  static lexium::TThesaurusFile file;
  if (file.SourceFile().empty()) {
    const char* dir = std::getenv("QS_DICT_DIR");
    file.SetSourceFile(platform::FromNativePath(std::string(dir ? dir : "dict") + "/Kadom.adt"));
  }
  return file;
}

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

// The round trip of one launcher search through the loaded plug-in: the search call, the
// count, and fetching every item, as the launcher does on each key press.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/launcher.h"

namespace {

// Times searches through a loaded plug-in, using one launcher session that all the benchmarks
// share. The session points the home, configuration, data and registry variables at a new
// temporary folder before it starts the plug-in, and makes one search so that loading is not
// timed. Search then repeats a single query and reports how many items it gave.
struct Session {
  Session() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/quorspell-bench-XXXXXX";
    root = ::mkdtemp(pattern);
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("QUOR_REGISTRY_DIR", (root + "/registry").c_str(), 1);
    launcher.user_data_dir = root + "/userdata/";
    ok = launcher.Start(QS_PLUGIN_PATH);
    if (ok) launcher.Search("warm");  // the first look-up loads the configuration and dictionaries
  }
  ~Session() {
    // The plug-in is stopped before its folders are removed. The error_code form of remove_all
    // reports a failure without throwing from the destructor.
    launcher.Stop();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string root;
  quor::Launcher launcher;
  bool ok = false;
};

Session& TheSession() {
  // Created on the first call and kept until the process exits, so the start-up cost is paid once.
  static Session session;
  return session;
}

void Search(benchmark::State& state, const char* word) {
  Session& s = TheSession();
  if (!s.ok) {
    state.SkipWithError(s.launcher.error().c_str());
    return;
  }
  int items = 0;
  for (auto _ : state) {
    // Overwritten each time: the counter shows the last search's item count, not a sum.
    items = s.launcher.Search(word);
    s.launcher.commands.clear();
    s.launcher.notices.clear();
    s.launcher.asked.clear();
  }
  state.counters["items"] = items;
}

void BM_SearchCorrectWordWithSynonyms(benchmark::State& state) { Search(state, "happy"); }
void BM_SearchMisspeltWord(benchmark::State& state) { Search(state, "recieve"); }
// Two errors in one long word: an "m" is missing and the final "n" is doubled.
void BM_SearchLongMisspeltWord(benchmark::State& state) { Search(state, "accomodationn"); }
void BM_SearchNonsense(benchmark::State& state) { Search(state, "xqzt"); }
void BM_SearchAboutText(benchmark::State& state) { Search(state, ""); }

BENCHMARK(BM_SearchCorrectWordWithSynonyms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchMisspeltWord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchLongMisspeltWord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchNonsense)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchAboutText)->Unit(benchmark::kMicrosecond);

}  // namespace

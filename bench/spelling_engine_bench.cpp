// The spelling component as the plug-in drives it, on the shipped American.adm: acceptance
// of correct and of misspelt words, and the suggestion list of a misspelt word, over a
// fixed sample of the committed word list. Run from the build folder (it reads dict/
// there) or set QS_DICT_DIR. The registry stand-in goes to a temporary folder unless
// QUOR_REGISTRY_DIR is set. bench/compare_spellers.sh sets the same words beside hunspell
// and aspell.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/scratch_registry.h"
#include "engine/spell.h"
#include "platform/code_page.h"
#include "platform/component.h"
#include "platform/paths.h"
#include "platform/string_list.h"

namespace {

constexpr std::size_t kSampleSize = 500;

std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("/bench/"));
}

bool IsPlainWord(const std::string& w) {
  if (w.size() < 4 || w.size() > 12) return false;
  for (char c : w)
    if (c < 'a' || c > 'z') return false;
  return true;
}

struct Sample {
  std::vector<std::string> correct;
  std::vector<std::string> misspelt;
};

// Every n-th plain word of the list, and for each a swap of two neighbours (or, where that
// gives a word of the list, a dropped letter) that is not a word of the list.
const Sample& Words() {
  static const Sample sample = [] {
    std::vector<std::string> plain;
    std::unordered_set<std::string> known;
    std::ifstream in(SourceDir() + "/data/american/american-english");
    for (std::string line; std::getline(in, line);) {
      known.insert(platform::AnsiLowerCase(platform::Utf8ToAnsi(line)));
      if (IsPlainWord(line)) plain.push_back(line);
    }
    Sample out;
    const std::size_t step = plain.size() / kSampleSize + 1;
    for (std::size_t i = 0; i < plain.size(); i += step) {
      const std::string& w = plain[i];
      std::string bad = w;
      const std::size_t p = w.size() / 2;
      std::swap(bad[p - 1], bad[p]);
      if (bad == w || known.count(bad)) bad = w.substr(0, p) + w.substr(p + 1);
      if (known.count(bad)) continue;
      out.correct.push_back(w);
      out.misspelt.push_back(bad);
    }
    return out;
  }();
  return sample;
}

// One component for the whole run, set up as the plug-in's start-up does and warmed by a
// first query (configuration loaded, dictionaries opened and mapped).
class Speller {
 public:
  Speller() {
    const char* dir = std::getenv("QS_DICT_DIR");
    const platform::AnsiString dict = platform::FromNativePath(dir ? dir : QS_DICT_DIR);
    spell_ = new lexium::TLexiumSpell(nullptr);
    spell_->ConfigDictionaryDir()->Add(dict);
    spell_->ChangeConfigFilename(dict + "\\Spell.cfg");
    spell_->ChangeSuggestionsLearningDict(dict + "\\%UserName%_sp.adl");
    ready_ = spell_->AcceptsWord("house");
  }
  ~Speller() { platform::FreeComponent(spell_); }
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;

  lexium::TLexiumSpell* Get() const { return ready_ ? spell_ : nullptr; }

 private:
  bench_support::ScratchRegistry registry_{"spelling_engine_bench"};  // before the component, gone after it
  lexium::TLexiumSpell* spell_ = nullptr;
  bool ready_ = false;
};

lexium::TLexiumSpell* Spell(benchmark::State& state) {
  static Speller speller;
  if (!speller.Get() || Words().correct.empty())
    state.SkipWithError("American.adm or the word list not found; set QS_DICT_DIR");
  return speller.Get();
}

void Accepts(benchmark::State& state, const std::vector<std::string>& words) {
  lexium::TLexiumSpell* spell = Spell(state);
  if (!spell) return;
  std::size_t i = 0, accepted = 0;
  for (auto _ : state) accepted += spell->AcceptsWord(words[i++ % words.size()]);
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed(state.iterations());
}

void BM_AcceptsCorrectWord(benchmark::State& state) { Accepts(state, Words().correct); }
void BM_AcceptsMisspeltWord(benchmark::State& state) { Accepts(state, Words().misspelt); }

void BM_GetSuggestions(benchmark::State& state) {
  lexium::TLexiumSpell* spell = Spell(state);
  if (!spell) return;
  const std::vector<std::string>& words = Words().misspelt;
  platform::TStringList list;
  std::size_t i = 0;
  for (auto _ : state) {
    spell->GetSuggestions(words[i++ % words.size()], list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AcceptsCorrectWord);
BENCHMARK(BM_AcceptsMisspeltWord);
BENCHMARK(BM_GetSuggestions)->Unit(benchmark::kMicrosecond);

}  // namespace
